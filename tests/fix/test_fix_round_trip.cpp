// Fix, then undo, over fifty varied photos made by the test: every date tag
// comes back as it was and the pictures themselves are never touched.

#include "exif_cache.h"
#include "table_data_model.h"
#include "timestamp_fix.h"

#include "test_photos.h"

#include "qv/exiftool.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

// Fifty files cycle through the eleven kinds below by index, so 50 = 4 × 11 + 6: the first six
// kinds are made five times and the other five kinds four times.
constexpr int file_count = 50;

// One way a test photo is made: its file suffix and the ExifTool tag assignments handed to the
// maker; an empty list makes a file that gets none of these tags.
struct kind
{
    const char* suffix;
    QStringList assignments; // %1 is the file's date, %2 its time
};

// The order is relied on: the checks after the files are made pick files 1, 7 and 9, which i %
// all.size() maps to the IFD0 recording date, the PNG with EXIF and XMP, and the TIFF with an IPTC
// time at +09:00.
QList<kind> kinds()
{
    return {
        {"jpg", {"-ExifIFD:DateTimeOriginal=%1 %2", "-ExifIFD:CreateDate=%1 %2", "-IFD0:ModifyDate=%1 %2"}},
        {"jpg", {"-IFD0:DateTimeOriginal=%1 %2"}},
        {"jpg", {"-ExifIFD:DateTimeOriginal=%1 %2", "-IPTC:DateCreated=%1", "-IPTC:TimeCreated=%2+02:00"}},
        {"jpg", {"-ExifIFD:DateTimeOriginal=%1 %2", "-IPTC:DateCreated=%1", "-IPTC:TimeCreated=%2-05:30"}},
        // An IPTC date without time carries no zone.
        {"jpg", {"-ExifIFD:DateTimeOriginal=%1 %2", "-IPTC:DateCreated=%1"}},
        {"jpg", {"-ExifIFD:DateTimeOriginal=%1 %2", "-XMP-photoshop:DateCreated=%1 %2"}},
        {"jpg", {}},
        {"png", {"-ExifIFD:DateTimeOriginal=%1 %2", "-XMP-photoshop:DateCreated=%1 %2"}},
        {"png", {}},
        {"tif", {"-ExifIFD:DateTimeOriginal=%1 %2", "-IPTC:DateCreated=%1", "-IPTC:TimeCreated=%2+09:00"}},
        {"tif", {}},
    };
}

// Both sides are converted to the same format, so the comparison after undo checks the pixel
// values and not how the file happened to store them.
QImage pixels(const QString& path)
{
    return QImage(path).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class tst_fix_round_trip : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QWidget parent;
    QProgressDialog progress;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void fix_then_undo_restores_every_date_data();
    void fix_then_undo_restores_every_date();
};

void tst_fix_round_trip::initTestCase()
{
    QVERIFY(dir.isValid());
    // Without ExifTool the whole test case is skipped rather than failed.
    if (test_photos::exiftool_program().isEmpty())
        QSKIP("ExifTool is not installed");
}

void tst_fix_round_trip::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
}

// Both rows use the same offset; only the alter flag and the shift differ: none, and 1.5 hours.
void tst_fix_round_trip::fix_then_undo_restores_every_date_data()
{
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    QTest::newRow("no shift") << false << 0.0;
    QTest::newRow("shift +1.5") << true << 1.5;
}

void tst_fix_round_trip::fix_then_undo_restores_every_date()
{
    QFETCH(bool, alter);
    QFETCH(double, shift);

    const QList<kind> all = kinds();
    QStringList files;
    QMap<QString, QStringList> made;
    for (int i = 0; i < file_count; ++i) {
        const kind& k = all.at(i % all.size());
        // Each file gets its own date, 37 days and 3917 seconds further on per index: for i = 1
        // that is 2015-01-01 00:00:00 + 37 days + 1 h 5 min 17 s = 2015:02:07 01:05:17 UTC.
        const QDateTime when = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC).addSecs(qint64(i) * 86400 * 37 + i * 3917);
        QStringList assignments;
        for (const QString& a : k.assignments)
            assignments << QString(a)
                               .replace("%1", when.toString("yyyy:MM:dd"))
                               .replace("%2", when.toString("HH:mm:ss"));
        // The data tag is part of the name, so the two rows make separate files in the one
        // directory, e.g. "no shift_07.png" for i = 7.
        const QString path =
            dir.filePath(QStringLiteral("%1_%2.%3").arg(QTest::currentDataTag()).arg(i, 2, 10, QLatin1Char('0')).arg(k.suffix));
        files << path;
        made.insert(path, assignments);
    }
    // Each row writes its own argument file, named after the row.
    QVERIFY(test_photos::make_all(made, dir.filePath(QStringLiteral("%1.args").arg(QTest::currentDataTag()))));
    const QMap<QString, test_photos::date_map> dates = test_photos::read_dates_all(files);
    // The dates are read back once before the fix; they are what undo must bring back.
    QCOMPARE(dates.size(), file_count);
    // The makers did put the tags in, PNG and TIFF included.
    QVERIFY(dates.value(files.at(1)).contains("IFD0:DateTimeOriginal"));
    QVERIFY(dates.value(files.at(7)).contains("ExifIFD:DateTimeOriginal"));
    QVERIFY(dates.value(files.at(7)).contains("XMP-photoshop:DateCreated"));
    QVERIFY(dates.value(files.at(9)).value("IPTC:TimeCreated").endsWith("+09:00"));
    QMap<QString, QImage> images;
    for (const QString& path : qAsConst(files)) {
        images.insert(path, pixels(path));
        QVERIFY(!images.value(path).isNull());
    }

    table_data_model model;
    model.add_files(files);
    // The same offset goes to every file; alter and shift come from the row.
    model.datetime_offset_changed(1, 2, 3, 4, 5, 6, alter, shift);

    timestamp_fix::undo_map_type undo_map;
    timestamp_fix fix(&parent, model, progress, undo_map);
    // An empty list means no file was reported as failed, and each of the fifty files got a
    // backup.
    QCOMPARE(fix.write_rows(), QStringList());
    QCOMPARE(undo_map.size(), file_count);

    // The fix did change every file.
    const QMap<QString, test_photos::date_map> fixed = test_photos::read_dates_all(files);
    for (const QString& path : qAsConst(files))
        QVERIFY2(fixed.value(path) != dates.value(path), qPrintable(path));

    // Undo must use up every backup: an entry left in the map would mean a file was not put back.
    fix.undo();
    QVERIFY(undo_map.isEmpty());
    const QMap<QString, test_photos::date_map> undone = test_photos::read_dates_all(files);
    for (const QString& path : qAsConst(files)) {
        // The dates must match exactly, and the pixels must be the same as before the fix, so
        // neither the fix nor undo touched the picture data.
        QCOMPARE(undone.value(path), dates.value(path));
        QVERIFY2(pixels(path) == images.value(path), qPrintable(path));
    }
}

QTEST_MAIN(tst_fix_round_trip)
#include "test_fix_round_trip.moc"
