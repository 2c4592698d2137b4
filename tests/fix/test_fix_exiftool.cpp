// Fix and undo through the real ExifTool, on photos the test makes: the tags
// written for each kind of file and setting, the backup and what undo puts
// back, and the files that cannot be fixed or restored.

#include "../model/memory_model.h"
#include "exif_cache.h"
#include "fix_tags.h"
#include "table_data_model.h"
#include "timestamp_fix.h"

#include "modal_answer.h"
#include "test_photos.h"

#include "qv/exiftool.h"

#include <QProgressDialog>
#include <QtTest>

namespace {

using dates = QMap<QString, QString>;

// Read-back keys that the fix may touch, file-system dates aside.
const QStringList tag_keys{"ExifIFD:DateTimeOriginal", "ExifIFD:CreateDate", "IFD0:ModifyDate",
                           "IFD0:DateTimeOriginal",    "XMP-photoshop:DateCreated", "IPTC:DateCreated",
                           "IPTC:TimeCreated"};

dates tag_dates(const dates& all)
{
    dates out;
    for (const QString& key : tag_keys)
        if (all.contains(key))
            out.insert(key, all.value(key));
    return out;
}

// The instant a written file-system value stands for: its own zone, or this
// machine's when it has none.
QDateTime written_instant(const QString& value)
{
    QDateTime time = QDateTime::fromString(value.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (value.size() > 19) {
        const QString zone = value.mid(19);
        const int minutes = zone.mid(1, 2).toInt() * 60 + zone.mid(4, 2).toInt();
        time.setOffsetFromUtc((zone.startsWith('-') ? -minutes : minutes) * 60);
    } else {
        time.setTimeSpec(Qt::LocalTime);
    }
    return time;
}

} // namespace

class tst_fix_exiftool : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QWidget parent;
    QProgressDialog progress;
    timestamp_fix::undo_map_type undo_map;

    QString photo(const QString& name, const QStringList& assignments, int seed = 0)
    {
        const QString path = dir.filePath(name);
        return test_photos::make(path, assignments, seed) ? path : QString();
    }

    // A file that ExifTool reads (it reports the file-system tags and an
    // error) but cannot write anything but file-system dates into.
    QString not_an_image(const QString& name)
    {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(QByteArray(4096, 'x'));
        return file.fileName();
    }

    timestamp_fix fixer(table_data_model& model) { return timestamp_fix(&parent, model, progress, undo_map); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void written_tags_data();
    void written_tags();
    void backup_of_an_iptc_time_is_written_back();
    void undo_removes_iptc_tags_the_fix_added();
    void failing_files_are_listed_and_undo_restores_the_others();
    void failed_read_is_not_written();
    void years_exiftool_cannot_store_are_not_written();
    void undo_lists_and_keeps_what_it_could_not_restore();
};

void tst_fix_exiftool::initTestCase()
{
    QVERIFY(dir.isValid());
    if (test_photos::exiftool_program().isEmpty())
        QSKIP("ExifTool is not installed");
}

void tst_fix_exiftool::cleanupTestCase()
{
    qv::exiftool::shutdown(false);
}

void tst_fix_exiftool::init()
{
    undo_map.clear();
}

void tst_fix_exiftool::cleanup()
{
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_fix_exiftool::written_tags_data()
{
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    // What the fix writes, the file-system date aside ("System:FileModifyDate"
    // holds what it gets, checked through the instant it stands for).
    QTest::addColumn<exif_tag_map>("written");
    // The date tags read back afterwards, file-system dates aside.
    QTest::addColumn<dates>("read_back");

    // Every file is recorded at 14:30:05 and moved by one hour.
    const QString old_time = QStringLiteral("2021:06:01 14:30:05");
    const QString t = QStringLiteral("2021:06:01 15:30:05");
    const QStringList exif{"-ExifIFD:DateTimeOriginal=" + old_time, "-ExifIFD:CreateDate=" + old_time,
                           "-IFD0:ModifyDate=" + old_time};

    // Linux keeps no creation date, so of the five keys only four exist.
    QTest::newRow("EXIF only, no shift")
        << exif << false << 0.0
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"IFD0:ModifyDate", t},
                        {"System:FileModifyDate", t}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"IFD0:ModifyDate", t}};

    QTest::newRow("EXIF only, shift +2")
        << exif << true << 2.0
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"IFD0:ModifyDate", t},
                        {"IPTC:DateCreated", t + "+02:00"}, {"IPTC:TimeCreated", t + "+02:00"},
                        {"System:FileModifyDate", t + "+02:00"}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"IFD0:ModifyDate", t},
                 {"IPTC:DateCreated", "2021:06:01"}, {"IPTC:TimeCreated", "15:30:05+02:00"}};

    QTest::newRow("IPTC +05:45, shift -1")
        << QStringList{"-ExifIFD:DateTimeOriginal=" + old_time, "-IPTC:DateCreated=2021:06:01",
                       "-IPTC:TimeCreated=14:30:05+05:45"}
        << true << -1.0
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:DateCreated", t + "+04:45"},
                        {"IPTC:TimeCreated", t + "+04:45"}, {"System:FileModifyDate", t + "+04:45"}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:DateCreated", "2021:06:01"},
                 {"IPTC:TimeCreated", "15:30:05+04:45"}};

    QTest::newRow("IPTC +05:45, no shift keeps the zone")
        << QStringList{"-ExifIFD:DateTimeOriginal=" + old_time, "-IPTC:TimeCreated=14:30:05+05:45"} << false << 0.0
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:TimeCreated", t + "+05:45"},
                        {"System:FileModifyDate", t + "+05:45"}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:TimeCreated", "15:30:05+05:45"}};

    QTest::newRow("recording date in IFD0")
        << QStringList{"-IFD0:DateTimeOriginal=" + old_time, "-ExifIFD:CreateDate=" + old_time} << false << 0.0
        << exif_tag_map{{"IFD0:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"System:FileModifyDate", t}}
        << dates{{"IFD0:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}};

    QTest::newRow("shift 5.1 h")
        << QStringList{"-ExifIFD:DateTimeOriginal=" + old_time} << true << 5.1
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:DateCreated", t + "+05:06"},
                        {"IPTC:TimeCreated", t + "+05:06"}, {"System:FileModifyDate", t + "+05:06"}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"IPTC:DateCreated", "2021:06:01"},
                 {"IPTC:TimeCreated", "15:30:05+05:06"}};

    QTest::newRow("XMP and IPTC date, no zone, no shift")
        << QStringList{"-ExifIFD:DateTimeOriginal=" + old_time, "-XMP-photoshop:DateCreated=" + old_time,
                       "-IPTC:DateCreated=2021:06:01"}
        << false << 0.0
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", t}, {"XMP-photoshop:DateCreated", t},
                        {"IPTC:DateCreated", t}, {"System:FileModifyDate", t}}
        << dates{{"ExifIFD:DateTimeOriginal", t}, {"XMP-photoshop:DateCreated", t},
                 {"IPTC:DateCreated", "2021:06:01"}};
}

void tst_fix_exiftool::written_tags()
{
    QFETCH(QStringList, assignments);
    QFETCH(bool, alter);
    QFETCH(double, shift);
    QFETCH(exif_tag_map, written);
    QFETCH(dates, read_back);

    const QString path = photo(QStringLiteral("%1.jpg").arg(QTest::currentDataTag()), assignments);
    QVERIFY2(!path.isEmpty(), "could not make the test photo");

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 0, 1, 0, 0, alter, shift);

    const auto cache = exif_cache::instance();
    const QDateTime shifted = model.data(model.index(0, 2), Qt::UserRole).toDateTime();
    const exif_tag_map values =
        fix_tags::new_values(cache->tags.value(path), cache->info.value(path), shifted, alter, shift);
    QCOMPARE(values, written);

    QCOMPARE(fixer(model).write_rows(), QStringList());
    QVERIFY(undo_map.contains(path));

    const dates after = test_photos::read_dates(path);
    QCOMPARE(tag_dates(after), read_back);
    QCOMPARE(after.value("System:FileModifyDate"),
             test_photos::local_file_date(written_instant(written.value("System:FileModifyDate"))));
}

void tst_fix_exiftool::backup_of_an_iptc_time_is_written_back()
{
    const QString path =
        photo("iptc_minus5.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00", "-IPTC:DateCreated=2019:05:01",
                                  "-IPTC:TimeCreated=14:30:00-05:00"});
    QVERIFY(!path.isEmpty());
    const dates before = test_photos::read_dates(path);

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 3, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());

    const QList<tag_backup> backup = undo_map.value(path);
    QCOMPARE(backup.size(), 8);
    QCOMPARE(backup.at(5).tag, QStringLiteral("IPTC:TimeCreated"));
    QVERIFY(backup.at(5).present);
    QCOMPARE(backup.at(5).value, QStringLiteral("2019:05:01 14:30:00-05:00"));
    QCOMPARE(test_photos::read_dates(path).value("IPTC:DateCreated"), QStringLiteral("2019:05:04"));

    fix.undo();
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates(path), before);
}

void tst_fix_exiftool::undo_removes_iptc_tags_the_fix_added()
{
    const QString path = photo("no_iptc.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"});
    QVERIFY(!path.isEmpty());
    const dates before = test_photos::read_dates(path);
    QVERIFY(!before.contains("IPTC:DateCreated"));

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 0, 0, 0, 0, true, 3.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());
    QCOMPARE(test_photos::read_dates(path).value("IPTC:TimeCreated"), QStringLiteral("14:30:00+03:00"));

    fix.undo();
    QCOMPARE(test_photos::read_dates(path), before);
}

void tst_fix_exiftool::failing_files_are_listed_and_undo_restores_the_others()
{
    const QString a = photo("good_a.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 1);
    const QString b = photo("gone_b.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 2);
    const QString c = photo("good_c.jpg", {"-ExifIFD:DateTimeOriginal=2018:01:01 10:00:00",
                                           "-IPTC:TimeCreated=10:00:00+01:00"}, 3);
    const QString d = photo("gone_d.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 4);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty() && !d.isEmpty());
    const dates before_a = test_photos::read_dates(a);
    const dates before_c = test_photos::read_dates(c);

    table_data_model model;
    model.add_files({a, b, c, d});
    model.datetime_offset_changed(1, 0, 0, 0, 0, 0, false, 0.0);
    // Two files vanish between loading and fixing.
    QVERIFY(QFile::remove(b) && QFile::remove(d));

    timestamp_fix fix = fixer(model);
    const QStringList failed = fix.write_rows();
    QCOMPARE(failed, (QStringList{b, d}));
    QCOMPARE(undo_map.keys(), (QStringList{a, c}));
    QCOMPARE(test_photos::read_dates(a).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:05:01 14:30:00"));

    const auto seen = answer_next_box(QMessageBox::No);
    QVERIFY(!fix.keep_changes(failed));
    QVERIFY(seen->shown);
    QCOMPARE(seen->title, QStringLiteral("Continue?"));
    QCOMPARE(seen->text, QStringLiteral("The following 2 files could not be fixed:\n%1\n%2\n\n Do you want to keep "
                                        "the changes in the other files")
                             .arg(b, d));
    QVERIFY(seen->buttons.contains("Keep changes") && seen->buttons.contains("Undo Changes"));

    fix.undo();
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates(a), before_a);
    QCOMPARE(test_photos::read_dates(c), before_c);

    // Keeping the changes asks the same and answers true.
    const auto keep = answer_next_box(QMessageBox::Yes);
    QVERIFY(fix.keep_changes(failed));
    QVERIFY(keep->shown);
    QVERIFY(fix.keep_changes({}));
}

void tst_fix_exiftool::failed_read_is_not_written()
{
    const QString path = photo("unread.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"});
    QVERIFY(!path.isEmpty());
    const dates before = test_photos::read_dates(path);

    // The model's read of this file comes back empty, as a read that failed.
    memory_model model;
    model.add_file(path, true);
    QVERIFY(exif_cache::instance()->tags.value(path).isEmpty());
    model.datetime_offset_changed(1, 0, 0, 0, 0, 0, true, 1.0);

    QCOMPARE(fixer(model).write_rows(), QStringList{path});
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates(path), before);
}

void tst_fix_exiftool::years_exiftool_cannot_store_are_not_written()
{
    const QString late = photo("late.jpg", {"-ExifIFD:DateTimeOriginal=9999:12:31 23:00:00"});
    const QString fine = photo("fine.jpg", {"-ExifIFD:DateTimeOriginal=2000:01:01 00:00:00"});
    QVERIFY(!late.isEmpty() && !fine.isEmpty());
    const dates before = test_photos::read_dates(late);

    table_data_model model;
    model.add_files({late, fine});
    model.datetime_offset_changed(0, 0, 0, 2, 0, 0, false, 0.0);
    QCOMPARE(fixer(model).write_rows(), QStringList{late});
    QCOMPARE(undo_map.keys(), QStringList{fine});
    QCOMPARE(test_photos::read_dates(late), before);
}

void tst_fix_exiftool::undo_lists_and_keeps_what_it_could_not_restore()
{
    const QString a = photo("kept_a.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 5);
    const QString b = photo("turned_b.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 6);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const dates before_a = test_photos::read_dates(a);

    table_data_model model;
    model.add_files({a, b});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());
    QCOMPARE(undo_map.size(), 2);

    // The second file turns into something ExifTool cannot write.
    QVERIFY(QFile::remove(b));
    QVERIFY(!not_an_image("turned_b.jpg").isEmpty());

    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1").arg(b));
    QCOMPARE(undo_map.keys(), QStringList{b});
    QCOMPARE(test_photos::read_dates(a), before_a);
}

QTEST_MAIN(tst_fix_exiftool)
#include "test_fix_exiftool.moc"
