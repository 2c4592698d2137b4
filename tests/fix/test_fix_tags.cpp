// The date tags the fix writes and backs up, worked out from cached tags
// alone; the same table runs under UTC and Europe/Berlin.

#include "fix_tags.h"
#include "utc_offset.h"

#include "local_zone.h"

#include <QtTest>

namespace {

using record = fix_tags::record;

// Builds a UTC time from its parts; used as the new time for new_values and for the year bounds.
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Every EXIF date and both file dates hold the same instant, and one tag that is no date: the
// first new_values row shows it is not written.
exif_tag_map exif_only()
{
    return {{"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"},
            {"ExifIFD:CreateDate", "2021:06:01 14:30:05"},
            {"IFD0:ModifyDate", "2021:06:01 14:30:05"},
            {"System:FileModifyDate", "2021:06:01 14:30:05+00:00"},
            {"System:FileCreateDate", "2021:06:01 14:30:05+00:00"},
            {"System:FileName", "a.jpg"}};
}

// One line per backup entry as "tag|1|value" or "tag|0|value", by whether the tag was present,
// joined with newlines, so a whole backup, its order included, compares as one string.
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
    void restore_values_delete_only_what_the_fix_added();
    void backup_of_a_file_date_keeps_its_second_data();
    void backup_of_a_file_date_keeps_its_second();
    void conflicting_copies_data();
    void conflicting_copies();
    void zone_exists_data();
    void zone_exists();
    void not_taken_data();
    void not_taken();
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
    // 5.1 as a float is slightly under 5.1 (5.0999999...); times 60 that is still within rounding
    // of 306 minutes, so the text stays +05:06.
    QTest::newRow("float 5.1") << double(5.1f) << "+05:06";
    // The hours part is not cut to two digits.
    QTest::newRow("more than 99 h") << 123.5 << "+123:30";
}

void tst_fix_tags::zone_text()
{
    QFETCH(double, hours);
    QFETCH(QString, text);
    QCOMPARE(format_utc_offset(hours), text);
}

// With the IFD0 flag the ExifIFD recording date is dropped and IFD0:DateTimeOriginal goes last, so
// the other seven keep their order: mid(0, 7) of that list equals the plain list without its first
// entry.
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

// Each row's new time is 2022-01-02 03:04:05 UTC (see new_values below), so every written value is
// t, with a zone appended where the tag takes one; only tags the file has are written, except the
// IPTC pair a shift adds.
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
    // Five dates come out: the three EXIF dates and both file dates, with no zone when no shift is
    // set; the file name is not written.
    QTest::newRow("EXIF only, no shift") << exif_only() << record() << false << 0.0 << five;

    exif_tag_map shifted = five;
    const QString tz = t + "+02:00";
    shifted["System:FileModifyDate"] = tz;
    shifted["System:FileCreateDate"] = tz;
    shifted["IPTC:DateCreated"] = tz;
    shifted["IPTC:TimeCreated"] = tz;
    // A shift of +2 puts "+02:00" on the file dates and on both IPTC tags, which the fix adds even
    // though the file has no IPTC; the EXIF dates stay zone-less and no XMP date is added.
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
    // The file's own IPTC zone is +05:45; a shift of -1 moves it to +04:45 (5:45 − 1:00), so the
    // shift counts from the file's zone, not from UTC.
    const record zoned = {{"iptc_timezone", "+05:45"}};
    exif_tag_map minus_one = five;
    minus_one["XMP-photoshop:DateCreated"] = t;
    for (const char* k : {"System:FileModifyDate", "System:FileCreateDate", "IPTC:DateCreated", "IPTC:TimeCreated"})
        minus_one[k] = t + "+04:45";
    QTest::newRow("IPTC +05:45, shift -1") << iptc << zoned << true << -1.0 << minus_one;

    exif_tag_map own = minus_one;
    for (auto it = own.begin(); it != own.end(); ++it)
        it.value().replace("+04:45", "+05:45");
    // Without a shift the file's own +05:45 is written on the file dates and the IPTC tags.
    QTest::newRow("IPTC +05:45, no shift") << iptc << zoned << false << 0.0 << own;

    exif_tag_map unzoned_iptc = iptc;
    exif_tag_map plain_all = five;
    plain_all["XMP-photoshop:DateCreated"] = t;
    plain_all["IPTC:DateCreated"] = t;
    plain_all["IPTC:TimeCreated"] = t;
    unzoned_iptc["IPTC:TimeCreated"] = "14:30:05";
    // With an empty IPTC zone and no shift, the IPTC and file dates are written with no zone at
    // all, the same text as the EXIF dates.
    QTest::newRow("IPTC without zone, no shift") << unzoned_iptc << record{{"iptc_timezone", ""}} << false << 0.0
                                                 << plain_all;

    exif_tag_map ifd0 = {{"IFD0:DateTimeOriginal", "2021:06:01 14:30:05"}, {"System:FileModifyDate", "x"}};
    // Only the IFD0 recording date and the file date come out; the file date's old value "x" is
    // replaced all the same.
    QTest::newRow("recording date in IFD0")
        << ifd0 << record{{"DateTimeOriginalInIFD0", "true"}} << false << 0.0
        << exif_tag_map{{"IFD0:DateTimeOriginal", t}, {"System:FileModifyDate", t}};

    // A date held in IFD0 and in ExifIFD is written in both at once:
    // ExifTool deletes the other copy of a date written alone.
    exif_tag_map twins = exif_only();
    twins["IFD0:DateTimeOriginal"] = "2021:06:01 14:30:05";
    twins["IFD0:CreateDate"] = "2021:06:01 14:30:05";
    twins["ExifIFD:ModifyDate"] = "2021:06:01 14:30:05";
    exif_tag_map both = five;
    for (const char* k : {"IFD0:DateTimeOriginal", "IFD0:CreateDate", "ExifIFD:ModifyDate"})
        both[k] = t;
    QTest::newRow("dates in IFD0 and ExifIFD") << twins << record() << false << 0.0 << both;
    // A twin alone writes nothing: IFD0:CreateDate and ExifIFD:ModifyDate are not on the tag list,
    // and the dates they are twins of are absent here.
    QTest::newRow("twin of a date in IFD0 only")
        << exif_tag_map{{"IFD0:CreateDate", "2021:06:01 14:30:05"}, {"ExifIFD:ModifyDate", "2021:06:01 14:30:05"}}
        << record() << false << 0.0 << exif_tag_map();

    exif_tag_map tenth = five;
    for (const char* k : {"System:FileModifyDate", "System:FileCreateDate", "IPTC:DateCreated", "IPTC:TimeCreated"})
        tenth[k] = t + "+05:06";
    // The zone comes out as +05:06, as in zone_text.
    QTest::newRow("shift 5.1 h") << exif_only() << record() << true << 5.1 << tenth;

    // A date that is there but empty (NUL bytes) would be deleted by undo's
    // empty value: it is left alone, also by a shift.
    QTest::newRow("empty date left alone")
        << exif_tag_map{{"ExifIFD:CreateDate", ""}, {"IFD0:ModifyDate", "2021:06:01 14:30:05"}} << record() << false
        << 0.0 << exif_tag_map{{"IFD0:ModifyDate", t}};
    // The empty IPTC time is left out even under a shift, while the IPTC date the shift adds still
    // is written with the zone.
    QTest::newRow("empty IPTC time left alone by a shift")
        << exif_tag_map{{"IPTC:TimeCreated", ""}} << record() << true << 2.0
        << exif_tag_map{{"IPTC:DateCreated", t + "+02:00"}};
    // With no date tag at all, not even a file date, nothing is written.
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
    // The new time is fixed in UTC, so each row's expected text does not depend on the zone the
    // test runs in.
    QCOMPARE(fix_tags::new_values(tags, info, utc(2022, 1, 2, 3, 4, 5), alter, shift), expected);
}

void tst_fix_tags::backup_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<record>("info");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<QString>("expected");

    // Only what the fix writes is backed up: a tag the file never had is
    // left alone by undo, unless the fix added it.
    const record may1 = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}, {"iptc_timezone", "-05:00"}};
    const exif_tag_map zoned = {{"IPTC:TimeCreated", "14:30:00-05:00"},
                                {"ExifIFD:CreateDate", "2019:05:01 14:30:00"},
                                {"System:FileModifyDate", "2020:01:02 01:04:11+00:00"}};
    // The backup follows the tag list order (EXIF, then IPTC, then file dates), not the order of
    // the file's tags.
    QTest::newRow("IPTC time with zone")
        << zoned << may1 << false
        << "ExifIFD:CreateDate|1|2019:05:01 14:30:00\nIPTC:TimeCreated|1|2019:05:01 14:30:00-05:00\n"
           "System:FileModifyDate|1|2020:01:02 01:04:11+00:00";
    // The shift makes the fix add the IPTC date, so the backup holds it as absent, with present 0
    // and an empty value.
    QTest::newRow("shift adds the IPTC date")
        << zoned << may1 << true
        << "ExifIFD:CreateDate|1|2019:05:01 14:30:00\nIPTC:DateCreated|0|\n"
           "IPTC:TimeCreated|1|2019:05:01 14:30:00-05:00\nSystem:FileModifyDate|1|2020:01:02 01:04:11+00:00";

    record quarter = may1;
    quarter["iptc_timezone"] = "+05:45";
    // A quarter-hour zone is kept in the backup as the file had it.
    QTest::newRow("IPTC time +05:45")
        << exif_tag_map{{"IPTC:TimeCreated", "23:59:59+05:45"}} << quarter << false
        << "IPTC:TimeCreated|1|2019:05:01 23:59:59+05:45";

    // A time that does not read is kept as it came, not turned into midnight.
    QTest::newRow("unreadable IPTC time")
        << exif_tag_map{{"IPTC:TimeCreated", "14:30"}} << may1 << false << "IPTC:TimeCreated|1|14:30";
    // Empty dates give an empty backup, since new_values does not write them either.
    QTest::newRow("empty date not backed up")
        << exif_tag_map{{"ExifIFD:CreateDate", ""}, {"IPTC:TimeCreated", ""}} << may1 << false << "";

    QTest::newRow("IFD0 recording date")
        << exif_tag_map{{"IFD0:DateTimeOriginal", "2019:05:01 14:30:00"}} << record{{"DateTimeOriginalInIFD0", "true"}}
        << false << "IFD0:DateTimeOriginal|1|2019:05:01 14:30:00";
    // Both copies go back in one write, the twin right after its date.
    QTest::newRow("date in IFD0 and ExifIFD")
        << exif_tag_map{{"IFD0:CreateDate", "2019:05:01 14:30:00"}, {"ExifIFD:CreateDate", "2019:05:01 14:30:00"},
                        {"IFD0:ModifyDate", "2019:05:01 14:30:01"}, {"ExifIFD:ModifyDate", "2019:05:01 14:30:01"}}
        << record{} << false
        << "ExifIFD:CreateDate|1|2019:05:01 14:30:00\nIFD0:CreateDate|1|2019:05:01 14:30:00\n"
           "IFD0:ModifyDate|1|2019:05:01 14:30:01\nExifIFD:ModifyDate|1|2019:05:01 14:30:01";

    // A zero-byte file, a BMP, a text file: the file date is all there is.
    QTest::newRow("file date only")
        << exif_tag_map{{"System:FileModifyDate", "2020:01:02 01:04:11+00:00"}, {"System:FileSize", "0 bytes"}}
        << record{} << false << "System:FileModifyDate|1|2020:01:02 01:04:11+00:00";
    // With only a file date, a shift still adds both IPTC tags, backed up as absent.
    QTest::newRow("file date only, shift")
        << exif_tag_map{{"System:FileModifyDate", "2020:01:02 01:04:11+00:00"}} << record{} << true
        << "IPTC:DateCreated|0|\nIPTC:TimeCreated|0|\nSystem:FileModifyDate|1|2020:01:02 01:04:11+00:00";
}

void tst_fix_tags::backup()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(record, info);
    QFETCH(bool, alter);
    QFETCH(QString, expected);
    // Each row is checked twice: its backup text, and below that its keys against what the fix
    // would write.
    QCOMPARE(backup_text(fix_tags::backup(tags, info, alter)), expected);
    // The backup holds exactly the keys the fix writes.
    QStringList keys;
    for (const tag_backup& b : fix_tags::backup(tags, info, alter))
        keys << b.tag;
    // Sorted so the comparison ignores the backup's order; new_values' keys come out in the same
    // sorted order here.
    keys.sort();
    // The shift of 1.0 only counts in rows where alter is true, and then it makes new_values add
    // the same IPTC tags the backup lists as absent.
    QCOMPARE(keys, fix_tags::new_values(tags, info, utc(2022, 1, 2, 3, 4, 5), alter, 1.0).keys());
}

// The expected zones are worked out with Qt's local time for each recorded day at 14:30, so the
// test holds in any zone; only under Europe/Berlin are the exact values checked too.
void tst_fix_tags::backup_of_a_zoneless_time_takes_the_local_zone_of_that_day()
{
    const exif_tag_map tags = {{"IPTC:TimeCreated", "14:30:00"}};
    const record summer = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}};
    const record winter = {{"rec_year", "2019"}, {"rec_month", "01"}, {"rec_day", "15"}};

    // Takes the value of the single backup entry for the IPTC time.
    const auto rebuilt = [&tags](const record& info) { return fix_tags::backup(tags, info, false).at(0).value; };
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

// Restore values carry ExifTool's as-given mark "#" on every key; a tag backed up as absent comes
// back as an empty value, which deletes it.
void tst_fix_tags::restore_values_delete_only_what_the_fix_added()
{
    const record info = {{"rec_year", "2019"}, {"rec_month", "05"}, {"rec_day", "01"}, {"iptc_timezone", "+01:00"}};
    const exif_tag_map tags = {{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"},
                               {"IPTC:TimeCreated", "14:30:00+01:00"}};
    // Every value goes back in ExifTool's as-given form.
    const exif_tag_map restore = fix_tags::restore_values(fix_tags::backup(tags, info, false));
    QCOMPARE(restore, (exif_tag_map{{"ExifIFD:DateTimeOriginal#", "2019:05:01 14:30:00"},
                                    {"IPTC:TimeCreated#", "2019:05:01 14:30:00+01:00"}}));
    // With a shift the fix adds the IPTC date, so undo deletes it again.
    const exif_tag_map shifted = fix_tags::restore_values(fix_tags::backup(tags, info, true));
    QCOMPARE(shifted, (exif_tag_map{{"ExifIFD:DateTimeOriginal#", "2019:05:01 14:30:00"},
                                    {"IPTC:DateCreated#", ""},
                                    {"IPTC:TimeCreated#", "2019:05:01 14:30:00+01:00"}}));
}

// Each row gives a local zone, the file date as ExifTool prints it there, and what the backup must
// hold: the same instant in UTC with the real offset of -00:44:30, e.g. 23:59:00 + 00:44:30 =
// 00:43:30 on the next day.
void tst_fix_tags::backup_of_a_file_date_keeps_its_second_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("restored");
    // ExifTool prints the offset of -00:44:30 as -00:44 or -00:45, by the
    // second; written back so, the file date would move by 30 seconds. In
    // UTC it cannot.
    const QByteArray monrovia("Africa/Monrovia");
    QTest::newRow("23:59:00") << monrovia << "1965:06:01 23:59:00-00:44" << "1965:06:02 00:43:30+00:00";
    QTest::newRow("23:59:29") << monrovia << "1965:06:01 23:59:29-00:44" << "1965:06:02 00:43:59+00:00";
    // From the 31st second on the printed offset is -00:45, yet the backup is still exact:
    // 23:59:31 + 00:44:30 = 00:44:01.
    QTest::newRow("23:59:31") << monrovia << "1965:06:01 23:59:31-00:45" << "1965:06:02 00:44:01+00:00";
    QTest::newRow("23:59:59") << monrovia << "1965:06:01 23:59:59-00:45" << "1965:06:02 00:44:29+00:00";
    // Offsets of whole minutes stay as printed, also in a repeated hour.
    QTest::newRow("Monrovia 1975") << monrovia << "1975:06:01 23:59:31+00:00" << "1975:06:01 23:59:31+00:00";
    QTest::newRow("Dublin, repeated hour") << QByteArray("Europe/Dublin") << "2019:10:27 01:30:00+00:00"
                                           << "2019:10:27 01:30:00+00:00";
    QTest::newRow("Kathmandu") << QByteArray("Asia/Kathmandu") << "2019:05:01 14:30:00+05:45"
                               << "2019:05:01 14:30:00+05:45";
}

void tst_fix_tags::backup_of_a_file_date_keeps_its_second()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, printed);
    QFETCH(QString, restored);
    // The row's zone name is handed to local_zone for as long as this test runs, as in not_taken.
    const local_zone here(zone);
    const exif_tag_map tags{{"System:FileModifyDate", printed}};
    QCOMPARE(backup_text(fix_tags::backup(tags, record(), false)), "System:FileModifyDate|1|" + restored);
    // What undo writes reads back as the date it had.
    QCOMPARE(fix_tags::not_taken(fix_tags::restore_values(fix_tags::backup(tags, record(), false)),
                                 exif_tag_map{{"System:FileModifyDate#", printed}}),
             QStringList());
}

// Copies rows list "tag count" pairs for how many times a tag was found; differing lists tags
// found with more than one value; what is the expected copy_conflict kind, named the tags it
// reports.
void tst_fix_tags::conflicting_copies_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QStringList>("differing");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<int>("what");
    QTest::addColumn<QStringList>("named");

    const QString a = QStringLiteral("2019:05:01 14:30:00");
    const QString b = QStringLiteral("2018:01:01 10:00:00");
    // Every row starts from a JPEG with an EXIF byte order; rows with several EXIF records count
    // that tag's copies.
    const exif_tag_map jpeg{{"File:FileType", "JPEG"}, {"File:ExifByteOrder", "Big-endian (Motorola, MM)"}};
    // Merges more into a copy of tags; a key in more replaces the one in tags.
    const auto with = [](exif_tag_map tags, const exif_tag_map& more) {
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            tags.insert(it.key(), it.value());
        return tags;
    };
    using c = fix_tags::copy_conflict;

    // One copy of each date and no repeats found: no conflict, with or without a shift.
    QTest::newRow("one copy each") << with(jpeg, {{"ExifIFD:CreateDate", a}, {"IPTC:DateCreated", "2019:05:01"}})
                                   << QStringList() << QStringList() << true << int(c::none) << QStringList();
    // A key ExifTool found with two values is reported as different values under its full name.
    QTest::newRow("same key, two values") << with(jpeg, {{"ExifIFD:CreateDate", a}}) << QStringList{"ExifIFD:CreateDate"}
                                          << QStringList{"ExifIFD:CreateDate"} << false << int(c::different_values)
                                          << QStringList{"ExifIFD:CreateDate"};
    QTest::newRow("twins agree") << with(jpeg, {{"ExifIFD:CreateDate", a}, {"IFD0:CreateDate", a}}) << QStringList()
                                 << QStringList() << false << int(c::none) << QStringList();
    // A date whose IFD0 and ExifIFD copies differ is reported by its bare name, without the group.
    for (const char* name : {"DateTimeOriginal", "CreateDate", "ModifyDate"}) {
        QTest::addRow("twins differ, %s", name)
            << with(jpeg, {{QStringLiteral("IFD0:") + name, a}, {QStringLiteral("ExifIFD:") + name, b}})
            << QStringList() << QStringList() << false << int(c::different_values) << QStringList{name};
    }
    // Present but empty: the fix would fill it, and undo delete it.
    QTest::newRow("empty twin") << with(jpeg, {{"ExifIFD:CreateDate", a}, {"IFD0:CreateDate", ""}}) << QStringList()
                                << QStringList() << false << int(c::different_values) << QStringList{"CreateDate"};
    // A date the fix leaves alone has nothing to lose.
    QTest::newRow("twins of an empty date") << with(jpeg, {{"ExifIFD:CreateDate", ""}, {"IFD0:CreateDate", a}})
                                            << QStringList() << QStringList() << false << int(c::none) << QStringList();

    // Two EXIF records: every date written must be in both.
    const exif_tag_map records = with(jpeg, {{"ExifIFD:DateTimeOriginal", a}, {"ExifIFD:CreateDate", a}});
    QTest::newRow("two records, both hold the dates")
        << records << QStringList{"File:ExifByteOrder 2", "ExifIFD:DateTimeOriginal 2", "ExifIFD:CreateDate 2"}
        << QStringList() << false << int(c::none) << QStringList();
    // ExifByteOrder found twice means two EXIF records; CreateDate not being in the copies list
    // means it is in only one, so it is named.
    QTest::newRow("two records, one date in one")
        << records << QStringList{"File:ExifByteOrder 2", "ExifIFD:DateTimeOriginal 2"} << QStringList() << false
        << int(c::some_exif_records) << QStringList{"ExifIFD:CreateDate"};
    // With three records a date in two of them is still short of one.
    QTest::newRow("three records, a date in two")
        << records << QStringList{"File:ExifByteOrder 3", "ExifIFD:DateTimeOriginal 3", "ExifIFD:CreateDate 2"}
        << QStringList() << false << int(c::some_exif_records) << QStringList{"ExifIFD:CreateDate"};
    // Other formats keep EXIF in several places of their own (a CR3 in three).
    exif_tag_map raw = records;
    raw["File:FileType"] = "CR3";
    // The record count only matters for a JPEG: the same counts in a CR3 give no conflict.
    QTest::newRow("not a JPEG") << raw << QStringList{"File:ExifByteOrder 3"} << QStringList() << false
                                << int(c::none) << QStringList();

    // IPTC blocks: a date written goes into each.
    const exif_tag_map iptc = with(jpeg, {{"IPTC:DateCreated", "2019:05:01"}, {"IPTC:TimeCreated", "14:30:00+02:00"},
                                          {"IPTC2:DateCreated", "2019:05:01"}, {"IPTC2:TimeCreated", "14:30:00+02:00"}});
    // Two IPTC blocks with the same date and time are no conflict, even under a shift.
    QTest::newRow("IPTC blocks agree") << iptc << QStringList() << QStringList() << true << int(c::none)
                                       << QStringList();
    exif_tag_map two_dates = iptc;
    two_dates["IPTC2:DateCreated"] = "2018:01:01";
    // The blocks' dates differ; it is named by its first-block name.
    QTest::newRow("IPTC blocks differ") << two_dates << QStringList() << QStringList() << false
                                        << int(c::different_values) << QStringList{"IPTC:DateCreated"};
    // A date only in the second block is named as IPTC:DateCreated, with or without a shift.
    const exif_tag_map second_only = with(jpeg, {{"IPTC:Keywords", "harbour"}, {"IPTC2:DateCreated", "2019:05:01"}});
    QTest::newRow("date in the second block, shift")
        << second_only << QStringList() << QStringList() << true << int(c::some_iptc_blocks)
        << QStringList{"IPTC:DateCreated"};
    // Not written, it would keep its old time in a file reported fixed.
    QTest::newRow("date in the second block, no shift")
        << second_only << QStringList() << QStringList() << false << int(c::some_iptc_blocks)
        << QStringList{"IPTC:DateCreated"};
    // A JPEG's trailer block is a later one, also when no other block exists.
    QTest::newRow("time in a trailer block only")
        << with(jpeg, {{"IPTC2:TimeCreated", "14:30:00+02:00"}}) << QStringList() << QStringList() << false
        << int(c::some_iptc_blocks) << QStringList{"IPTC:TimeCreated"};
    // An empty date in the first block beside a dated second block counts as different values, not
    // as a missing copy.
    QTest::newRow("empty date, dated second block")
        << with(jpeg, {{"IPTC:DateCreated", ""}, {"IPTC2:DateCreated", "2019:05:01"}}) << QStringList()
        << QStringList() << false << int(c::different_values) << QStringList{"IPTC:DateCreated"};
    // A third block without dates leaves both IPTC tags short of a copy.
    QTest::newRow("third block lacks the date")
        << with(iptc, {{"IPTC3:Keywords", "harbour"}}) << QStringList() << QStringList() << false
        << int(c::some_iptc_blocks) << QStringList{"IPTC:DateCreated", "IPTC:TimeCreated"};
    // With no IPTC date in any block, the shift adds them fresh and nothing conflicts.
    QTest::newRow("neither block has one, shift")
        << with(jpeg, {{"IPTC:Keywords", "a"}, {"IPTC2:Keywords", "b"}}) << QStringList() << QStringList() << true
        << int(c::none) << QStringList();
}

void tst_fix_tags::conflicting_copies()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QStringList, copies);
    QFETCH(QStringList, differing);
    QFETCH(bool, alter);
    QFETCH(int, what);
    QFETCH(QStringList, named);

    qv::exif_repeats repeats;
    for (const QString& entry : copies)
        repeats.copies.insert(entry.section(' ', 0, 0), entry.section(' ', 1).toInt());
    repeats.differing = differing;
    const fix_tags::copy_conflict conflict = fix_tags::conflicting_copies(tags, record(), alter, repeats);
    QCOMPARE(int(conflict.what), what);
    QCOMPARE(conflict.tags, named);
}

// The resulting zone must lie from -12:00 to +14:00, both ends included; with a shift it is the
// file's IPTC zone, or nothing, plus the shift.
void tst_fix_tags::zone_exists_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("alter");
    QTest::addColumn<double>("shift");
    QTest::addColumn<bool>("exists");
    QTest::newRow("no zone, no shift") << "" << false << 0.0 << true;
    QTest::newRow("-12:00") << "" << true << -12.0 << true;
    QTest::newRow("+14:00") << "+10:00" << true << 4.0 << true;
    // A shift of 20 hours on its own is already past +14:00.
    QTest::newRow("half-typed 20") << "" << true << 20.0 << false;
    QTest::newRow("99") << "" << true << 99.0 << false;
    // One minute past +14:00 is out: +14:00 + 1/60 h = +14:01.
    QTest::newRow("+14:01") << "+14:00" << true << 1.0 / 60 << false;
    // A quarter hour below -12:00 is out too.
    QTest::newRow("-12:15") << "-12:00" << true << -0.25 << false;
    // The file's own zone is checked even when no shift is set.
    QTest::newRow("own zone out of range, no shift") << "+15:00" << false << 0.0 << false;
}

void tst_fix_tags::zone_exists()
{
    QFETCH(QString, zone);
    QFETCH(bool, alter);
    QFETCH(double, shift);
    QFETCH(bool, exists);
    // An empty zone column means the record has no IPTC zone at all.
    const record info = zone.isEmpty() ? record{} : record{{"iptc_timezone", zone}};
    QCOMPARE(fix_tags::zone_exists(info, alter, shift), exists);
}

void tst_fix_tags::not_taken_data()
{
    QTest::addColumn<exif_tag_map>("asked");
    QTest::addColumn<exif_tag_map>("read_back");
    QTest::addColumn<QStringList>("missed");
    // The local zone the file dates are printed in; empty keeps the test's.
    QTest::addColumn<QByteArray>("zone");

    // How ExifTool prints what it was given.
    QTest::newRow("as printed")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:05:02 16:30:00"},
                        {"XMP-photoshop:DateCreated", "2019:05:02 16:30:00"},
                        {"IPTC:DateCreated", "2019:05:02 16:30:00+02:00"},
                        {"IPTC:TimeCreated", "2019:05:02 16:30:00+02:00"},
                        {"System:FileModifyDate", "2019:05:02 16:30:00+02:00"}}
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:05:02 16:30:00"},
                        {"XMP-photoshop:DateCreated", "2019:05:02 16:30:00"},
                        {"IPTC:DateCreated", "2019:05:02"},
                        {"IPTC:TimeCreated", "16:30:00+02:00"},
                        {"System:FileModifyDate", "2019:05:02 14:30:00+00:00"}}
        << QStringList() << QByteArray();
    // A zone-less IPTC time takes whatever zone ExifTool adds on reading.
    QTest::newRow("zone-less IPTC time gets ExifTool's zone")
        << exif_tag_map{{"IPTC:TimeCreated", "2019:05:02 16:30:00"}}
        << exif_tag_map{{"IPTC:TimeCreated", "16:30:00+01:00"}} << QStringList() << QByteArray();
    // A tag asked as empty was meant to be deleted, so its absence counts as taken.
    QTest::newRow("deleted tag is gone") << exif_tag_map{{"IPTC:DateCreated", ""}} << exif_tag_map{}
                                         << QStringList() << QByteArray();
    // A read-back one second earlier than asked is accepted: an odd second written comes back as
    // the even one before it.
    QTest::newRow("memory card keeps even seconds")
        << exif_tag_map{{"System:FileModifyDate", "2019:05:02 16:30:01+00:00"}}
        << exif_tag_map{{"System:FileModifyDate", "2019:05:02 16:30:00+00:00"}} << QStringList() << QByteArray();

    // The placeholder asked for differs from what came back, so the tag is named as missed.
    QTest::newRow("refused placeholder")
        << exif_tag_map{{"ExifIFD:CreateDate", ":  :     :  :"}, {"IFD0:ModifyDate", "2019:05:01 14:30:00"}}
        << exif_tag_map{{"ExifIFD:CreateDate", "2019:05:02 16:30:00"}, {"IFD0:ModifyDate", "2019:05:01 14:30:00"}}
        << QStringList{"ExifIFD:CreateDate"} << QByteArray();
    // Only the tag missing from the read-back is named; the XMP date that came back is taken.
    QTest::newRow("no place for the tag")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:05:02 16:30:00"},
                        {"XMP-photoshop:DateCreated", "2019:05:02 16:30:00"}}
        << exif_tag_map{{"XMP-photoshop:DateCreated", "2019:05:02 16:30:00"}}
        << QStringList{"ExifIFD:DateTimeOriginal"} << QByteArray();
    // An IPTC time with a +100:00 zone that is not read back is missed.
    QTest::newRow("IPTC time dropped")
        << exif_tag_map{{"IPTC:TimeCreated", "2019:05:02 16:30:00+100:00"}} << exif_tag_map{}
        << QStringList{"IPTC:TimeCreated"} << QByteArray();
    // The same clock time with another zone is a different instant, so the IPTC time is missed.
    QTest::newRow("IPTC zone differs")
        << exif_tag_map{{"IPTC:TimeCreated", "2019:05:02 16:30:00+02:00"}}
        << exif_tag_map{{"IPTC:TimeCreated", "16:30:00+01:00"}} << QStringList{"IPTC:TimeCreated"} << QByteArray();
    QTest::newRow("old value still there")
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:05:02 16:30:00"}}
        << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2019:05:01 14:30:00"}}
        << QStringList{"ExifIFD:DateTimeOriginal"} << QByteArray();
    // 16:30+02:00 and 16:30+01:00 lie an hour apart.
    QTest::newRow("file date off by an hour")
        << exif_tag_map{{"System:FileModifyDate", "2019:05:02 16:30:00+02:00"}}
        << exif_tag_map{{"System:FileModifyDate", "2019:05:02 16:30:00+01:00"}}
        << QStringList{"System:FileModifyDate"} << QByteArray();
    QTest::newRow("deleted tag still there") << exif_tag_map{{"IPTC:DateCreated", ""}}
                                             << exif_tag_map{{"IPTC:DateCreated", "2019:05:02"}}
                                             << QStringList{"IPTC:DateCreated"} << QByteArray();
    // With nothing read back the CreateDate is missed, but the empty IPTC date counts as deleted.
    QTest::newRow("nothing read back")
        << exif_tag_map{{"ExifIFD:CreateDate", "2019:05:02 16:30:00"}, {"IPTC:DateCreated", ""}} << exif_tag_map{}
        << QStringList{"ExifIFD:CreateDate"} << QByteArray();

    // Undo writes and reads back in the as-given form; the names it reports
    // are the plain tag names.
    const QString blank = QStringLiteral("    :  :     :  :");
    // In the "#" form values are compared as given: the blank placeholder and the ISO text must
    // come back unchanged, while the file date 14:30+02:00 still matches 12:30+00:00, the same
    // instant.
    QTest::newRow("as given")
        << exif_tag_map{{"ExifIFD:CreateDate#", blank}, {"IFD0:ModifyDate#", "2019-05-01T14:30:00Z"},
                        {"IPTC:DateCreated#", ""}, {"System:FileModifyDate#", "2019:05:01 14:30:00+02:00"}}
        << exif_tag_map{{"ExifIFD:CreateDate#", blank}, {"IFD0:ModifyDate#", "2019-05-01T14:30:00Z"},
                        {"System:FileModifyDate#", "2019:05:01 12:30:00+00:00"}}
        << QStringList() << QByteArray();
    // A trimmed placeholder does not match, and a read-back under the plain name does not count
    // for the "#" key; the names reported drop the "#".
    QTest::newRow("as given, not taken")
        << exif_tag_map{{"ExifIFD:CreateDate#", blank}, {"IFD0:ModifyDate#", "2019-05-01T14:30:00Z"}}
        << exif_tag_map{{"ExifIFD:CreateDate#", blank.trimmed()}, {"IFD0:ModifyDate", "2019-05-01T14:30:00Z"}}
        << QStringList{"ExifIFD:CreateDate", "IFD0:ModifyDate"} << QByteArray();

    // A file date without a zone is local time to ExifTool. In a
    // daylight-saving gap it takes the offset of before (02:30 becomes
    // 03:30+02:00); in a repeated hour either; an old offset with seconds
    // (-00:44:30) is printed cut to minutes.
    const exif_tag_map gap{{"System:FileModifyDate", "2019:03:31 02:30:00"}};
    // In Berlin 02:30 on that day is in the gap; 03:30+02:00 is the expected reading.
    QTest::newRow("gap") << gap << exif_tag_map{{"System:FileModifyDate", "2019:03:31 03:30:00+02:00"}}
                         << QStringList() << QByteArray("Europe/Berlin");
    // An hour later than that reading is missed.
    QTest::newRow("gap, an hour off") << gap << exif_tag_map{{"System:FileModifyDate", "2019:03:31 04:30:00+02:00"}}
                                      << QStringList{"System:FileModifyDate"} << QByteArray("Europe/Berlin");
    const exif_tag_map repeated{{"System:FileModifyDate", "2019:10:27 01:30:00"}};
    // In Dublin's repeated hour both the first (+01:00) and the second (+00:00) reading of 01:30
    // count.
    QTest::newRow("repeated hour, first") << repeated
                                          << exif_tag_map{{"System:FileModifyDate", "2019:10:27 01:30:00+01:00"}}
                                          << QStringList() << QByteArray("Europe/Dublin");
    QTest::newRow("repeated hour, second") << repeated
                                           << exif_tag_map{{"System:FileModifyDate", "2019:10:27 01:30:00+00:00"}}
                                           << QStringList() << QByteArray("Europe/Dublin");
    // A different clock time in the repeated hour is missed.
    QTest::newRow("repeated hour, other clock") << repeated
                                                << exif_tag_map{{"System:FileModifyDate", "2019:10:27 02:30:00+00:00"}}
                                                << QStringList{"System:FileModifyDate"} << QByteArray("Europe/Dublin");
    // Asked 12:00 local, read back with the offset cut to -00:44: taken.
    QTest::newRow("offset with seconds")
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 12:00:00"}}
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 12:00:00-00:44"}} << QStringList()
        << QByteArray("Africa/Monrovia");
    // 12:00+01:00 is 11:00 UTC, and 10:15:30 at the true -00:44:30 is also 11:00:00 UTC, so it is
    // taken despite the printed -00:44.
    QTest::newRow("offset with seconds, zone asked")
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 12:00:00+01:00"}}
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 10:15:30-00:44"}} << QStringList()
        << QByteArray("Africa/Monrovia");
    // The printed offset is a minute either side of -00:44:30, by the
    // second of the clock.
    QTest::newRow("offset with seconds, printed a minute further")
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 23:59:31"}}
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 23:59:31-00:45"}} << QStringList()
        << QByteArray("Africa/Monrovia");
    // Asked 00:44:01 UTC; 23:59:01 at -00:44:30 is 00:43:31 UTC, 30 seconds off, so it is missed.
    QTest::newRow("offset with seconds, 30 seconds off")
        << exif_tag_map{{"System:FileModifyDate", "1965:06:02 00:44:01+00:00"}}
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 23:59:01-00:45"}} << QStringList{"System:FileModifyDate"}
        << QByteArray("Africa/Monrovia");
    // A whole minute later on the clock is missed, whatever the offset is printed as.
    QTest::newRow("offset with seconds, a minute off")
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 12:00:00"}}
        << exif_tag_map{{"System:FileModifyDate", "1965:06:01 12:01:00-00:44"}} << QStringList{"System:FileModifyDate"}
        << QByteArray("Africa/Monrovia");
}

void tst_fix_tags::not_taken()
{
    QFETCH(exif_tag_map, asked);
    QFETCH(exif_tag_map, read_back);
    QFETCH(QStringList, missed);
    QFETCH(QByteArray, zone);
    const local_zone here(zone);
    QCOMPARE(fix_tags::not_taken(asked, read_back), missed);
}

// Storable times run from year 1 to year 9999 inclusive; a second outside either end, or an
// invalid time, is not storable.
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

// The limit is a UTC time printed as 1972:01:01 00:00:00; a time one second earlier is below it,
// the limit itself is not.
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
