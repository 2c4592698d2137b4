// Derived date fields and IPTC zone of the tag cache, and the UTC offset text.

#include "exif_cache.h"
#include "table_data_model.h"
#include "utc_offset.h"

#include <QtTest>

namespace {

// Default for missing keys, so a test can tell a key that was never written from one written with
// an empty value.
const QString absent = QStringLiteral("<absent>");

// Reads the six derived recording fields in fixed order, from year to second, and puts `absent`
// where a key was not stored.
QStringList six_fields(const QMap<QString, QString>& record)
{
    QStringList out;
    for (const char* key : {"rec_year", "rec_month", "rec_day", "rec_hour", "rec_minute", "rec_second"})
        out << record.value(QString::fromLatin1(key), absent);
    return out;
}

} // namespace

class tst_model_fields : public QObject
{
    Q_OBJECT

private slots:
    // Empties the shared cache after each test function and data row, since most tests here write
    // under the same path.
    void cleanup();

    void recording_fields_data();
    void recording_fields();
    void empty_text_stores_nothing();

    void iptc_info_data();
    void iptc_info();

    void instance_is_one_object();
    void stored_tags_share_repeated_texts();
    void texts_of_an_emptied_cache_are_not_kept();

    void zone_text_data();
    void zone_text();
};

void tst_model_fields::cleanup()
{
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_model_fields::recording_fields_data()
{
    QTest::addColumn<QString>("text");
    // fields are the six texts that store_recording_datetime must store, with `absent` for any key
    // it must leave out.
    QTest::addColumn<QStringList>("fields");
    // What the model reads back from them, as "yyyy-MM-dd HH:mm:ss"; empty
    // for an invalid recording time.
    QTest::addColumn<QString>("time");

    const QString a = absent;
    // The rows expect the text to be trimmed and then cut at single blanks into a date piece and a
    // time piece, each split on ':' with only its first three parts kept.
    QTest::newRow("plain") << "2021:06:01 14:30:05"
                           << QStringList{"2021", "06", "01", "14", "30", "05"} << "2021-06-01 14:30:05";
    // A zone after the seconds, with either sign, is cut from the seconds field and leaves the
    // clock time as written.
    QTest::newRow("zone +") << "2021:06:01 14:30:05+02:00"
                            << QStringList{"2021", "06", "01", "14", "30", "05"} << "2021-06-01 14:30:05";
    QTest::newRow("zone -") << "2021:06:01 14:30:05-05:00"
                            << QStringList{"2021", "06", "01", "14", "30", "05"} << "2021-06-01 14:30:05";
    // The seconds field keeps its fraction. As text, "05.50" is no whole number, and the expected
    // time has zero seconds.
    QTest::newRow("fractional seconds") << "2021:06:01 14:30:05.50"
                                        << QStringList{"2021", "06", "01", "14", "30", "05.50"}
                                        << "2021-06-01 14:30:00";
    QTest::newRow("fraction and zone") << "2021:06:01 14:30:05.50+02:00"
                                       << QStringList{"2021", "06", "01", "14", "30", "05.50"}
                                       << "2021-06-01 14:30:00";
    // Unlike a signed zone, a trailing Z stays in the seconds field.
    QTest::newRow("Z suffix") << "2021:06:01 14:30:00Z"
                              << QStringList{"2021", "06", "01", "14", "30", "00Z"} << "2021-06-01 14:30:00";
    // With only a date piece, the three time fields stay absent and the time reads as midnight.
    QTest::newRow("date only") << "2021:06:01" << QStringList{"2021", "06", "01", a, a, a}
                               << "2021-06-01 00:00:00";
    // The second blank makes the time piece empty: hour is stored as an empty text, minute and
    // second not at all, and the time reads as midnight.
    QTest::newRow("two blanks") << "2021:06:01  14:30:05" << QStringList{"2021", "06", "01", "", a, a}
                                << "2021-06-01 00:00:00";
    // Some programs pad the date; the time is read all the same.
    QTest::newRow("leading space") << " 2021:06:01 14:30:05" << QStringList{"2021", "06", "01", "14", "30", "05"}
                                   << "2021-06-01 14:30:05";
    // Blanks at both ends are trimmed before the split, so they leave no empty pieces.
    QTest::newRow("padded both ends") << "  2021:06:01 14:30:05 " << QStringList{"2021", "06", "01", "14", "30", "05"}
                                      << "2021-06-01 14:30:05";
    // Two date parts give no valid date, so the whole recording time is invalid.
    QTest::newRow("no day") << "2021:06" << QStringList{"2021", "06", a, a, a, a} << "";
    QTest::newRow("no seconds") << "2021:06:01 14:30" << QStringList{"2021", "06", "01", "14", "30", a}
                                << "2021-06-01 14:30:00";
    // A third blank-separated piece is dropped.
    QTest::newRow("third piece ignored") << "2021:06:01 14:30:05 DST"
                                         << QStringList{"2021", "06", "01", "14", "30", "05"}
                                         << "2021-06-01 14:30:05";
    // A fourth colon-separated part in either piece is dropped.
    QTest::newRow("extra fields ignored") << "2021:06:01:07 14:30:05:99"
                                          << QStringList{"2021", "06", "01", "14", "30", "05"}
                                          << "2021-06-01 14:30:05";
    // All fields are stored as written, but no valid date can be made from them.
    QTest::newRow("all zero") << "0000:00:00 00:00:00" << QStringList{"0000", "00", "00", "00", "00", "00"}
                              << "";
    // February 30 is stored as written, but it yields an invalid recording time.
    QTest::newRow("impossible day") << "2021:02:30 10:00:00" << QStringList{"2021", "02", "30", "10", "00", "00"}
                                    << "";
    // Hour 24 is no valid time of day. The date stays, and the time reads as midnight at the start
    // of that same day.
    QTest::newRow("hour out of range") << "2021:06:01 24:00:00"
                                       << QStringList{"2021", "06", "01", "24", "00", "00"} << "2021-06-01 00:00:00";
    // Dates before the epoch are kept; nothing is clamped at 1970.
    QTest::newRow("before 1970") << "1969:12:31 23:59:59" << QStringList{"1969", "12", "31", "23", "59", "59"}
                                 << "1969-12-31 23:59:59";
}

void tst_model_fields::recording_fields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QFETCH(QString, time);

    const QString path = QStringLiteral("/photos/a.jpg");
    const auto cache = exif_cache::instance();
    // The fields are derived and stored from the text alone; no file or tag map is involved.
    cache->store_recording_datetime(path, text);
    QCOMPARE(six_fields(cache->info.value(path)), fields);

    // A new model with no rows still answers, because the recording time is built from the cache
    // record and not from the table's rows.
    const table_data_model model;
    const QDateTime recorded = model.recording_datetime(path);
    // An empty expected text stands for an invalid time, and an invalid QDateTime also formats to
    // an empty string.
    QCOMPARE(recorded.isValid(), !time.isEmpty());
    QCOMPARE(recorded.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), time);
}

void tst_model_fields::empty_text_stores_nothing()
{
    exif_cache::instance()->store_recording_datetime(QStringLiteral("/photos/a.jpg"), QString());
    // Not even an empty record is made for the path.
    QVERIFY(exif_cache::instance()->info.isEmpty());
    QVERIFY(!table_data_model().recording_datetime(QStringLiteral("/photos/a.jpg")).isValid());
}

void tst_model_fields::iptc_info_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    // has_date and has_time are the texts "true" or "false", telling whether an IPTC:DateCreated
    // or IPTC:TimeCreated key exists, whatever its value.
    QTest::addColumn<QString>("has_date");
    QTest::addColumn<QString>("has_time");
    QTest::addColumn<QString>("zone");

    const QString date = QStringLiteral("IPTC:DateCreated");
    const QString time = QStringLiteral("IPTC:TimeCreated");
    // The zone key is stored even when there is no IPTC time, with an empty text.
    QTest::newRow("none") << exif_tag_map{{"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"}} << "false"
                          << "false" << "";
    QTest::newRow("time with + zone") << exif_tag_map{{date, "2021:06:01"}, {time, "14:30:00+05:45"}} << "true"
                                      << "true" << "+05:45";
    QTest::newRow("time with - zone") << exif_tag_map{{time, "14:30:00-04:00"}} << "false" << "true" << "-04:00";
    QTest::newRow("time without zone") << exif_tag_map{{time, "14:30:00"}} << "false" << "true" << "";
    // An empty time value still counts as present, but it gives no zone.
    QTest::newRow("empty time") << exif_tag_map{{time, ""}} << "false" << "true" << "";
    QTest::newRow("date only") << exif_tag_map{{date, "2021:06:01"}} << "true" << "false" << "";
    // An empty date value still counts as present.
    QTest::newRow("empty date") << exif_tag_map{{date, ""}} << "true" << "false" << "";
    // The zone starts at the last '+', or failing that at the last '-'.
    QTest::newRow("both signs") << exif_tag_map{{time, "14:30:00-02:00+01:00"}} << "false" << "true"
                                << "+01:00";
    // There is no '+', so the last '-' starts the zone; the dashes inside the date come before it
    // and are passed over.
    QTest::newRow("date and time in one") << exif_tag_map{{time, "2021-06-01 14:30:00-03:30"}} << "false"
                                          << "true" << "-03:30";
    // Only keys in exactly the IPTC group count; a different group with the same tag name is
    // ignored.
    QTest::newRow("other groups ignored") << exif_tag_map{{"XMP-photoshop:DateCreated", "2021:06:01"},
                                                          {"IPTC2:TimeCreated", "14:30:00+01:00"}}
                                          << "false" << "false" << "";
}

void tst_model_fields::iptc_info()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, has_date);
    QFETCH(QString, has_time);
    QFETCH(QString, zone);

    const QString path = QStringLiteral("/photos/a.jpg");
    const auto cache = exif_cache::instance();
    // A stale zone from an earlier derivation must not survive.
    cache->info[path][QStringLiteral("iptc_timezone")] = QStringLiteral("+09:00");
    // The flags and the zone are derived from the tag map alone and overwrite what the record
    // held.
    cache->store_iptc_info(path, tags);

    const auto record = cache->info.value(path);
    QCOMPARE(record.value("has_iptc_date", absent), has_date);
    QCOMPARE(record.value("has_iptc_time", absent), has_time);
    QCOMPARE(record.value("iptc_timezone", absent), zone);
}

void tst_model_fields::instance_is_one_object()
{
    // Both calls must hand out the same object, compared by its raw pointer.
    const auto first = exif_cache::instance();
    const auto second = exif_cache::instance();
    QVERIFY(first);
    QCOMPARE(first.get(), second.get());
    // A write through one handle is seen through the other, which every cleanup relies on when it
    // clears the cache.
    first->info[QStringLiteral("/x")][QStringLiteral("has_data")] = QStringLiteral("true");
    QVERIFY(second->info.contains(QStringLiteral("/x")));
}

void tst_model_fields::stored_tags_share_repeated_texts()
{
    const auto cache = exif_cache::instance();
    // Each map is built from texts of its own, as two separate reads give them.
    const auto read = [](const QString& date) {
        exif_tag_map tags;
        // fromUtf8 makes a new buffer on each call, so any sharing seen below comes from
        // store_tags and not from string literals.
        tags.insert(QString::fromUtf8("IFD0:Make"), QString::fromUtf8("Canon"));
        tags.insert(QString::fromUtf8("ExifIFD:DateTimeOriginal"), date);
        return tags;
    };
    const exif_tag_map first = read(QStringLiteral("2021:06:01 14:30:05"));
    const exif_tag_map second = read(QStringLiteral("2021:06:01 14:30:06"));
    cache->store_tags(QStringLiteral("/a.jpg"), first);
    cache->store_tags(QStringLiteral("/b.jpg"), second);

    QCOMPARE(cache->tags.value("/a.jpg"), first);
    QCOMPARE(cache->tags.value("/b.jpg"), second);

    const exif_tag_map& a = cache->tags["/a.jpg"];
    const exif_tag_map& b = cache->tags["/b.jpg"];
    // The map is ordered, so its first key is ExifIFD:DateTimeOriginal in both. Equal data
    // pointers mean that one buffer is kept for equal texts across paths.
    QCOMPARE(a.firstKey().constData(), b.firstKey().constData());
    QCOMPARE(a.value("IFD0:Make").constData(), b.value("IFD0:Make").constData());
    // Texts that differ stay separate values.
    QVERIFY(a.value("ExifIFD:DateTimeOriginal") != b.value("ExifIFD:DateTimeOriginal"));

    // Storing a path again replaces its map.
    cache->store_tags(QStringLiteral("/a.jpg"), exif_tag_map{{"IFD0:Model", "X"}});
    // Only the new map is left, so IFD0:Make is gone from that path.
    QCOMPARE(cache->tags.value("/a.jpg"), (exif_tag_map{{"IFD0:Model", "X"}}));
}

void tst_model_fields::texts_of_an_emptied_cache_are_not_kept()
{
    const auto cache = exif_cache::instance();
    // The text is built at run time and used nowhere else, so only this variable and the cache can
    // share its buffer.
    QString value = QString::fromUtf8("unique-value");
    cache->store_tags(QStringLiteral("/a.jpg"), exif_tag_map{{"IFD0:Make", value}});
    cache->info.clear();
    cache->tags.clear();
    // After the clear and one more store, the cache must hold no reference to the old text any
    // more. isDetached is true only when no other QString shares the buffer.
    cache->store_tags(QStringLiteral("/b.jpg"), exif_tag_map{{"IFD0:Model", "X"}});
    // Only our own copy is left once the cache has let go of the old text.
    QVERIFY(value.isDetached());
}

void tst_model_fields::zone_text_data()
{
    QTest::addColumn<QString>("zone");
    QTest::addColumn<double>("shift");
    // zone is the stored IPTC zone text, shift is a number of hours that may be fractional or
    // negative, and text is the resulting offset.
    QTest::addColumn<QString>("text");

    // No zone counts as +00:00. The shift is turned into minutes: 5.5 hours are 330 minutes, shown
    // as +05:30.
    QTest::newRow("none, 5.5") << "" << 5.5 << "+05:30";
    QTest::newRow("none, -0.25") << "" << -0.25 << "-00:15";
    QTest::newRow("+02:00, 1.5") << "+02:00" << 1.5 << "+03:30";
    QTest::newRow("-05:00, 2") << "-05:00" << 2.0 << "-03:00";
    // Hours with two decimals are rarely exact binary fractions: the minute
    // is rounded, not truncated away.
    QTest::newRow("none, 5.1") << "" << 5.1 << "+05:06";
    // 330 minutes plus 6 are 336, shown as +05:36.
    QTest::newRow("+05:30, 0.1") << "+05:30" << 0.1 << "+05:36";
    QTest::newRow("none, 0.1") << "" << 0.1 << "+00:06";
    QTest::newRow("none, -5.1") << "" << -5.1 << "-05:06";
    QTest::newRow("+01:10, 0") << "+01:10" << 0.0 << "+01:10";
    QTest::newRow("+05:45, 0") << "+05:45" << 0.0 << "+05:45";
    QTest::newRow("-09:30, 0") << "-09:30" << 0.0 << "-09:30";
    QTest::newRow("none, 0") << "" << 0.0 << "+00:00";
    // -300 minutes plus 300 are 0, and zero is written with a plus sign.
    QTest::newRow("cancelled") << "-05:00" << 5.0 << "+00:00";
    // 30 minutes minus 45 are -15. The sign belongs to the whole offset, so the text is -00:15.
    QTest::newRow("crosses zero") << "+00:30" << -0.75 << "-00:15";
    // 0.33 hours are 19.8 minutes, rounded to 20.
    QTest::newRow("none, 0.33") << "" << 0.33 << "+00:20";
    // 12.99 hours are 779.4 minutes, rounded to 779, which is 12 hours and 59 minutes.
    QTest::newRow("none, 12.99") << "" << 12.99 << "+12:59";
    // The sum is not brought back into any zone range, and the hours grow past two digits when
    // needed.
    QTest::newRow("not wrapped") << "+14:00" << 14.0 << "+28:00";
    QTest::newRow("three digits") << "-12:00" << -100.0 << "-112:00";
    // An hour part that is not a number counts as zero, which leaves only the shift.
    QTest::newRow("no number") << "+x5:00" << 1.0 << "+01:00";
    // A zone without minutes counts as zero minutes.
    QTest::newRow("short zone") << "+05" << 0.0 << "+05:00";
}

void tst_model_fields::zone_text()
{
    QFETCH(QString, zone);
    QFETCH(double, shift);
    QFETCH(QString, text);

    // The free function and the model must give the same text on every row.
    QCOMPARE(utc_offset::shifted(zone, shift), text);

    // The model shows the same text in the new-time column.
    const QString path = QStringLiteral("/photos/a.jpg");
    exif_cache::instance()->info[path][QStringLiteral("iptc_timezone")] = zone;
    table_data_model model;
    // Only the last two arguments matter here: true asks for the zone to be shifted by `shift`
    // hours.
    model.datetime_offset_changed(0, 0, 0, 0, 0, 0, true, shift);
    QCOMPARE(model.timezone_text(path, true), text);
    // With false, the stored zone comes back unchanged, whatever the shift.
    QCOMPARE(model.timezone_text(path, false), zone);
    model.datetime_offset_changed(0, 0, 0, 0, 0, 0, false, shift);
    // Once the shift is turned off, even the new-time column shows the stored zone.
    QCOMPARE(model.timezone_text(path, true), zone);
}

QTEST_GUILESS_MAIN(tst_model_fields)
#include "test_model_fields.moc"
