// Adding files through the real ExifTool: which date the table takes from
// what the file holds, on small JPEG files the test makes itself.

#include "exif_cache.h"
#include "table_data_model.h"

#include "qv/exiftool.h"

#include <QImage>
#include <QProcess>
#include <QtTest>

// Each test function makes its own JPEG files in one temporary directory that lives as long as the
// test object, lets table_data_model read them through the real ExifTool, and then checks both the
// shared exif_cache record and what the table shows for the row.
class tst_model_exiftool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // A fixed modification time is stamped on every file the tests make. Where the file system
    // keeps no birth time, the expected fallback text is then known in advance and does not depend
    // on when the test runs.
    const QDateTime modified{QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime};

    // A small JPEG carrying the given ExifTool assignments, its modification
    // time set to `modified` afterwards.
    QString photo(const QString& name, const QStringList& assignments)
    {
        const QString path = dir.filePath(name);
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // Any failed step returns an empty path, which the callers check with QVERIFY instead of
        // going on with a half-made file.
        if (!image.save(path, "JPG"))
            return {};
        // Tagging rewrites the file, so it must come before touched. In the other order, that
        // write would move the modification time again.
        if (!assignments.isEmpty() && !tag(path, assignments))
            return {};
        return touched(path) ? path : QString();
    }

    // Writes the assignments into the file with a separate ExifTool run.
    static bool tag(const QString& path, const QStringList& assignments)
    {
        QProcess exiftool;
        exiftool.start(QStringLiteral("exiftool"),
                       QStringList{QStringLiteral("-overwrite_original")} + assignments + QStringList{path});
        // False when ExifTool cannot start, runs past 30 seconds or exits with a nonzero code;
        // photo then returns an empty path and add_file_twice_reads_once fails its QVERIFY.
        return exiftool.waitForFinished(30000) && exiftool.exitCode() == 0;
    }

    // QFile::setFileTime works only on an open file, hence the ReadWrite open before stamping
    // `modified`.
    bool touched(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadWrite) && file.setFileTime(modified, QFileDevice::FileModificationTime);
    }

    // The creation time the table must fall back on for this file.
    static QString creation_text(const QString& path, const QDateTime& modified)
    {
        // birthTime is invalid where the platform or file system records no creation time, and the
        // table is then expected to fall back on the modification time. On such a system a file
        // stamped by touched gives "2001-02-03 04:05:06".
        const QDateTime birth = QFileInfo(path).birthTime();
        return (birth.isValid() ? birth : modified).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }

private slots:
    // QtTest calls initTestCase once before all test functions, cleanup after each function and
    // after each data row of add_file, and cleanupTestCase once at the end.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void add_file_data();
    void add_file();
    void add_file_twice_reads_once();
};

void tst_model_exiftool::initTestCase()
{
    QVERIFY(dir.isValid());
    // A skip here skips every test function, since none of them can work without an exiftool
    // program on the search path.
    if (QStandardPaths::findExecutable(QStringLiteral("exiftool")).isEmpty())
        QSKIP("ExifTool is not installed");
}

void tst_model_exiftool::cleanupTestCase()
{
    // Runs once, after the last test, so the per-test cleanup only has to empty the cache maps.
    qv::exiftool::shutdown(false);
}

void tst_model_exiftool::cleanup()
{
    // The cache is one instance shared by the whole process, so without this a row would find
    // records and tag maps left behind by an earlier row or test.
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_model_exiftool::add_file_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("assignments");
    // "creation" stands for the file's creation time; empty for none.
    QTest::addColumn<QString>("recorded");
    // in_ifd0 tells whether the record must carry the DateTimeOriginalInIFD0 marker; shown is the
    // expected text of the recording-time column.
    QTest::addColumn<bool>("in_ifd0");
    QTest::addColumn<QString>("shown");

    // The ExifIFD date beats the IFD0 one, and the zone of the IPTC time is appended to the shown
    // text after two spaces, as UTC+05:45.
    QTest::newRow("ExifIFD") << "exif.jpg"
                             << QStringList{"-ExifIFD:DateTimeOriginal=2021:06:01 14:30:05",
                                            "-IFD0:DateTimeOriginal=2019:01:02 03:04:05",
                                            "-IPTC:TimeCreated=14:30:05+05:45"}
                             << "2021-06-01 14:30:05" << false << "2021-06-01 14:30:05  UTC+05:45";
    // With only an IFD0 date, that date is taken and the file is marked.
    QTest::newRow("only IFD0") << "ifd0.jpg" << QStringList{"-IFD0:DateTimeOriginal=2019:01:02 03:04:05"}
                               << "2019-01-02 03:04:05" << true << "2019-01-02 03:04:05";
    // Blanks read back as they are: the ExifIFD key is there, blank, so the
    // IFD0 date is not taken and the file is not marked.
    QTest::newRow("empty ExifIFD, IFD0 present")
        << "empty.jpg"
        << QStringList{"-ExifIFD:DateTimeOriginal#=    ", "-IFD0:DateTimeOriginal=2019:01:02 03:04:05"}
        << "creation" << false << "creation";
    // A plain JPEG with nothing written carries no date tag at all, so the creation time is used.
    QTest::newRow("no date") << "plain.jpg" << QStringList() << "creation" << false << "creation";
    // add_file fills this file with 4096 'x' bytes instead of making a JPEG; with no date to find,
    // the creation time is still used.
    QTest::newRow("not an image") << "garbage.jpg" << QStringList() << "creation" << false << "creation";
    // The file is never created, so the recording time is invalid: its text is empty and the
    // column shows "-".
    QTest::newRow("missing file") << "missing.jpg" << QStringList() << "" << false << "-";
}

void tst_model_exiftool::add_file()
{
    QFETCH(QString, name);
    QFETCH(QStringList, assignments);
    QFETCH(QString, recorded);
    QFETCH(bool, in_ifd0);
    QFETCH(QString, shown);

    QString path = dir.filePath(name);
    // The garbage file is stamped like the photos, so its fallback time is the same known value.
    // missing.jpg takes neither branch and stays uncreated, while its path still points into the
    // temporary directory.
    if (name == QLatin1String("garbage.jpg")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        QVERIFY(touched(path));
    } else if (name != QLatin1String("missing.jpg")) {
        path = photo(name, assignments);
        QVERIFY2(!path.isEmpty(), "could not make the test photo");
    }
    // This is resolved only now, because a birth time exists only once the file does; for
    // missing.jpg, recorded stays empty.
    if (recorded == QLatin1String("creation"))
        recorded = creation_text(path, modified);
    // None of these rows has a zone, so the shown text is just the time.
    if (shown == QLatin1String("creation"))
        shown = recorded;

    table_data_model model;
    // The format must be set before the check, or column 1 shows "-" whatever the date, as
    // display_without_format in the table test expects.
    model.datetime_format_changed(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // With true the insertion is signalled, and the spy must count exactly one rowsInserted.
    model.add_file(path, true);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.rowCount(), 1);

    const auto cache = exif_cache::instance();
    // Every row, even missing.jpg, must leave a tag map stored under its path.
    QVERIFY(cache->tags.contains(path));
    const exif_tag_map tags = cache->tags.value(path);
    if (name == QLatin1String("empty.jpg")) {
        // Guard the fixture itself: both keys must have come back.
        QCOMPARE(tags.value("ExifIFD:DateTimeOriginal", "<absent>"), QStringLiteral("    "));
        QCOMPARE(tags.value("IFD0:DateTimeOriginal"), QStringLiteral("2019:01:02 03:04:05"));
    }
    // The IFD0 date is still read and kept among the tags; only the derived recording time prefers
    // ExifIFD.
    if (name == QLatin1String("exif.jpg"))
        QCOMPARE(tags.value("IFD0:DateTimeOriginal"), QStringLiteral("2019:01:02 03:04:05"));

    const auto record = cache->info.value(path);
    QCOMPARE(record.contains("DateTimeOriginalInIFD0"), in_ifd0);
    // has_data is "true" for every row, even for a file that could not be read.
    QCOMPARE(record.value("has_data"), QStringLiteral("true"));
    // An invalid QDateTime formats to an empty string, which matches the empty expected text of
    // missing.jpg.
    QCOMPARE(model.recording_datetime(path).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), recorded);
    QCOMPARE(model.data(model.index(0, 0)).toString(), name);
    QCOMPARE(model.data(model.index(0, 1)).toString(), shown);
    // Column 0 shows only the file name, while UserRole gives the full path the row stands for.
    QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).toString(), path);
}

void tst_model_exiftool::add_file_twice_reads_once()
{
    const QString path = photo(QStringLiteral("twice.jpg"), {"-ExifIFD:DateTimeOriginal=2021:06:01 14:30:05"});
    QVERIFY(!path.isEmpty());

    table_data_model model;
    model.add_file(path, true);
    // These snapshots are taken right after the first read, so the checks below can prove that the
    // second add_file neither rereads the file nor rewrites the cache.
    const auto before_tags = exif_cache::instance()->tags.value(path);
    const auto before_info = exif_cache::instance()->info.value(path);

    // The file changes on disk; adding it again must not read it again.
    QVERIFY(tag(path, {QStringLiteral("-ExifIFD:DateTimeOriginal=1999:01:01 00:00:00"),
                       QStringLiteral("-IPTC:TimeCreated=10:00:00+01:00")}));

    QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.add_file(path, true);
    // Not even the about-to-be-inserted signal is sent, because the path is already a row.
    QCOMPARE(inserting.count(), 0);
    QCOMPARE(inserted.count(), 0);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(exif_cache::instance()->tags.value(path), before_tags);
    QCOMPARE(exif_cache::instance()->info.value(path), before_info);

    // A new table over an emptied cache sees the file as it is now.
    cleanup();
    // cleanup() has just emptied both cache maps by hand; QtTest calls it again after this
    // function, which changes nothing on empty maps.
    table_data_model fresh;
    fresh.add_file(path, true);
    QCOMPARE(fresh.recording_datetime(path).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
             QStringLiteral("1999-01-01 00:00:00"));
    // The zone comes from the IPTC time written in the second ExifTool run.
    QCOMPARE(exif_cache::instance()->info.value(path).value("iptc_timezone"), QStringLiteral("+01:00"));
}

QTEST_GUILESS_MAIN(tst_model_exiftool)
#include "test_model_exiftool.moc"
