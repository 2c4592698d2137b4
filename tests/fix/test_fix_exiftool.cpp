// Fix and undo through the real ExifTool, on photos the test makes: the tags
// written for each kind of file and setting, the backup and what undo puts
// back, and the files that cannot be fixed or restored.

#include "../model/memory_model.h"
#include "exif_cache.h"
#include "fix_tags.h"
#include "table_data_model.h"
#include "timestamp_fix.h"

#include "local_zone.h"
#include "modal_answer.h"
#include "test_photos.h"

#include "qv/exiftool.h"

#include <QPainter>
#include <QtEndian>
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

// The listing of all_tags() as keys ("IFD0:CreateDate", once for every
// copy) and values.
QList<QPair<QString, QString>> tag_lines(const QStringList& listing)
{
    static const QRegularExpression form(QStringLiteral("^\\[([^\\]]*)\\]\\s+(\\S+)\\s+: (.*)$"));
    QList<QPair<QString, QString>> lines;
    for (const QString& text : listing) {
        const QRegularExpressionMatch match = form.match(text);
        if (match.hasMatch())
            lines.append({match.captured(1) + ':' + match.captured(2), match.captured(3)});
    }
    return lines;
}

QStringList values_of(const QList<QPair<QString, QString>>& lines, const QString& key)
{
    QStringList values;
    for (const auto& line : lines)
        if (line.first == key)
            values << line.second;
    return values;
}

// The keys of the listing, a key once for every copy, without the tag
// names given.
QStringList keys_but(const QList<QPair<QString, QString>>& lines, const QStringList& ignored)
{
    QStringList keys;
    for (const auto& line : lines)
        if (!ignored.contains(line.first.section(':', 1)))
            keys << line.first;
    keys.sort();
    return keys;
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

bool save(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// One marker segment of a JPEG: where it starts, its length with the
// marker, and the marker's second byte.
struct jpeg_segment
{
    int at;
    int length;
    uchar marker;
};

// The segments before a JPEG's image data, in file order.
QList<jpeg_segment> jpeg_segments(const QByteArray& jpeg)
{
    QList<jpeg_segment> segments;
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg.at(at)) == 0xff && uchar(jpeg.at(at + 1)) != 0xda) {
        const int length = 2 + (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3)));
        segments.append({at, length, uchar(jpeg.at(at + 1))});
        at += length;
    }
    return segments;
}

// IPTC datasets of the application record: number and value.
using iptc_datasets = QList<QPair<int, QByteArray>>;
const int iptc_keywords = 25;
const int iptc_date = 55;
const int iptc_time = 60;

// Puts an IPTC block into a JPEG, after its other application segments,
// the way cameras write one: no record version dataset, which ExifTool adds
// whenever it rewrites the block. A JPEG that has one gets a second block
// (ExifTool's group "IPTC2"), as some programs leave them.
QByteArray big_endian(quint32 value)
{
    QByteArray out(4, '\0');
    qToBigEndian(value, out.data());
    return out;
}

QByteArray iptc_record(const iptc_datasets& datasets)
{
    QByteArray iptc;
    for (const auto& dataset : datasets) {
        iptc += QByteArray("\x1c\x02", 2) + char(dataset.first);
        iptc += char(dataset.second.size() >> 8);
        iptc += char(dataset.second.size() & 0xff);
        iptc += dataset.second;
    }
    return iptc;
}

bool add_iptc_block(const QString& path, const iptc_datasets& datasets)
{
    const QByteArray jpeg = bytes(path);
    int at = 2;
    for (const jpeg_segment& segment : jpeg_segments(jpeg)) {
        if ((segment.marker & 0xf0) != 0xe0)
            break;
        at = segment.at + segment.length;
    }
    const QByteArray iptc = iptc_record(datasets);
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
    return save(path, jpeg.left(at) + segment + jpeg.mid(at));
}

bool add_camera_iptc(const QString& path)
{
    return add_iptc_block(path, {{iptc_keywords, "harbour"}});
}

// An IPTC block in an AFCP trailer at the end of a JPEG, as some cataloguing
// programs append one: a header ("AXS!" for big-endian numbers, a version,
// the number of entries, four spare bytes), one directory entry (name,
// size, offset from the file's start), the data, and a closing record that
// points back at the header. ExifTool names the block "IPTC2".
bool add_afcp_iptc(const QString& path, const iptc_datasets& datasets)
{
    const QByteArray jpeg = bytes(path);
    const QByteArray iptc = iptc_record(datasets);
    const quint32 start = quint32(jpeg.size());
    const QByteArray header = QByteArray("AXS!\x00\x01\x00\x01", 8) + big_endian(0);
    const QByteArray entry = "IPTC" + big_endian(quint32(iptc.size())) + big_endian(start + 24);
    const QByteArray end = "AXS!" + big_endian(start) + big_endian(0);
    return save(path, jpeg + header + entry + iptc + end);
}

// An XMP packet whose photoshop:DateCreated holds `date` as it is stored.
QByteArray xmp_packet(const QByteArray& date)
{
    return "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:photoshop=\"http://ns.adobe.com/photoshop/1.0/\" "
           "photoshop:DateCreated=\""
           + date + "\"/></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

// Gives the photo an XMP date stored as `date`, past ExifTool's checks.
bool add_xmp_date(const QString& path, const QByteArray& date)
{
    const QString packet = path + QStringLiteral(".xmp");
    return save(packet, xmp_packet(date)) && test_photos::tag(path, {"-XMP<=" + packet}) && QFile::remove(packet);
}

// A 2 x 2 GIF whose XMP follows its comment, the order some converters
// write: GIF data blocks of at most 255 bytes, the XMP application
// extension with its raw packet and the 258-byte trailer that lets
// readers skip it as data blocks.
bool make_gif_with_late_xmp(const QString& path, const QByteArray& date)
{
    const auto blocks = [](const QByteArray& data) {
        QByteArray out;
        for (int at = 0; at < data.size(); at += 255)
            out += char(qMin(255, data.size() - at)) + data.mid(at, 255);
        return out + '\0';
    };
    QByteArray magic(1, '\x01');
    for (int byte = 255; byte >= 0; --byte)
        magic += char(byte);
    magic += '\0';
    const QByteArray gif = QByteArray("GIF89a\x02\x00\x02\x00\x80\x00\x00", 13) + QByteArray("\xff\x00\x00\x00\x00\xff", 6)
                           + "\x21\xfe" + blocks("made by hand") + "\x21\xff\x0bXMP DataXMP" + xmp_packet(date)
                           + magic + QByteArray("\x2c\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02", 11)
                           + blocks("\x44\x01") + "\x3b";
    return save(path, gif);
}

// A time well before the test, so that moving the file date is seen.
bool age(const QString& path, const QDateTime& time = QDateTime(QDate(2016, 3, 4), QTime(5, 6, 7), Qt::UTC))
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(time, QFileDevice::FileModificationTime);
}

// Where a JPEG's EXIF segment (APP1 "Exif") starts, and its length; -1 when
// it has none.
QPair<int, int> exif_segment(const QByteArray& jpeg)
{
    for (const jpeg_segment& segment : jpeg_segments(jpeg)) {
        if (segment.marker == 0xe1 && jpeg.mid(segment.at + 4, 6) == QByteArray("Exif\0\0", 6))
            return {segment.at, segment.length};
    }
    return {-1, 0};
}

// A second EXIF record, taken from `other`, right after the JPEG's own, as
// some editors leave them: every EXIF tag is then held twice.
bool add_second_exif(const QString& path, const QString& other)
{
    const QByteArray jpeg = bytes(path);
    const QByteArray second = bytes(other);
    const QPair<int, int> first = exif_segment(jpeg);
    const QPair<int, int> copy = exif_segment(second);
    if (first.first < 0 || copy.first < 0)
        return false;
    const int end = first.first + first.second;
    return save(path, jpeg.left(end) + second.mid(copy.first, copy.second) + jpeg.mid(end));
}

quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xffffffff;
    for (const char c : data) {
        crc ^= uchar(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320 & (0u - (crc & 1)));
    }
    return ~crc;
}

// Text chunks after a PNG's image data, just before its end, as image
// converters often leave them.
bool add_text_after_image_data(const QString& path)
{
    const QByteArray png = bytes(path);
    const int end = png.lastIndexOf("IEND") - 4;
    if (end < 8)
        return false;
    QByteArray chunks;
    for (const QByteArray& text : {QByteArray("Comment\0made by hand", 20), QByteArray("Author\0someone", 14)}) {
        const QByteArray chunk = "tEXt" + text;
        chunks += big_endian(quint32(text.size())) + chunk + big_endian(crc32(chunk));
    }
    return save(path, png.left(end) + chunks + png.mid(end));
}

// Turns a date the file holds into NUL bytes: present, but printed empty.
bool blank_out(const QString& path, const QByteArray& date)
{
    QByteArray content = bytes(path);
    if (content.count(date) != 1)
        return false;
    return save(path, content.replace(date, QByteArray(date.size(), '\0')));
}

// Runs ExifTool in `zone` while it lives: the bridge's process is ended on
// the way in and out, so the next command starts one in the zone then set.
class exiftool_in_zone
{
public:
    explicit exiftool_in_zone(const QByteArray& zone)
        : here(zone)
        , changed(!zone.isEmpty())
    {
        if (changed)
            qv::exiftool::shutdown(false);
    }

    ~exiftool_in_zone()
    {
        if (changed)
            qv::exiftool::shutdown(false);
    }

private:
    local_zone here;
    const bool changed;
};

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
    void years_exiftool_cannot_store_are_not_written_data();
    void years_exiftool_cannot_store_are_not_written();
    void undo_lists_and_keeps_what_it_could_not_restore();
    void fix_then_undo_gives_back_the_file_data();
    void fix_then_undo_gives_back_the_file();
    void dates_exiftool_cannot_take_back_are_named_data();
    void dates_exiftool_cannot_take_back_are_named();
    void file_dates_come_back_to_the_second_data();
    void file_dates_come_back_to_the_second();
    void file_changed_since_loading_is_left_alone();
    void zones_that_do_not_exist_are_not_written_data();
    void zones_that_do_not_exist_are_not_written();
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
    const QList<tag_backup> backup = undo_map.value(path).tags;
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
    QCOMPARE(failed, (QStringList{b + " (the file is no longer there)", d + " (the file is no longer there)"}));
    QCOMPARE(undo_map.keys(), (QStringList{a, c}));
    QCOMPARE(test_photos::read_dates(a).value("ExifIFD:DateTimeOriginal"), QStringLiteral("2020:05:01 14:30:00"));

    const auto seen = answer_next_box(QMessageBox::No);
    QVERIFY(!fix.keep_changes(failed));
    QVERIFY(seen->shown);
    QCOMPARE(seen->title, QStringLiteral("Continue?"));
    QCOMPARE(seen->text, QStringLiteral("The following 2 files could not be fixed:\n%1\n%2\n\n Do you want to keep "
                                        "the changes in the other files")
                             .arg(failed.at(0), failed.at(1)));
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

    QCOMPARE(fixer(model).write_rows(), QStringList{path + " (its dates could not be read when it was loaded)"});
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates(path), before);
}

void tst_fix_exiftool::years_exiftool_cannot_store_are_not_written_data()
{
    QTest::addColumn<QString>("recorded");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("hours");
    // A file that the same offset keeps within the years, or none.
    QTest::addColumn<QString>("fine_recorded");
    QTest::newRow("two hours past 9999") << "9999:12:31 23:00:00" << 0 << 2 << "2000:01:01 00:00:00";
    QTest::newRow("99999999 years") << "2019:05:01 14:30:00" << 99999999 << 0 << "";
    QTest::newRow("an hour before year 1") << "0001:01:01 00:30:00" << 0 << -1 << "2000:01:01 00:00:00";
}

void tst_fix_exiftool::years_exiftool_cannot_store_are_not_written()
{
    QFETCH(QString, recorded);
    QFETCH(int, years);
    QFETCH(int, hours);
    QFETCH(QString, fine_recorded);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
    const QString late = photo(name + "_late.jpg", {"-ExifIFD:DateTimeOriginal=" + recorded});
    QVERIFY(!late.isEmpty());
    QStringList files{late};
    QString fine;
    if (!fine_recorded.isEmpty()) {
        fine = photo(name + "_fine.jpg", {"-ExifIFD:DateTimeOriginal=" + fine_recorded});
        QVERIFY(!fine.isEmpty());
        files << fine;
    }
    const file_view before = view(late);

    table_data_model model;
    model.add_files(files);
    model.datetime_offset_changed(years, 0, 0, hours, 0, 0, false, 0.0);
    QVERIFY(model.data(model.index(files.indexOf(late), 2), Qt::UserRole).toDateTime().isValid());
    QCOMPARE(fixer(model).write_rows(),
             QStringList{late + " (the new time lies outside the years 1 to 9999, which a date can hold)"});
    QCOMPARE(undo_map.keys(), fine.isEmpty() ? QStringList() : QStringList{fine});
    QCOMPARE(view(late).content, before.content);
}

void tst_fix_exiftool::undo_lists_and_keeps_what_it_could_not_restore()
{
    const QString a = photo("kept_a.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 5);
    const QString b = photo("blocked_b.jpg", {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 6);
    QVERIFY(!a.isEmpty() && !b.isEmpty());
    const dates before_a = test_photos::read_dates(a);
    const dates before_b = test_photos::read_dates(b);

    table_data_model model;
    model.add_files({a, b});
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());
    QCOMPARE(undo_map.size(), 2);

    // ExifTool refuses to write the second file while a temporary file of
    // a write of it is there; the file itself stays as the fix left it.
    const QString temporary = b + "_exiftool_tmp";
    QVERIFY(QFile::copy(b, temporary));

    const auto seen = answer_next_box(QMessageBox::Ok);
    fix.undo();
    QTRY_VERIFY(seen->shown);
    QCOMPARE(seen->text, QStringLiteral("The following 1 files could not be restored:\n%1 (the temporary file %2 "
                                        "blocks every write: a write of this photo is still running, or an "
                                        "interrupted one left it behind)")
                             .arg(b, temporary));
    QCOMPARE(undo_map.keys(), QStringList{b});
    QCOMPARE(test_photos::read_dates(a), before_a);
    QVERIFY(QFile::exists(temporary));

    // Once it is gone, undo can be tried again.
    QVERIFY(QFile::remove(temporary));
    fix.undo();
    QVERIFY(undo_map.isEmpty());
    QCOMPARE(test_photos::read_dates(b), before_b);
}

void tst_fix_exiftool::fix_then_undo_gives_back_the_file_data()
{
    QTest::addColumn<QString>("kind");
    // The photo's own tags, for the kinds that take them.
    QTest::addColumn<QStringList>("assignments");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    // The local zone of the row (for ExifTool too); empty keeps the test's.
    QTest::addColumn<QByteArray>("zone");
    // Whether the bytes come back too, or only every tag but those listed
    // here, which ExifTool rewrites of its own accord.
    QTest::addColumn<bool>("exact");
    QTest::addColumn<QStringList>("ignored");
    // How the fix lists the file, "%1" standing for its path; empty when
    // the fix goes through.
    QTest::addColumn<QString>("fix_listed");
    // What happens to the file between fix and undo, and how undo then
    // lists it.
    QTest::addColumn<QString>("between");
    QTest::addColumn<QString>("undo_listed");

    const QString exif_date = QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00");
    const QStringList none;
    const auto row = [](const char* name) -> QTestData& { return QTest::newRow(name); };

    // Files whose only writable date is the file date.
    row("zero-byte jpg") << "empty" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    row("bmp") << "bmp" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    row("text file") << "text" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    row("read-only jpg") << "read-only" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    // Undo deleting IPTC dates the file never had rewrote its IPTC block.
    // ExifTool adds the IPTC record version to a camera's IPTC block when it
    // writes a date into it, and with it the file's size and the block's
    // digest change.
    row("IPTC block without a date") << "iptc" << none << false << 0.0 << QByteArray() << true << none << "" << ""
                                     << "";
    row("IPTC block without a date, shift")
        << "iptc" << none << true << 2.0 << QByteArray() << false
        << QStringList{"ApplicationRecordVersion", "FileSize", "IPTCDigest", "CurrentIPTCDigest"} << "" << "" << "";
    row("IPTC added by a shift") << "jpeg" << QStringList{exif_date} << true << 3.0 << QByteArray() << true << none
                                 << "" << "" << "";

    // Dates the fix overwrites whatever they hold come back as they were,
    // however ExifTool's date checks would judge them.
    const QStringList odd_dates{"0000:00:00 00:00:00", "    :  :     :  :  ", "2019-05-01 14:30:00",
                                "2019:05:01 14:30",    "2019:05:01 14:30:00.123", "2019-05-01T14:30:00Z"};
    for (const QString& odd : odd_dates) {
        row(qPrintable("ModifyDate " + odd)) << "jpeg" << QStringList{exif_date, "-IFD0:ModifyDate#=" + odd} << false
                                            << 0.0 << QByteArray() << true << none << "" << "" << "";
    }
    row("blank CreateDate placeholder")
        << "jpeg" << QStringList{exif_date, "-ExifIFD:CreateDate#=    :  :     :  :  "} << false << 0.0 << QByteArray()
        << true << none << "" << "" << "";
    // A date of NUL bytes prints empty; an empty value would delete it.
    row("empty CreateDate") << "empty date" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    row("empty CreateDate, shift") << "empty date" << none << true << 1.0 << QByteArray() << true << none << "" << ""
                                   << "";

    // ExifTool writes one value into both copies of a date held twice: the
    // file is left alone.
    row("two EXIF records") << "two records" << none << false << 0.0 << QByteArray() << true << none
                            << "%1 (holds ExifIFD:DateTimeOriginal twice, with different values)" << "" << "";
    row("ExifTool dump") << "dump" << none << false << 0.0 << QByteArray() << true << none
                         << "%1 (holds System:FileModifyDate twice, with different values)" << "" << "";

    // Written with "-fast", text chunks after the image data were copied
    // once more on every write. Without it ExifTool moves them before the
    // image data, and its warning about where they were goes.
    row("PNG with text after its image data") << "png" << QStringList{exif_date} << false << 0.0 << QByteArray()
                                              << false << QStringList{"Warning"} << "" << "" << "";

    // A WebP takes EXIF, XMP and the file date, but no IPTC.
    row("WebP, shift") << "webp" << QStringList{exif_date} << true << 2.0 << QByteArray() << true << none
                       << "%1 (ExifTool did not take IPTC:DateCreated, IPTC:TimeCreated)" << "" << "";

    // New times the local zone shows one way only (the fix moves by a day
    // and two hours): in the daylight-saving gap, in the repeated hour, and
    // where the offset had seconds (-00:44:30).
    row("Berlin gap") << "jpeg" << QStringList{"-ExifIFD:DateTimeOriginal=2019:03:30 00:30:00"} << false << 0.0
                      << QByteArray("Europe/Berlin") << true << none << "" << "" << "";
    row("Dublin repeated hour") << "jpeg" << QStringList{"-ExifIFD:DateTimeOriginal=2019:10:25 23:30:00"} << false
                                << 0.0 << QByteArray("Europe/Dublin") << true << none << "" << "" << "";
    row("Monrovia 1965") << "jpeg" << QStringList{"-ExifIFD:DateTimeOriginal=1965:05:31 10:00:00"} << false << 0.0
                         << QByteArray("Africa/Monrovia") << true << none << "" << "" << "";

    // Undo leaves alone a file that changed after the fix.
    row("replaced after the fix") << "jpeg" << QStringList{exif_date} << false << 0.0 << QByteArray() << true << none
                                  << "" << "replaced" << "%1 (changed since it was fixed)";
    row("edited after the fix") << "jpeg" << QStringList{exif_date} << false << 0.0 << QByteArray() << true << none
                                << "" << "edited" << "%1 (changed since it was fixed)";

    // A date held in IFD0 and in ExifIFD: ExifTool deletes the other copy
    // of a date written alone, so both are written, and put back, at once.
    // Copies with different values cannot both come back.
    for (const char* name : {"DateTimeOriginal", "CreateDate", "ModifyDate"}) {
        const QString tag = QString::fromLatin1(name);
        const QString same = QStringLiteral("2019:05:01 14:30:00");
        row(qPrintable("IFD0 and ExifIFD " + tag))
            << "jpeg" << QStringList{exif_date, "-IFD0:" + tag + "=" + same, "-ExifIFD:" + tag + "=" + same} << false
            << 0.0 << QByteArray() << true << none << "" << "" << "";
        row(qPrintable("IFD0 and ExifIFD " + tag + ", different"))
            << "jpeg"
            << QStringList{exif_date, "-IFD0:" + tag + "=2018:01:01 10:00:00", "-ExifIFD:" + tag + "=" + same}
            << false << 0.0 << QByteArray() << true << none << "%1 (holds " + tag + " twice, with different values)"
            << "" << "";
    }

    // ExifTool writes an IPTC date into every IPTC block of a JPEG, and
    // deletes it from every block.
    const QStringList iptc_rewrites{"ApplicationRecordVersion", "FileSize", "IPTCDigest", "CurrentIPTCDigest"};
    row("IPTC blocks with one date, shift") << "iptc blocks: same" << QStringList{exif_date} << true << 2.0
                                            << QByteArray() << false << iptc_rewrites << "" << "" << "";
    row("IPTC date in the second block only, shift")
        << "iptc blocks: second only" << QStringList{exif_date} << true << 2.0 << QByteArray() << true << none
        << "%1 (holds IPTC:DateCreated in only some of its IPTC blocks)" << "" << "";
    row("IPTC blocks with two dates") << "iptc blocks: two dates" << QStringList{exif_date} << false << 0.0
                                      << QByteArray() << true << none
                                      << "%1 (holds IPTC:DateCreated twice, with different values)" << "" << "";
    // Likewise an EXIF date goes into both EXIF records, also into one
    // that lacked it.
    row("two EXIF records, same dates") << "two records: same" << none << false << 0.0 << QByteArray() << true
                                        << none << "" << "" << "";
    row("two EXIF records, a date in one") << "two records: one lacks" << none << false << 0.0 << QByteArray()
                                           << true << none
                                           << "%1 (holds ExifIFD:CreateDate in only some of its EXIF records)" << ""
                                           << "";

    // A date is read from its text without the space some programs put in
    // front; undo writes the text back as it was.
    row("date with a leading space") << "jpeg"
                                     << QStringList{"-ExifIFD:DateTimeOriginal#= 2019:05:01 14:30:00",
                                                    "-IFD0:ModifyDate#= 2019:05:01 14:30:00"}
                                     << false << 0.0 << QByteArray() << true << none << "" << "" << "";
    // A byte that is no UTF-8 comes back as that byte.
    row("byte that is no UTF-8") << "latin-1 date" << none << false << 0.0 << QByteArray() << true << none << ""
                                 << "" << "";
    // So does a byte-order mark right after it.
    row("byte-order mark after a byte that is no UTF-8")
        << "latin-1 date: \xef\xbb\xbf" << none << false << 0.0 << QByteArray() << true << none << "" << "" << "";

    // Reads reach a JPEG's trailer, where a write of the IPTC date goes too.
    row("IPTC date in an AFCP trailer, shift") << "afcp: trailer only" << QStringList{exif_date} << true << 2.0
                                               << QByteArray() << true << none
                                               << "%1 (holds IPTC:DateCreated in only some of its IPTC blocks)" << ""
                                               << "";
    // Not written, it would keep its old time in a file reported fixed.
    row("IPTC date in an AFCP trailer") << "afcp: trailer only" << QStringList{exif_date} << false << 0.0
                                        << QByteArray() << true << none
                                        << "%1 (holds IPTC:DateCreated in only some of its IPTC blocks)" << "" << "";
    row("IPTC blocks in APP13 and an AFCP trailer agree, shift")
        << "afcp: same" << QStringList{exif_date} << true << 2.0 << QByteArray() << false << iptc_rewrites << ""
        << "" << "";
    row("IPTC blocks in APP13 and an AFCP trailer differ")
        << "afcp: other date" << QStringList{exif_date} << false << 0.0 << QByteArray() << true << none
        << "%1 (holds IPTC:DateCreated twice, with different values)" << "" << "";
    // And they reach XMP that follows a GIF's comment. ExifTool names
    // itself in XMP it rewrites, and leaves room in the packet.
    const QStringList xmp_rewrites{"XMPToolkit", "FileSize"};
    row("GIF with XMP after its comment") << "gif" << none << false << 0.0 << QByteArray() << false
                                          << xmp_rewrites << "" << "" << "";

    // XMP and IPTC dates whose text is no date: ExifTool refuses to write
    // them back in any form, so the fix leaves the file alone.
    const QString no_date = QStringLiteral("%1 (holds %2 as text that is no date, which ExifTool could not write back)");
    const QString xmp_no_date = no_date.arg(QStringLiteral("%1"), QStringLiteral("XMP-photoshop:DateCreated"));
    row("XMP date that is no date") << "xmp date: 2015 6 1 10h" << QStringList{exif_date} << false << 0.0
                                    << QByteArray() << true << none << xmp_no_date << "" << "";
    row("XMP date with a byte that is no UTF-8")
        << "xmp date: 2015-06-01T10:00:0\\xe9" << QStringList{exif_date} << false << 0.0 << QByteArray() << true
        << none << xmp_no_date << "" << "";
    row("XMP date with a replacement character")
        << QStringLiteral("xmp date: 2015-06-01T10:00:00\uFFFD") << QStringList{exif_date} << false << 0.0
        << QByteArray() << true << none << xmp_no_date << "" << "";
    row("XMP date with a zone ExifTool cannot write")
        << "xmp date: 2019-05-01T14:30:00+0200" << QStringList{exif_date} << true << 1.0 << QByteArray() << true
        << none << xmp_no_date << "" << "";
    row("IPTC date that is no date") << "iptc date: 2019050 " << QStringList{exif_date} << false << 0.0
                                     << QByteArray() << true << none
                                     << no_date.arg(QStringLiteral("%1"), QStringLiteral("IPTC:DateCreated")) << ""
                                     << "";
    // Dates ExifTool takes back as they were.
    row("XMP date with a fraction and a zone") << "xmp date: 2019-05-01T14:30:00.5+02:00" << QStringList{exif_date}
                                               << false << 0.0 << QByteArray() << false << xmp_rewrites << "" << ""
                                               << "";
    row("XMP date of a year") << "xmp date: 2019" << QStringList{exif_date} << false << 0.0 << QByteArray() << false
                              << xmp_rewrites << "" << "" << "";
}

void tst_fix_exiftool::fix_then_undo_gives_back_the_file()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, assignments);
    QFETCH(bool, alter);
    QFETCH(double, shift);
    QFETCH(QByteArray, zone);
    QFETCH(bool, exact);
    QFETCH(QStringList, ignored);
    QFETCH(QString, fix_listed);
    QFETCH(QString, between);
    QFETCH(QString, undo_listed);

    const exiftool_in_zone in_zone(zone);
    const QString exif_date = QStringLiteral("-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00");
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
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
    } else if (kind == "empty date") {
        path = photo(name + ".jpg", {exif_date, "-ExifIFD:CreateDate=2011:11:11 11:11:11"}, 10);
        QVERIFY(blank_out(path, "2011:11:11 11:11:11"));
        QCOMPARE(test_photos::read_dates(path).value("ExifIFD:CreateDate"), QString());
    } else if (kind == "two records") {
        path = photo("two_records.jpg", {exif_date}, 18);
        const QString other = photo("other_record.jpg", {"-ExifIFD:DateTimeOriginal=2011:11:11 11:11:11"}, 18);
        QVERIFY(!other.isEmpty() && add_second_exif(path, other));
    } else if (kind.startsWith("two records: ")) {
        const QString create = QStringLiteral("-ExifIFD:CreateDate=2019:05:01 14:30:00");
        path = photo(name + ".jpg", {exif_date, create}, 18);
        const QStringList second = kind.endsWith("lacks") ? QStringList{exif_date} : QStringList{exif_date, create};
        const QString other = photo(name + "_other.jpg", second, 18);
        QVERIFY(!other.isEmpty() && add_second_exif(path, other));
        QCOMPARE(all_tags(path).filter("ExifByteOrder").size(), 2);
    } else if (kind.startsWith("iptc blocks: ")) {
        path = photo(name + ".jpg", {exif_date}, 9);
        const iptc_datasets dated{{iptc_date, "20190501"}, {iptc_time, "143000+0200"}};
        if (kind.endsWith("same")) {
            QVERIFY(add_iptc_block(path, dated) && add_iptc_block(path, dated));
        } else if (kind.endsWith("second only")) {
            QVERIFY(add_iptc_block(path, {{iptc_keywords, "harbour"}}));
            QVERIFY(add_iptc_block(path, {{iptc_date, "20190501"}}));
        } else {
            QVERIFY(add_iptc_block(path, dated));
            QVERIFY(add_iptc_block(path, {{iptc_date, "20180101"}, {iptc_time, "143000+0200"}}));
        }
        QVERIFY(all_tags(path).join('\n').contains("[IPTC2]"));
    } else if (kind.startsWith("latin-1 date")) {
        // A Latin-1 byte, and after it what the kind names, in place of the
        // date's last characters.
        path = photo(name + ".jpg", {exif_date, "-ExifIFD:CreateDate=2011:11:11 11:11:11"}, 10);
        const QByteArray after = kind.section(": ", 1).toUtf8();
        const QByteArray date = "2011:11:11 11:11:11";
        QByteArray content = bytes(path);
        QCOMPARE(content.count(date), 1);
        QVERIFY(save(path, content.replace(date, date.left(18 - after.size()) + "\xe9" + after)));
    } else if (kind.startsWith("afcp: ")) {
        path = photo(name + ".jpg", {exif_date}, 9);
        const iptc_datasets dated{{iptc_date, "20051223"}};
        if (kind.endsWith("same"))
            QVERIFY(add_iptc_block(path, dated));
        else if (kind.endsWith("other date"))
            QVERIFY(add_iptc_block(path, {{iptc_date, "20190501"}}));
        QVERIFY(add_afcp_iptc(path, dated));
        QCOMPARE(test_photos::read_dates(path).value("IPTC2:DateCreated"), QStringLiteral("2005:12:23"));
        // Only a read to the file's end sees the trailer.
        QVERIFY(!test_photos::run_exiftool({"-fast", "-a", "-G1", path}).contains("IPTC2"));
    } else if (kind == "gif") {
        path = dir.filePath(name + ".gif");
        QVERIFY(make_gif_with_late_xmp(path, "2019-05-01T14:30:00"));
        QCOMPARE(test_photos::read_dates(path).value("XMP-photoshop:DateCreated"), QStringLiteral("2019:05:01 14:30:00"));
        QVERIFY(!test_photos::run_exiftool({"-fast", "-a", "-G1", path}).contains("DateCreated"));
    } else if (kind.startsWith("xmp date: ")) {
        path = photo(name + ".jpg", assignments, 24);
        QByteArray date = kind.section(": ", 1).toUtf8();
        date.replace("\\xe9", "\xe9");
        QVERIFY(!path.isEmpty() && add_xmp_date(path, date));
        QVERIFY(test_photos::read_dates(path).contains("XMP-photoshop:DateCreated"));
    } else if (kind.startsWith("iptc date: ")) {
        path = photo(name + ".jpg", assignments, 25);
        QVERIFY(!path.isEmpty() && add_iptc_block(path, {{iptc_date, kind.section(": ", 1).toLatin1()}}));
        QVERIFY(test_photos::read_dates(path).contains("IPTC:DateCreated"));
    } else if (kind == "dump") {
        // The dump names the photo's file date of 2015 under the same key
        // as the dump's own file date.
        const QString dumped = photo("dumped.jpg", {exif_date}, 19);
        QVERIFY(age(dumped, QDateTime(QDate(2015, 6, 7), QTime(8, 9, 10), Qt::UTC)));
        path = dir.filePath("dump.xml");
        QVERIFY(save(path, test_photos::run_exiftool({"-X", dumped})));
    } else if (kind == "png") {
        path = photo(name + ".png", assignments, 20);
        QVERIFY(add_text_after_image_data(path));
        QVERIFY(all_tags(path).join('\n').contains("found after PNG IDAT"));
    } else if (kind == "webp") {
        path = photo(name + ".webp", assignments, 21);
    } else {
        path = photo(name + ".jpg", assignments, 10);
    }
    QVERIFY(!path.isEmpty());
    QVERIFY(age(path));
    const file_view before = view(path);
    const QImage pixels(path);
    QVERIFY(before.tags.size() > 5);

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 1, 2, 0, 0, alter, shift);
    const QString new_time = fix_tags::time_text(model.data(model.index(0, 2), Qt::UserRole).toDateTime());
    timestamp_fix fix = fixer(model);
    if (fix_listed.isEmpty()) {
        QCOMPARE(fix.write_rows(), QStringList());
    } else {
        QCOMPARE(fix.write_rows(), QStringList{fix_listed.arg(path)});
        if (!undo_map.contains(path)) {
            QVERIFY2(view(path).content == before.content, "a file left alone was written");
            return;
        }
    }
    QVERIFY(undo_map.contains(path));
    QVERIFY(all_tags(path) != before.tags);

    // Every copy of each EXIF and XMP date the fix wrote holds the new
    // time; and without a shift, which adds IPTC dates, the file holds the
    // tags it held: no copy of a date went, none came.
    const auto was = tag_lines(before.tags);
    const auto fixed = tag_lines(all_tags(path));
    for (const tag_backup& entry : undo_map.value(path).tags) {
        if (fix_tags::is_file_system_tag(entry.tag) || fix_tags::is_iptc_date_tag(entry.tag))
            continue;
        const QStringList values = values_of(fixed, entry.tag);
        QCOMPARE(values.size(), values_of(was, entry.tag).size());
        for (const QString& value : values)
            QCOMPARE(value, new_time);
    }
    if (!alter)
        QCOMPARE(keys_but(fixed, ignored), keys_but(was, ignored));
    // Nor was an EXIF or XMP date of the list passed over, wherever in the
    // file it stood.
    for (const QString& key : tag_keys) {
        const QStringList values = values_of(was, key);
        if (key.startsWith(QLatin1String("IPTC:")) || values.join(QString()).isEmpty())
            continue;
        for (const QString& value : values_of(fixed, key))
            QCOMPARE(value, new_time);
    }

    file_view expected = before;
    if (between == "replaced") {
        const QString other = photo(name + "_other.jpg", {"-ExifIFD:DateTimeOriginal=2021:07:08 09:10:11"}, 22);
        QVERIFY(QFile::remove(path) && QFile::rename(other, path));
        expected = view(path);
    } else if (between == "edited") {
        QVERIFY(test_photos::tag(path, {"-ExifIFD:DateTimeOriginal=2021:07:08 09:10:11"}));
        expected = view(path);
    }

    // An undo that fails says so in a box; answered, so a failure shows as
    // one rather than as a test that never ends.
    const auto box = answer_next_box(QMessageBox::Ok);
    fix.undo();
    if (undo_listed.isEmpty()) {
        box->cancelled = true;
        QVERIFY2(!box->shown, qPrintable(box->text));
    } else {
        QTRY_VERIFY(box->shown);
        QCOMPARE(box->text, "The following 1 files could not be restored:\n" + undo_listed.arg(path));
    }
    QVERIFY(undo_map.isEmpty());

    const file_view after = view(path);
    if (exact) {
        QCOMPARE(after.tags, expected.tags);
        QVERIFY2(after.content == expected.content, "the file's bytes changed");
    } else {
        const auto kept = [&ignored](const QStringList& tags) {
            QStringList out;
            for (const QString& line : tags) {
                const QString tag = line.mid(line.indexOf(']') + 1).section(':', 0, 0).trimmed();
                if (!ignored.contains(tag))
                    out << line;
            }
            return out;
        };
        QCOMPARE(kept(after.tags), kept(expected.tags));
        QVERIFY(QImage(path) == pixels);
    }
}

void tst_fix_exiftool::dates_exiftool_cannot_take_back_are_named_data()
{
    QTest::addColumn<QString>("tag");
    // The date as the file stores it.
    QTest::addColumn<QByteArray>("stored");
    // Whether ExifTool writes back what it printed, so that it prints the
    // same again.
    QTest::addColumn<bool>("taken_back");

    const QString xmp = QStringLiteral("XMP-photoshop:DateCreated");
    const QString date = QStringLiteral("IPTC:DateCreated");
    const QString time = QStringLiteral("IPTC:TimeCreated");
    const auto row = [](const QString& tag, const QByteArray& stored) -> QTestData& {
        return QTest::addRow("%s %s", qPrintable(tag.section(':', 0, 0)), stored.toPercentEncoding(" :+-.").constData());
    };
    for (const char* stored : {"2019-05-01T14:30:00", "2019-05-01T14:30:00.5+02:00", "2019-05-01T14:30:00Z",
                               "2019-05-01T14:30", "2019-05-01 14:30:00", "2019-05-01", "2019-05", "2019", "14:30:00"})
        row(xmp, stored) << xmp << QByteArray(stored) << true;
    for (const char* stored : {"2015 6 1 10h", "2019-05-01T14:30:00+0200", "x2019-05-01T14:30:00",
                               "2019-05-01T14:30:00\xc3\xa9", "2015-06-01T10:00:0\xe9", "2015-06-01T10:00:00\xef\xbf\xbd"})
        row(xmp, stored) << xmp << QByteArray(stored) << false;
    for (const char* stored : {"20190501", "00000000", "2019-05-01"})
        row(date, stored) << date << QByteArray(stored) << true;
    for (const char* stored : {"2019050 ", "201905"})
        row(date, stored) << date << QByteArray(stored) << false;
    row(time, "143000+0200") << time << QByteArray("143000+0200") << true;
    for (const char* stored : {"1430", "14h30"})
        row(time, stored) << time << QByteArray(stored) << false;
}

void tst_fix_exiftool::dates_exiftool_cannot_take_back_are_named()
{
    QFETCH(QString, tag);
    QFETCH(QByteArray, stored);
    QFETCH(bool, taken_back);

    const QString path = photo(QStringLiteral("stored_%1.jpg").arg(QTest::currentDataTag()).replace('%', '_'),
                               {"-ExifIFD:DateTimeOriginal=2019:05:01 14:30:00"}, 26);
    QVERIFY(!path.isEmpty());
    if (tag.startsWith(QLatin1String("XMP")))
        QVERIFY(add_xmp_date(path, stored));
    else
        QVERIFY(add_iptc_block(path, {{tag == QLatin1String("IPTC:DateCreated") ? iptc_date : iptc_time, stored}}));

    table_data_model model;
    model.add_file(path, true);
    const QString printed = exif_cache::instance()->tags.value(path).value(tag);
    QVERIFY2(!printed.isEmpty(), qPrintable(tag + " was not read"));
    QList<tag_backup> backup;
    for (const tag_backup& entry : timestamp_fix::backup_tags(path, false)) {
        if (entry.tag == tag)
            backup.append(entry);
    }
    QCOMPARE(backup.size(), 1);
    QCOMPARE(fix_tags::not_restorable(backup), taken_back ? QStringList() : QStringList{tag});

    // What undo would do, asked of ExifTool itself.
    const exif_tag_map values = fix_tags::restore_values(backup);
    const qv::exif_checked_write write = qv::exiftool::write_tags_checked(path, values);
    const bool taken = write.outcome == qv::exif_write_outcome::written
                       && fix_tags::not_taken(values, write.read_back).isEmpty()
                       && qv::exiftool::read_tags(path, true, false).value(tag) == printed;
    QCOMPARE(taken, taken_back);
}

void tst_fix_exiftool::file_dates_come_back_to_the_second_data()
{
    // Seconds of the minute: ExifTool prints Monrovia's offset of -00:44:30
    // in 1965 as -00:44 up to the 29th second and as -00:45 from the 31st.
    QTest::addColumn<QTime>("time");
    for (const QTime& time : {QTime(23, 59, 0), QTime(23, 59, 29), QTime(23, 59, 31), QTime(23, 59, 59)})
        QTest::newRow(qPrintable(time.toString(QStringLiteral("hh:mm:ss")))) << time;
}

void tst_fix_exiftool::file_dates_come_back_to_the_second()
{
    QFETCH(QTime, time);
    const exiftool_in_zone in_zone("Africa/Monrovia");
    const QTimeZone monrovia("Africa/Monrovia");
    QVERIFY(monrovia.isValid());
    const QString path = photo(QStringLiteral("monrovia_%1.jpg").arg(time.toString(QStringLiteral("hhmmss"))),
                               {"-ExifIFD:DateTimeOriginal=1965:05:31 " + time.toString(QStringLiteral("hh:mm:ss"))},
                               23);
    QVERIFY(!path.isEmpty());
    const QDateTime old_date(QDate(1965, 5, 20), time, monrovia);
    QVERIFY(age(path, old_date));
    const file_view before = view(path);

    table_data_model model;
    model.add_file(path, true);
    model.datetime_offset_changed(0, 0, 1, 0, 0, 0, false, 0.0);
    timestamp_fix fix = fixer(model);
    QCOMPARE(fix.write_rows(), QStringList());
    // The new time is local time to the file date, in force then.
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(),
             QDateTime(QDate(1965, 6, 1), time, monrovia).toSecsSinceEpoch());

    const auto box = answer_next_box(QMessageBox::Ok);
    fix.undo();
    box->cancelled = true;
    QVERIFY2(!box->shown, qPrintable(box->text));
    QCOMPARE(QFileInfo(path).lastModified().toSecsSinceEpoch(), old_date.toSecsSinceEpoch());
    QCOMPARE(view(path).tags, before.tags);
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
    QCOMPARE(fix.write_rows(), QStringList{pdf + " (ExifTool did not take ExifIFD:DateTimeOriginal)"});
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
             QStringList{QStringLiteral("%1 (the temporary file %2 blocks every write: a write of this photo is still "
                                        "running, or an interrupted one left it behind)")
                             .arg(path, leftover)});
    QVERIFY(undo_map.isEmpty());
    QVERIFY(QFile::exists(leftover));
}

QTEST_MAIN(tst_fix_exiftool)
#include "test_fix_exiftool.moc"
