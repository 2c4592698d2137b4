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

#include <QPainter>
#include <QPdfWriter>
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

// Every tag of the file as `exiftool -a -G1 -s -all` lists it, less the two
// dates that merely reading or writing moves.
QStringList all_tags(const QString& path)
{
    QStringList lines;
    const QByteArray out = test_photos::run_exiftool(
        {QStringLiteral("-a"), QStringLiteral("-G1"), QStringLiteral("-s"), QStringLiteral("-all"), path});
    for (const QByteArray& line : out.split('\n')) {
        if (!line.contains("FileAccessDate") && !line.contains("FileInodeChangeDate") && !line.isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

QByteArray bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What a file looks like to the user: its bytes and every tag.
struct file_view
{
    QByteArray content;
    QStringList tags;
};

file_view view(const QString& path)
{
    return {bytes(path), all_tags(path)};
}

// Puts an IPTC block holding only keywords into a JPEG, after its other
// application segments, the way cameras write one: no record version
// dataset, which ExifTool adds whenever it rewrites the block.
bool add_camera_iptc(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray jpeg = file.readAll();
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xff && (uchar(jpeg.at(at + 1)) & 0xf0) == 0xe0)
        at += 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
    const QByteArray keyword("harbour");
    QByteArray iptc("\x1c\x02\x19", 3);
    iptc += char(keyword.size() >> 8);
    iptc += char(keyword.size() & 0xff);
    iptc += keyword;
    QByteArray resource = QByteArray("8BIM\x04\x04\x00\x00", 8);
    for (int shift = 24; shift >= 0; shift -= 8)
        resource += char((iptc.size() >> shift) & 0xff);
    resource += iptc;
    if (resource.size() % 2)
        resource += '\0';
    const QByteArray payload = QByteArray("Photoshop 3.0\0", 14) + resource;
    QByteArray segment("\xff\xed", 2);
    segment += char((payload.size() + 2) >> 8);
    segment += char((payload.size() + 2) & 0xff);
    segment += payload;
    return file.seek(0) && file.write(jpeg.left(at) + segment + jpeg.mid(at)) == jpeg.size() + segment.size();
}

// A time well before the test, so that moving the file date is seen.
bool age(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite)
           && file.setFileTime(QDateTime(QDate(2016, 3, 4), QTime(5, 6, 7), Qt::UTC), QFileDevice::FileModificationTime);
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
    void fix_then_undo_gives_back_the_file_data();
    void fix_then_undo_gives_back_the_file();
    void file_changed_since_loading_is_left_alone();
    void zones_that_do_not_exist_are_not_written_data();
    void zones_that_do_not_exist_are_not_written();
    void refused_undo_value_keeps_the_file();
    void tag_without_a_place_in_the_format_is_no_success();
    void leftover_temporary_file_is_named();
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
    exif_cache::instance()->clear();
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

    // Exactly the tags the fix wrote, in the order of the tag list.
    const QList<tag_backup> backup = undo_map.value(path);
    QStringList backed_up;
    for (const tag_backup& entry : backup)
        backed_up << entry.tag;
    QCOMPARE(backed_up, (QStringList{"ExifIFD:DateTimeOriginal", "IPTC:DateCreated", "IPTC:TimeCreated",
                                     "System:FileModifyDate"}));
    QVERIFY(backup.at(2).present);
    QCOMPARE(backup.at(2).value, QStringLiteral("2019:05:01 14:30:00-05:00"));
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

void tst_fix_exiftool::fix_then_undo_gives_back_the_file_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    // Whether the bytes come back too, or only every tag but the IPTC record
    // version that ExifTool adds to a camera's IPTC block when it writes a
    // date into it (and with it the file's size and the block's digest).
    QTest::addColumn<bool>("exact");
    // Files whose only writable date is the file date.
    QTest::newRow("zero-byte jpg") << "empty" << false << 0.0 << true;
    QTest::newRow("bmp") << "bmp" << false << 0.0 << true;
    QTest::newRow("text file") << "text" << false << 0.0 << true;
    QTest::newRow("read-only jpg") << "read-only" << false << 0.0 << true;
    // Undo deleting IPTC dates the file never had rewrote its IPTC block.
    QTest::newRow("IPTC block without a date") << "iptc" << false << 0.0 << true;
    QTest::newRow("IPTC block without a date, shift") << "iptc" << true << 2.0 << false;
    QTest::newRow("IPTC added by a shift") << "exif" << true << 3.0 << true;
}

void tst_fix_exiftool::fix_then_undo_gives_back_the_file()
{
    QFETCH(QString, kind);
    QFETCH(bool, alter);
    QFETCH(double, shift);
    QFETCH(bool, exact);

    const QString exif_date = QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00");
    QString path;
    if (kind == "empty") {
        QFile file(dir.filePath("empty.jpg"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        path = file.fileName();
    } else if (kind == "bmp") {
        path = dir.filePath("picture.bmp");
        QVERIFY(test_photos::pattern(7).save(path));
    } else if (kind == "text") {
        QFile file(dir.filePath("notes.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("dropped by mistake\n") > 0);
        path = file.fileName();
    } else if (kind == "read-only") {
        path = photo("read_only.jpg", {}, 8);
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    } else if (kind == "iptc") {
        path = photo(QStringLiteral("iptc_keywords_%1.jpg").arg(alter), {exif_date}, 9);
        QVERIFY(add_camera_iptc(path));
        QVERIFY(all_tags(path).join('\n').contains("harbour"));
        QVERIFY(!all_tags(path).join('\n').contains("RecordVersion"));
    } else {
        path = photo("exif_only.jpg", {exif_date}, 10);
    }
    QVERIFY(!path.isEmpty());
    QVERIFY(age(path));
    const file_view before = view(path);
    const QImage pixels(path);
    QVERIFY(before.tags.size() > 5);

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 1, 2, 0, 0, alter, shift);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());
    QVERIFY(undo_map.contains(path));
    QVERIFY(all_tags(path) != before.tags);

    // An undo that fails says so in a box; answered, so a failure shows as
    // one rather than as a test that never ends.
    const auto failure = answer_next_box(QMessageBox::Ok);
    fix.undo();
    failure->cancelled = true;
    QVERIFY2(!failure->shown, qPrintable(failure->text));
    QVERIFY(undo_map.isEmpty());
    const file_view after = view(path);
    if (exact) {
        QCOMPARE(after.tags, before.tags);
        QVERIFY2(after.content == before.content, "the file's bytes changed");
    } else {
        const auto without_version = [](const QStringList& tags) {
            QStringList kept;
            for (const QString& line : tags)
                if (!line.contains("ApplicationRecordVersion") && !line.contains("FileSize")
                    && !line.contains("IPTCDigest"))
                    kept << line;
            return kept;
        };
        QCOMPARE(without_version(after.tags), without_version(before.tags));
        QVERIFY(QImage(path) == pixels);
    }
}

void tst_fix_exiftool::file_changed_since_loading_is_left_alone()
{
    const QString a = photo("steady_a.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 11);
    const QString b = photo("edited_b.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 12);
    const QString c = photo("steady_c.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 13);
    QVERIFY(!a.isEmpty() && !b.isEmpty() && !c.isEmpty());
    const file_view before_a = view(a);
    const file_view before_c = view(c);

    table_data_model model;
    model.add_files({a, b, c});
    model.datetime_offset_changed(0, 0, 1, 2, 0, 0, false, 0.0);
    // Another program dates b anew after it was loaded.
    QVERIFY(test_photos::tag(b, {"-ExifIFD:DateTimeOriginal=2021:07:08 09:10:11"}));
    const file_view edited = view(b);

    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList{b + " (changed by another program since it was loaded)"});
    QCOMPARE(undo_map.keys(), (QStringList{a, c}));
    QCOMPARE(view(b).content, edited.content);
    QCOMPARE(test_photos::read_dates(a).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:02 16:30:00"));

    fix.undo();
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(view(a).tags, before_a.tags);
    QCOMPARE(view(c).tags, before_c.tags);
    QCOMPARE(test_photos::read_dates(b).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2021:07:08 09:10:11"));
}

void tst_fix_exiftool::zones_that_do_not_exist_are_not_written_data()
{
    QTest::addColumn<double>("shift");
    QTest::addColumn<QString>("zone");
    // What the zone field lets stand while the user is still typing.
    QTest::newRow("20") << 20.0 << "+20:00";
    QTest::newRow("99") << 99.0 << "+99:00";
    QTest::newRow("-13") << -13.0 << "-13:00";
}

void tst_fix_exiftool::zones_that_do_not_exist_are_not_written()
{
    QFETCH(double, shift);
    QFETCH(QString, zone);
    const QString tag = QTest::currentDataTag();
    const QString zoned = photo("zoned_" + tag + ".jpg",
                                {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00", "-IPTC:TimeCreated=14:30:00+00:00"}, 14);
    QVERIFY(!zoned.isEmpty());
    const file_view before = view(zoned);

    table_data_model model;
    model.add_file(zoned, true);
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, true, shift);
    QCOMPARE(fixer(model).write_rows(),
             QStringList{zoned + QStringLiteral(" (the time zone %1 does not exist)").arg(zone)});
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(view(zoned).content, before.content);
}

void tst_fix_exiftool::refused_undo_value_keeps_the_file()
{
    // A blank date placeholder, as some cameras write before their clock is
    // set. It reads back trimmed, and ExifTool refuses that text as a date.
    const QString path =
        photo("placeholder.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00",
                                  "-ExifIFD:CreateDate#=    :  :     :  :  "}, 15);
    QVERIFY(!path.isEmpty());
    QVERIFY(test_photos::read_dates(path).value("ExifIFD:CreateDate").contains(":  :"));

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());

    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1").arg(path));
    QCOMPARE(undo_map.keys(), QStringList{path});
    // What could go back did.
    QCOMPARE(test_photos::read_dates(path).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:01 14:30:00"));
}

void tst_fix_exiftool::tag_without_a_place_in_the_format_is_no_success()
{
    // ExifTool writes only XMP and the file date into a PDF and reports it
    // updated, leaving any EXIF date as it was.
    const QString pdf = dir.filePath("scan.pdf");
    {
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        painter.drawText(100, 100, QStringLiteral("scan"));
    }
    const QString jpg = photo("beside_pdf.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 16);
    QVERIFY(!jpg.isEmpty());

    memory_model model;
    const exif_tag_map claimed{{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"},
                               {"XMP-photoshop:DateCreated", "2019:05:01 14:30:00"},
                               {"System:FileModifyDate", "2019:05:01 14:30:00+00:00"}};
    model.file_tags = {{pdf, claimed}, {jpg, test_photos::read_dates(jpg)}};
    model.add_files({pdf, jpg});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList{pdf});
    // Its XMP and file dates did move: undo can put them back.
    QCOMPARE(undo_map.keys(), (QStringList{jpg, pdf}));
    QCOMPARE(test_photos::read_dates(pdf).value("XMP-photoshop:DateCreated"), QStringLiteral("2019:05:02 14:30:00"));
}

void tst_fix_exiftool::leftover_temporary_file_is_named()
{
    const QString path = photo("interrupted.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 17);
    QVERIFY(!path.isEmpty());
    const QString leftover = path + "_exiftool_tmp";
    QVERIFY(QFile::copy(path, leftover));

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    QCOMPARE(fixer(model).write_rows(),
             QStringList{QStringLiteral("%1 (an interrupted write left its temporary file %2 behind, which blocks "
                                        "every further write)")
                             .arg(path, leftover)});
    QVERIFY(undo_map.isEmpty());
    QVERIFY(QFile::exists(leftover));
}

QTEST_MAIN(tst_fix_exiftool)
#include "test_fix_exiftool.moc"
