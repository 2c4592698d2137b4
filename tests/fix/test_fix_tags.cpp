// The date tags the fix writes and backs up, worked out from cached tags
// alone; the same table runs under UTC and Europe/Berlin.

#include "fix_tags.h"
#include "utc_offset.h"

#include <QtTest>

namespace {

using record = fix_tags::record;

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

exif_tag_map exif_only()
{
    return {{"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"},
            {"ExifIFD:CreateDate", "2021:06:01 14:30:05"},
            {"IFD0:ModifyDate", "2021:06:01 14:30:05"},
            {"System:FileModifyDate", "2021:06:01 14:30:05+00:00"},
            {"System:FileCreateDate", "2021:06:01 14:30:05+00:00"},
            {"System:FileName", "a.jpg"}};
}

QString backup_text(const QList<tag_backup>& backup)
{
    QStringList out;
    for (const tag_backup& b : backup)
        out << QStringLiteral("%1|%2|%3").arg(b.tag, b.present ? "1" : "0", b.value);
    return out.join('\n');
}

} // namespace

class tst_fix_tags : public QObject
{
    Q_OBJECT

private slots:
    void zone_text_data();
    void zone_text();
    void tag_list_moves_ifd0_to_the_end();
    void new_values_data();
    void new_values();
    void backup_data();
    void backup();
    void backup_of_a_zoneless_time_takes_the_local_zone_of_that_day();
    void restore_values_write_absent_tags_empty();
    void storable_years_data();
    void storable_years();
    void file_system_limit_is_the_clock_time();
};

void tst_fix_tags::zone_text_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<QString>("text");
    QTest::newRow("2") << 2.0 << "+02:00";
    QTest::newRow("-5.5") << -5.5 << "-05:30";
    QTest::newRow("-0.25") << -0.25 << "-00:15";
    // Rounded to the minute, like the table: not +05:05.
    QTest::newRow("5.1") << 5.1 << "+05:06";
    QTest::newRow("0") << 0.0 << "+00:00";
    QTest::newRow("float 5.1") << double(5.1f) << "+05:06";
    QTest::newRow("more than 99 h") << 123.5 << "+123:30";
}

void tst_fix_tags::zone_text()
{
    QFETCH(double, hours);
    QFETCH(QString, text);
    QCOMPARE(format_utc_offset(hours), text);
}

void tst_fix_tags::tag_list_moves_ifd0_to_the_end()
{
    const QStringList plain = fix_tags::tag_list({});
    QCOMPARE(plain,
             QStringList({"ExifIFD:DateTimeOriginal", "ExifIFD:CreateDate", "IFD0:ModifyDate",
                          "XMP-photoshop:DateCreated", "IPTC:DateCreated", "IPTC:TimeCreated",
                          "System:FileModifyDate", "System:FileCreateDate"}));
    const QStringList ifd0 = fix_tags::tag_list({{"DateTimeOriginalInIFD0", "true"}});
    QCOMPARE(ifd0.size(), 8);
    QVERIFY(!ifd0.contains("ExifIFD:DateTimeOriginal"));
    QCOMPARE(ifd0.last(), QStringLiteral("IFD0:DateTimeOriginal"));
    QCOMPARE(ifd0.mid(0, 7), plain.mid(1));
}

void tst_fix_tags::new_values_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<record>("info");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    QTest::addColumn<exif_tag_map>("expected");

    const QString t = QStringLiteral("2022:01:02 03:04:05");
    const exif_tag_map five = {{"ExifIFD:DateTimeOriginal", t}, {"ExifIFD:CreateDate", t}, {"IFD0:ModifyDate", t},
                               {"System:FileModifyDate", t}, {"System:FileCreateDate", t}};
    QTest::newRow("EXIF only, no shift") << exif_only() << record() << false << 0.0 << five;

    exif_tag_map shifted = five;
    const QString tz = t + "+02:00";
    shifted["System:FileModifyDate"] = tz;
    shifted["System:FileCreateDate"] = tz;
    shifted["IPTC:DateCreated"] = tz;
    shifted["IPTC:TimeCreated"] = tz;
    QTest::newRow("EXIF only, shift +2") << exif_only() << record() << true << 2.0 << shifted;

    // An empty shift field still counts as set when it holds text: the zone
    // then is the file's own.
    exif_tag_map zero = shifted;
    for (auto it = zero.begin(); it != zero.end(); ++it)
        it.value().replace("+02:00", "+00:00");
    QTest::newRow("shift set to 0") << exif_only() << record() << true << 0.0 << zero;

    exif_tag_map iptc = exif_only();
    iptc["IPTC:DateCreated"] = "2021:06:01";
    iptc["IPTC:TimeCreated"] = "14:30:05+05:45";
    iptc["XMP-photoshop:DateCreated"] = "2021:06:01 14:30:05";
    const record zoned = {{"iptc_timezone", "+05:45"}};
    exif_tag_map minus_one = five;
    minus_one["XMP-photoshop:DateCreated"] = t;
    for (const char* k : {"System:FileModifyDate", "System:FileCreateDate", "IPTC:DateCreated", "IPTC:TimeCreated"})
        minus_one[k] = t + "+04:45";
    QTest::newRow("IPTC +05:45, shift -1") << iptc << zoned << true << -1.0 << minus_one;

    exif_tag_map own = minus_one;
    for (auto it = own.begin(); it != own.end(); ++it)
        it.value().replace("+04:45", "+05:45");
    QTest::newRow("IPTC +05:45, no shift") << iptc << zoned << false << 0.0 << own;

    exif_tag_map unzoned_iptc = iptc;
    exif_tag_map plain_all = five;
    plain_all["XMP-photoshop:DateCreated"] = t;
    plain_all["IPTC:DateCreated"] = t;
    plain_all["IPTC:TimeCreated"] = t;
    unzoned_iptc["IPTC:TimeCreated"] = "14:30:05";
    QTest::newRow("IPTC without zone, no shift") << unzoned_iptc << record{{"iptc_timezone", ""}} << false << 0.0
                                                 << plain_all;

    exif_tag_map ifd0 = {{"IFD0:DateTimeOriginal", "2021:06:01 14:30:05"},
                         {"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"},
                         {"System:FileModifyDate", "x"}};
    QTest::newRow("recording date in IFD0")
        << ifd0 << record{{"DateTimeOriginalInIFD0", "true"}} << false << 0.0
        << exif_tag_map{{"IFD0:DateTimeOriginal", t}, {"System:FileModifyDate", t}};

    exif_tag_map tenth = five;
    for (const char* k : {"System:FileModifyDate", "System:FileCreateDate", "IPTC:DateCreated", "IPTC:TimeCreated"})
        tenth[k] = t + "+05:06";
    QTest::newRow("shift 5.1 h") << exif_only() << record() << true << 5.1 << tenth;

    // A present key counts whatever its value.
    QTest::newRow("empty value still written")
        << exif_tag_map{{"ExifIFD:CreateDate", ""}} << record() << false << 0.0
        << exif_tag_map{{"ExifIFD:CreateDate", t}};
    QTest::newRow("no date tags") << exif_tag_map{{"System:FileName", "a.jpg"}} << record() << false << 0.0
                                  << exif_tag_map();
}

void tst_fix_tags::new_values()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(record, info);
    QFETCH(bool, alter);
    QFETCH(double, shift);
    QFETCH(exif_tag_map, expected);
    QCOMPARE(fix_tags::new_values(tags, info, utc(2022, 1, 2, 3, 4, 5), alter, shift), expected);
}

void tst_fix_tags::backup_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<record>("info");
    QTest::addColumn<QString>("expected");

    const record may1 = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}, {"iptc_timezone", "-05:00"}};
    QTest::newRow("IPTC time with zone")
        << exif_tag_map{{"IPTC:TimeCreated", "14:30:00-05:00"}, {"ExifIFD:CreateDate", "2019:05:01 14:30:00"},
                        {"System:FileModifyDate", "2020:01:02 01:04:11+00:00"}}
        << may1
        << "ExifIFD:DateTimeOriginal|0|\nExifIFD:CreateDate|1|2019:05:01 14:30:00\nIFD0:ModifyDate|0|\n"
           "XMP-photoshop:DateCreated|0|\nIPTC:DateCreated|0|\nIPTC:TimeCreated|1|2019:05:01 14:30:00-05:00\n"
           "System:FileModifyDate|1|2020:01:02 01:04:11+00:00\nSystem:FileCreateDate|0|";

    record quarter = may1;
    quarter["iptc_timezone"] = "+05:45";
    QTest::newRow("IPTC time +05:45")
        << exif_tag_map{{"IPTC:TimeCreated", "23:59:59+05:45"}} << quarter
        << "ExifIFD:DateTimeOriginal|0|\nExifIFD:CreateDate|0|\nIFD0:ModifyDate|0|\nXMP-photoshop:DateCreated|0|\n"
           "IPTC:DateCreated|0|\nIPTC:TimeCreated|1|2019:05:01 23:59:59+05:45\nSystem:FileModifyDate|0|\n"
           "System:FileCreateDate|0|";

    // A time that does not read is kept as it came, not turned into midnight.
    QTest::newRow("unreadable IPTC time")
        << exif_tag_map{{"IPTC:TimeCreated", ""}} << may1
        << "ExifIFD:DateTimeOriginal|0|\nExifIFD:CreateDate|0|\nIFD0:ModifyDate|0|\nXMP-photoshop:DateCreated|0|\n"
           "IPTC:DateCreated|0|\nIPTC:TimeCreated|1|\nSystem:FileModifyDate|0|\nSystem:FileCreateDate|0|";

    QTest::newRow("IFD0 recording date")
        << exif_tag_map{{"IFD0:DateTimeOriginal", "2019:05:01 14:30:00"},
                        {"ExifIFD:DateTimeOriginal", "1999:01:01 00:00:00"}}
        << record{{"DateTimeOriginalInIFD0", "true"}}
        << "ExifIFD:CreateDate|0|\nIFD0:ModifyDate|0|\nXMP-photoshop:DateCreated|0|\nIPTC:DateCreated|0|\n"
           "IPTC:TimeCreated|0|\nSystem:FileModifyDate|0|\nSystem:FileCreateDate|0|\n"
           "IFD0:DateTimeOriginal|1|2019:05:01 14:30:00";
}

void tst_fix_tags::backup()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(record, info);
    QFETCH(QString, expected);
    QCOMPARE(backup_text(fix_tags::backup(tags, info)), expected);
}

void tst_fix_tags::backup_of_a_zoneless_time_takes_the_local_zone_of_that_day()
{
    const exif_tag_map tags = {{"IPTC:TimeCreated", "14:30:00"}};
    const record summer = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}};
    const record winter = {{"rec_year", "2019"}, {"rec_month", "01"}, {"rec_day", "15"}};

    const auto rebuilt = [&tags](const record& info) { return fix_tags::backup(tags, info).at(5).value; };
    const QString summer_zone =
        format_utc_offset(QDateTime(QDate(2019, 5, 1), QTime(14, 30), Qt::LocalTime).offsetFromUtc() / 3600.0);
    const QString winter_zone =
        format_utc_offset(QDateTime(QDate(2019, 1, 15), QTime(14, 30), Qt::LocalTime).offsetFromUtc() / 3600.0);
    QCOMPARE(rebuilt(summer), "2019:05:01 14:30:00" + summer_zone);
    QCOMPARE(rebuilt(winter), "2019:01:15 14:30:00" + winter_zone);
    if (qgetenv("TZ") == "Europe/Berlin") {
        QCOMPARE(summer_zone, QStringLiteral("+02:00"));
        QCOMPARE(winter_zone, QStringLiteral("+01:00"));
    }
}

void tst_fix_tags::restore_values_write_absent_tags_empty()
{
    const record info = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}, {"iptc_timezone", "+01:00"}};
    const exif_tag_map tags = {{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"},
                               {"IPTC:TimeCreated", "14:30:00+01:00"}};
    const exif_tag_map restore = fix_tags::restore_values(fix_tags::backup(tags, info));
    QCOMPARE(restore.size(), 8);
    QCOMPARE(restore.value("ExifIFD:DateTimeOriginal"), QStringLiteral("2019:05:01 14:30:00"));
    QCOMPARE(restore.value("IPTC:TimeCreated"), QStringLiteral("2019:05:01 14:30:00+01:00"));
    QCOMPARE(restore.value("IPTC:DateCreated", "<absent>"), QString());
    QCOMPARE(restore.value("System:FileModifyDate", "<absent>"), QString());
}

void tst_fix_tags::storable_years_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<bool>("storable");
    QTest::newRow("year 1") << utc(1, 1, 1, 0, 0, 0) << true;
    QTest::newRow("year 9999") << utc(9999, 12, 31, 23, 59, 59) << true;
    QTest::newRow("year 0") << utc(1, 1, 1, 0, 0, 0).addSecs(-1) << false;
    QTest::newRow("year 10000") << utc(9999, 12, 31, 23, 59, 59).addSecs(1) << false;
    QTest::newRow("invalid") << QDateTime() << false;
}

void tst_fix_tags::storable_years()
{
    QFETCH(QDateTime, time);
    QFETCH(bool, storable);
    QCOMPARE(fix_tags::storable(time), storable);
}

void tst_fix_tags::file_system_limit_is_the_clock_time()
{
    const QDateTime limit = fix_tags::file_system_limit();
    QCOMPARE(limit.timeSpec(), Qt::UTC);
    QCOMPARE(fix_tags::time_text(limit), QStringLiteral("1972:01:01 00:00:00"));
    QVERIFY(utc(1971, 12, 31, 23, 59, 59) < limit);
    QVERIFY(!(utc(1972, 1, 1, 0, 0, 0) < limit));
}

QTEST_GUILESS_MAIN(tst_fix_tags)
#include "test_fix_tags.moc"
