// The photo table model: adding files, display and user-role data, new times
// for an offset, header data and sorting. Runs under UTC and Europe/Berlin:
// no result may depend on the machine's time zone.

#include "exif_cache.h"
#include "memory_model.h"

#include <QtTest>

namespace {

const QString iso = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// Day first, with a dash between date and time, so the display tests prove that the model uses the
// format it is given and not ISO.
const QString display_format = QStringLiteral("dd.MM.yyyy - HH:mm:ss");

// Tag map holding only an ExifIFD DateTimeOriginal, the group the model prefers for the recording
// time.
exif_tag_map exif_date(const QString& text)
{
    return {{QStringLiteral("ExifIFD:DateTimeOriginal"), text}};
}

// Collects one column's data for every row, in the order the model holds the rows now; the sort
// tests compare these lists.
QStringList column(const QAbstractItemModel& model, int col, int role = Qt::DisplayRole)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.data(model.index(row, col), role).toString();
    return out;
}

} // namespace

// Drives the table through memory_model, whose file_tags supply each path's tags to add_file and
// whose reads list the paths it was asked to read. The cache is the shared exif_cache instance, so
// cleanup must empty it between tests.
class tst_model_table : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void add_file_derives_fields_data();
    void add_file_derives_fields();
    void add_file_without_recording_time_takes_creation_time();
    void add_file_of_a_missing_file();
    void add_file_twice_reads_and_signals_nothing();
    void add_file_announces_row();
    void add_files_sorts();

    void display_and_user_role();
    void display_without_format();
    void zone_in_columns();
    void data_outside_the_table();
    void counts_ignore_parent();

    void new_time_data();
    void new_time();
    void slots_emit_layout_signals();

    void header_data_data();
    void header_data();

    void clear_keeps_cache_and_settings();

    void sort_unsortable_column_emits_override_data();
    void sort_unsortable_column_emits_override();
    void sort_by_file_name_data();
    void sort_by_file_name();
    void sort_by_recording_time_data();
    void sort_by_recording_time();
    void sort_empty_and_single();
    void resort_after_load();

private:
    QTemporaryDir dir;
};

void tst_model_table::initTestCase()
{
    // QSignalSpy can record only arguments of registered types: layoutChanged carries a list of
    // persistent indexes and a hint, and sort_order_override carries a sort order.
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
    qRegisterMetaType<Qt::SortOrder>();
}

void tst_model_table::init()
{
    // Checked before each test function, since some tests write real files into dir.
    QVERIFY(dir.isValid());
}

void tst_model_table::cleanup()
{
    // Each test starts from an empty shared cache; tests reuse the same paths.
    exif_cache::instance()->info.clear();
    exif_cache::instance()->tags.clear();
}

void tst_model_table::add_file_derives_fields_data()
{
    QTest::addColumn<exif_tag_map>("tags");
    QTest::addColumn<QString>("time");
    QTest::addColumn<bool>("in_ifd0");
    // in_ifd0 tells whether the DateTimeOriginalInIFD0 marker must be set; zone is the expected
    // iptc_timezone text.
    QTest::addColumn<QString>("zone");

    const QString exif = QStringLiteral("ExifIFD:DateTimeOriginal");
    const QString ifd0 = QStringLiteral("IFD0:DateTimeOriginal");
    QTest::newRow("ExifIFD") << exif_tag_map{{exif, "2021:06:01 14:30:05"}} << "2021-06-01 14:30:05" << false
                             << "";
    // When both groups have a date, ExifIFD decides and the file is not marked.
    QTest::newRow("ExifIFD wins over IFD0")
        << exif_tag_map{{exif, "2021:06:01 14:30:05"}, {ifd0, "2019:01:01 00:00:00"}} << "2021-06-01 14:30:05"
        << false << "";
    // The date comes only from IFD0, and the file is marked as such.
    QTest::newRow("IFD0 only") << exif_tag_map{{ifd0, "2019:01:02 03:04:05"}} << "2019-01-02 03:04:05" << true
                               << "";
    QTest::newRow("IPTC zone") << exif_tag_map{{exif, "2021:06:01 14:30:05"},
                                               {"IPTC:TimeCreated", "14:30:05+05:45"}}
                               << "2021-06-01 14:30:05" << false << "+05:45";
}

void tst_model_table::add_file_derives_fields()
{
    QFETCH(exif_tag_map, tags);
    QFETCH(QString, time);
    QFETCH(bool, in_ifd0);
    QFETCH(QString, zone);

    const QString path = QStringLiteral("/photos/a.jpg");
    memory_model model;
    // add_file takes the tags for this path from file_tags.
    model.file_tags[path] = tags;
    model.add_file(path, true);

    const auto cache = exif_cache::instance();
    // The tag map is stored exactly as given.
    QCOMPARE(cache->tags.value(path), tags);
    const auto record = cache->info.value(path);
    QCOMPARE(record.contains("DateTimeOriginalInIFD0"), in_ifd0);
    // The marker, when present, holds the text "true".
    if (in_ifd0)
        QCOMPARE(record.value("DateTimeOriginalInIFD0"), QStringLiteral("true"));
    QCOMPARE(record.value("has_data"), QStringLiteral("true"));
    // Without an IPTC time, the zone is an empty text, not a missing key.
    QCOMPARE(record.value("iptc_timezone"), zone);
    // has_iptc_date is written for every file, whether or not the tags hold an IPTC date.
    QVERIFY(record.contains("has_iptc_date"));
    QCOMPARE(model.recording_datetime(path).toString(iso), time);
}

void tst_model_table::add_file_without_recording_time_takes_creation_time()
{
    // An empty ExifIFD value is taken as it is (no IFD0 fallback, no marker),
    // and an empty text means: use the file's creation time. An IFD0 key
    // still marks the file, whatever its value, so the fix writes IFD0.
    struct
    {
        const char* name;
        exif_tag_map tags;
        // in_ifd0 is whether the DateTimeOriginalInIFD0 marker is expected for that case.
        bool in_ifd0;
    } const cases[] = {
        {"empty ExifIFD",
         {{"ExifIFD:DateTimeOriginal", ""}, {"IFD0:DateTimeOriginal", "2019:01:02 03:04:05"}},
         false},
        {"no date", {{"IFD0:Make", "Canon"}}, false},
        {"failed read", {}, false},
        {"empty IFD0", {{"IFD0:DateTimeOriginal", ""}}, true},
    };

    memory_model model;
    const QDateTime modified(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::LocalTime);
    for (const auto& c : cases) {
        // File names come from the case names, blanks included, giving one file per case in dir.
        const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        // The modification time must be set while the file is still open. It is what the model
        // falls back on where the file system keeps no birth time.
        QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();
        // Read only after the write, since the file exists only from now on.
        const QDateTime birth = QFileInfo(path).birthTime();

        // "failed read" gives an empty map, as a read that returned no tags at all.
        model.file_tags[path] = c.tags;
        model.add_file(path, true);

        const auto record = exif_cache::instance()->info.value(path);
        const QDateTime recorded = model.recording_datetime(path);
        QVERIFY2(recorded.isValid(), c.name);
        // Where the file system keeps no birth time, the last modification
        // stands in; the inode change time would move with every write.
        const QDateTime expected = birth.isValid() ? birth : modified;
        QCOMPARE(recorded.toString(iso), expected.toString(iso));
        // The year is stored unpadded, while month and second are two-digit texts.
        QCOMPARE(record.value("rec_year"), QString::number(expected.date().year()));
        QCOMPARE(record.value("rec_month").size(), 2);
        QCOMPARE(record.value("rec_second").size(), 2);
        QVERIFY2(record.contains("DateTimeOriginalInIFD0") == c.in_ifd0, c.name);
        QCOMPARE(record.value("has_data"), QStringLiteral("true"));
        QCOMPARE(record.value("has_iptc_date"), QStringLiteral("false"));
        QCOMPARE(exif_cache::instance()->tags.value(path), c.tags);
    }
    // All four cases share one model, and each added exactly one row.
    QCOMPARE(model.rowCount(), int(std::size(cases)));
}

void tst_model_table::add_file_of_a_missing_file()
{
    const QString path = dir.filePath(QStringLiteral("gone.jpg"));
    memory_model model;
    // A format is set, so the "-" checked below comes from the missing file and not from a missing
    // format.
    model.datetime_format_changed(display_format);
    model.add_file(path, true);

    const auto record = exif_cache::instance()->info.value(path);
    // Even with nothing read, the six fields are filled with fixed texts that give no valid time.
    QCOMPARE(record.value("rec_year"), QStringLiteral("0"));
    QCOMPARE(record.value("rec_month"), QStringLiteral("00"));
    QCOMPARE(record.value("rec_day"), QStringLiteral("00"));
    QCOMPARE(record.value("rec_hour"), QStringLiteral("-1"));
    QCOMPARE(record.value("rec_minute"), QStringLiteral("-1"));
    QCOMPARE(record.value("rec_second"), QStringLiteral("-1"));
    QCOMPARE(record.value("has_data"), QStringLiteral("true"));
    // A tag map is kept for the path, although no file was there.
    QVERIFY(exif_cache::instance()->tags.contains(path));

    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(column(model, 0), QStringList{"gone.jpg"});
    // Both time columns show "-", and their UserRole values are invalid.
    QCOMPARE(column(model, 1), QStringList{"-"});
    QCOMPARE(column(model, 2), QStringList{"-"});
    QVERIFY(!model.data(model.index(0, 1), Qt::UserRole).toDateTime().isValid());
    QVERIFY(!model.data(model.index(0, 2), Qt::UserRole).toDateTime().isValid());
}

void tst_model_table::add_file_twice_reads_and_signals_nothing()
{
    const QString path = QStringLiteral("/photos/a.jpg");
    memory_model model;
    model.file_tags[path] = exif_date(QStringLiteral("2021:06:01 14:30:05"));
    model.add_file(path, true);
    // reads lists every path memory_model was asked to read, in order: one so far.
    QCOMPARE(model.reads, QStringList{path});

    // Whatever the file says now, the first load stands.
    model.file_tags[path] = exif_date(QStringLiteral("1999:01:01 00:00:00"));
    // The model never writes this key. If the second add_file rewrote the record, the key would be
    // gone.
    exif_cache::instance()->info[path][QStringLiteral("marker")] = QStringLiteral("kept");
    const auto before = exif_cache::instance()->info.value(path);

    QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Tried with both values of the second argument; neither may read the file or send any signal.
    model.add_file(path, true);
    model.add_file(path, false);

    QCOMPARE(model.reads, QStringList{path});
    QCOMPARE(model.rowCount(), 1);
    // Not one row, layout or reset signal may have been sent.
    QCOMPARE(inserting.count() + inserted.count() + layout.count() + reset.count(), 0);
    QCOMPARE(exif_cache::instance()->info.value(path), before);
    // The old date stands, though the tags now say 1999.
    QCOMPARE(model.recording_datetime(path).toString(iso), QStringLiteral("2021-06-01 14:30:05"));

    // Paths are compared as texts: another spelling is another row.
    model.add_file(QStringLiteral("/photos/A.jpg"), true);
    // The new spelling adds a row and is read once.
    QCOMPARE(model.rowCount(), 2);

    // Once the table is emptied, the path is new again and read afresh.
    model.clear();
    model.add_file(path, true);
    // A.jpg was read once for its own row, and path is read a second time after clear.
    QCOMPARE(model.reads, (QStringList{path, QStringLiteral("/photos/A.jpg"), path}));
    QCOMPARE(model.rowCount(), 1);
}

void tst_model_table::add_file_announces_row()
{
    memory_model model;
    model.add_file(QStringLiteral("/photos/a.jpg"), true);

    QSignalSpy inserting(&model, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.add_file(QStringLiteral("/photos/b.jpg"), true);
    QCOMPARE(inserting.count(), 1);
    QCOMPARE(inserted.count(), 1);
    // rowsInserted carries the parent, the first row and the last row: the second file lands at
    // row 1, alone.
    QCOMPARE(inserted.at(0).at(1).toInt(), 1);
    QCOMPARE(inserted.at(0).at(2).toInt(), 1);

    // With false the row is added without any insertion signal, but it is still counted and shown.
    model.add_file(QStringLiteral("/photos/c.jpg"), false);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(column(model, 0), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}

void tst_model_table::add_files_sorts()
{
    memory_model model;
    // Sorting the empty model stores column 0, descending, for later use.
    model.sort(0, Qt::DescendingOrder);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.add_files({QStringLiteral("/p/b.jpg"), QStringLiteral("/p/c.jpg"), QStringLiteral("/p/a.jpg")});
    // There is one insertion signal per file, and the final order follows the stored sort, not the
    // order the paths were given in.
    QCOMPARE(inserted.count(), 3);
    QCOMPARE(column(model, 0), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
}

void tst_model_table::display_and_user_role()
{
    const QString path = QStringLiteral("/photos/2021/a.jpg");
    memory_model model;
    model.file_tags[path] = exif_date(QStringLiteral("2021:06:01 14:30:05"));
    model.add_file(path, true);
    model.datetime_format_changed(display_format);
    // The offset is one year and two hours on, with the zone left alone.
    model.datetime_offset_changed(1, 0, 0, 2, 0, 0, false, 0.0);

    QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("a.jpg"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("01.06.2021 - 14:30:05"));
    // 14:30:05 on 2021-06-01 becomes 16:30:05 on 2022-06-01 in the new-time column.
    QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("01.06.2022 - 16:30:05"));

    QCOMPARE(model.data(model.index(0, 0), Qt::UserRole).toString(), path);
    const QDateTime recorded = model.data(model.index(0, 1), Qt::UserRole).toDateTime();
    const QDateTime shifted = model.data(model.index(0, 2), Qt::UserRole).toDateTime();
    QCOMPARE(recorded.toString(iso), QStringLiteral("2021-06-01 14:30:05"));
    QCOMPARE(shifted.toString(iso), QStringLiteral("2022-06-01 16:30:05"));
    QCOMPARE(recorded, model.recording_datetime(path));
    // The UserRole values are the same times that the model's own accessors give.
    QCOMPARE(shifted, model.new_datetime(path));

    // Every other role is empty in all three columns.
    for (int role : {int(Qt::EditRole), int(Qt::ToolTipRole), int(Qt::TextAlignmentRole), int(Qt::FontRole),
                     int(Qt::ForegroundRole), int(Qt::DecorationRole)}) {
        for (int col = 0; col < 3; ++col)
            QVERIFY(!model.data(model.index(0, col), role).isValid());
    }
    // Cells are enabled and selectable but not editable.
    QCOMPARE(model.flags(model.index(0, 1)), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren);
}

void tst_model_table::display_without_format()
{
    const QString path = QStringLiteral("/photos/a.jpg");
    memory_model model;
    model.file_tags[path] = {{"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"},
                             {"IPTC:TimeCreated", "14:30:05+02:00"}};
    model.add_file(path, true);
    // No format has been set yet, so both time columns show "-", even for a valid date with a
    // zone.
    QCOMPARE(column(model, 1), QStringList{"-"});
    QCOMPARE(column(model, 2), QStringList{"-"});
}

void tst_model_table::zone_in_columns()
{
    const QString zoned = QStringLiteral("/photos/zoned.jpg");
    const QString plain = QStringLiteral("/photos/plain.jpg");
    const QString broken = QStringLiteral("/photos/broken.jpg");
    memory_model model;
    model.file_tags[zoned] = {{"ExifIFD:DateTimeOriginal", "2021:06:01 14:30:05"},
                              {"IPTC:TimeCreated", "14:30:05+05:45"}};
    model.file_tags[plain] = exif_date(QStringLiteral("2021:06:01 14:30:05"));
    // February 30 makes no valid time, and its zone is then not shown either.
    model.file_tags[broken] = {{"ExifIFD:DateTimeOriginal", "2021:02:30 14:30:05"},
                               {"IPTC:TimeCreated", "14:30:05+05:45"}};
    for (const QString& path : {zoned, plain, broken})
        model.add_file(path, true);
    // The format is set after the files were added; only the display depends on it.
    model.datetime_format_changed(QStringLiteral("yyyy-MM-dd - HH:mm"));

    // No shift set: the new-time column shows the file's own zone.
    QCOMPARE(column(model, 1), (QStringList{"2021-06-01 - 14:30  UTC+05:45", "2021-06-01 - 14:30", "-"}));
    QCOMPARE(column(model, 2), (QStringList{"2021-06-01 - 14:30  UTC+05:45", "2021-06-01 - 14:30", "-"}));

    // A shift of 2 hours changes the zone text, never the clock time.
    model.datetime_offset_changed(0, 0, 0, 0, 0, 0, true, 2.0);
    // The recording column keeps the file's own zone, whatever the shift.
    QCOMPARE(column(model, 1), (QStringList{"2021-06-01 - 14:30  UTC+05:45", "2021-06-01 - 14:30", "-"}));
    // +05:45 shifted by 2 hours is +07:45. A file with no zone counts as +00:00, so it shows
    // +02:00.
    QCOMPARE(column(model, 2), (QStringList{"2021-06-01 - 14:30  UTC+07:45", "2021-06-01 - 14:30  UTC+02:00", "-"}));
    // The slot's last two arguments are kept in public fields.
    QCOMPARE(model.alter_timezone, true);
    QCOMPARE(model.timezone, 2.0);
}

void tst_model_table::data_outside_the_table()
{
    memory_model model;
    model.add_file(QStringLiteral("/photos/a.jpg"), true);
    // An invalid index yields nothing, in any role.
    QVERIFY(!model.data(QModelIndex()).isValid());
    QVERIFY(!model.data(QModelIndex(), Qt::UserRole).isValid());
    // Row 1 does not exist when there is one row, and column 3 does not exist when there are three
    // columns.
    QVERIFY(!model.index(1, 0).isValid());
    QVERIFY(!model.index(0, 3).isValid());

    // An index kept from before the table was emptied points at no row now.
    const QPersistentModelIndex old = model.index(0, 1);
    const QModelIndex stale = model.index(0, 1);
    model.clear();
    // The plain index still says row 0, but the model has no row there now.
    QVERIFY(!model.data(stale).isValid());
    QVERIFY(!model.data(stale, Qt::UserRole).isValid());
    // clear resets the model, and that invalidates every persistent index.
    QVERIFY(!old.isValid());
}

void tst_model_table::counts_ignore_parent()
{
    memory_model model;
    model.add_file(QStringLiteral("/photos/a.jpg"), true);
    model.add_file(QStringLiteral("/photos/b.jpg"), true);
    const QModelIndex parent = model.index(0, 0);
    QVERIFY(parent.isValid());
    // A valid parent does not change the counts: the table still answers with its two rows and
    // three columns.
    QCOMPARE(model.rowCount(parent), 2);
    QCOMPARE(model.columnCount(parent), 3);
    QCOMPARE(model.columnCount(), 3);
}

void tst_model_table::new_time_data()
{
    QTest::addColumn<QString>("recorded");
    // offset holds years, months, days, hours, minutes and seconds, in the order
    // datetime_offset_changed takes them.
    QTest::addColumn<QList<int>>("offset");
    QTest::addColumn<QString>("expected");

    using offset = QList<int>;
    QTest::newRow("no offset") << "2021:06:01 14:30:05" << offset{0, 0, 0, 0, 0, 0} << "2021-06-01 14:30:05";
    // Years first, then months: the year step lands on 28 February.
    QTest::newRow("leap day + 1y 1m") << "2020:02:29 10:00:00" << offset{1, 1, 0, 0, 0, 0}
                                      << "2021-03-28 10:00:00";
    // Adding a month to January 31 clamps to the last day of February.
    QTest::newRow("month end") << "2021:01:31 10:00:00" << offset{0, 1, 0, 0, 0, 0} << "2021-02-28 10:00:00";
    // One day back from 2021-01-01 00:00:00 gives 2020-12-31, and 61 seconds back from that gives
    // 2020-12-30 23:58:59.
    QTest::newRow("negative") << "2021:01:01 00:00:00" << offset{0, 0, -1, 0, -1, -1} << "2020-12-30 23:58:59";
    // 2021-06-01 plus 1 year, 2 months and 3 days is 2022-08-04, and 14:30:05 plus 4:05:06 is
    // 18:35:11.
    QTest::newRow("all units") << "2021:06:01 14:30:05" << offset{1, 2, 3, 4, 5, 6} << "2022-08-04 18:35:11";
    QTest::newRow("seconds carry") << "2021:12:31 23:59:59" << offset{0, 0, 0, 0, 0, 1} << "2022-01-01 00:00:00";
    // 600000 hours are 2.16e9 seconds, past the 32-bit range.
    QTest::newRow("hours past 32 bits") << "2000:01:01 00:00:00" << offset{0, 0, 0, 600000, 0, 0}
                                        << QDate(2000, 1, 1).addDays(25000).toString("yyyy-MM-dd") + " 00:00:00";
    // 600000 hours are exactly 25000 days; going back goes below the negative 32-bit limit.
    QTest::newRow("hours past 32 bits back") << "2000:01:01 00:00:00" << offset{0, 0, 0, -600000, 0, 0}
                                             << QDate(2000, 1, 1).addDays(-25000).toString("yyyy-MM-dd")
                                                    + " 00:00:00";
    // 36000000 minutes are 600000 hours, the same 25000 days, or 2.16e9 seconds.
    QTest::newRow("minutes past 32 bits") << "2000:01:01 00:00:00" << offset{0, 0, 0, 0, 36000000, 0}
                                          << QDate(2000, 1, 1).addDays(25000).toString("yyyy-MM-dd") + " 00:00:00";
    // One second back across a year boundary before 1972.
    QTest::newRow("before 1972") << "1972:01:01 00:00:00" << offset{0, 0, 0, 0, 0, -1} << "1971-12-31 23:59:59";
    // Days in which Berlin's clocks change: no hour is missing or doubled.
    QTest::newRow("spring gap, no offset") << "2021:03:28 02:30:00" << offset{0, 0, 0, 0, 0, 0}
                                           << "2021-03-28 02:30:00";
    // The expected results are plain clock arithmetic: 02:30 plus one hour is 03:30, though 02:30
    // does not exist on that Berlin day.
    QTest::newRow("spring gap + 1h") << "2021:03:28 02:30:00" << offset{0, 0, 0, 1, 0, 0} << "2021-03-28 03:30:00";
    // 01:30 plus 2 hours is 03:30, as if the day had no clock change.
    QTest::newRow("across spring + 2h") << "2021:03:28 01:30:00" << offset{0, 0, 0, 2, 0, 0}
                                        << "2021-03-28 03:30:00";
    QTest::newRow("into spring gap + 1h") << "2021:03:28 01:30:00" << offset{0, 0, 0, 1, 0, 0}
                                          << "2021-03-28 02:30:00";
    // A day step keeps the clock time, though that Berlin day has only 23 hours.
    QTest::newRow("across spring + 1 day") << "2021:03:27 12:00:00" << offset{0, 0, 1, 0, 0, 0}
                                           << "2021-03-28 12:00:00";
    // Stepping back a day into Berlin's missing hour still gives 02:30.
    QTest::newRow("into spring gap - 1 day") << "2021:03:29 02:30:00" << offset{0, 0, -1, 0, 0, 0}
                                             << "2021-03-28 02:30:00";
    QTest::newRow("fall repeat + 1h") << "2021:10:31 02:30:00" << offset{0, 0, 0, 1, 0, 0} << "2021-10-31 03:30:00";
    // 01:30 plus 2 hours is 03:30, as if the hour from 02:00 to 03:00 did not repeat.
    QTest::newRow("across fall + 2h") << "2021:10:31 01:30:00" << offset{0, 0, 0, 2, 0, 0} << "2021-10-31 03:30:00";
    QTest::newRow("across fall - 2h") << "2021:10:31 03:30:00" << offset{0, 0, 0, -2, 0, 0}
                                      << "2021-10-31 01:30:00";
    // An invalid recording time stays invalid after any offset.
    QTest::newRow("invalid stays invalid") << "2021:02:30 10:00:00" << offset{0, 0, 1, 0, 0, 0} << "";
}

void tst_model_table::new_time()
{
    QFETCH(QString, recorded);
    QFETCH(QList<int>, offset);
    QFETCH(QString, expected);

    const QString path = QStringLiteral("/photos/a.jpg");
    memory_model model;
    model.file_tags[path] = exif_date(recorded);
    model.add_file(path, true);
    model.datetime_format_changed(display_format);
    // The offset is applied with no zone change.
    model.datetime_offset_changed(offset[0], offset[1], offset[2], offset[3], offset[4], offset[5], false, 0.0);

    const QDateTime recording = model.recording_datetime(path);
    const QDateTime shifted = model.new_datetime(path);
    QCOMPARE(shifted.isValid(), !expected.isEmpty());
    QCOMPARE(shifted.toString(iso), expected);
    QCOMPARE(model.data(model.index(0, 2), Qt::UserRole).toDateTime().toString(iso), expected);
    if (!expected.isEmpty()) {
        // The recording time is shown as written, whatever the local zone.
        QCOMPARE(recording.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss")), recorded);
        QCOMPARE(model.data(model.index(0, 1)).toString(), recording.toString(display_format));
        // Both columns must match the times formatted with the current display format.
        QCOMPARE(model.data(model.index(0, 2)).toString(), shifted.toString(display_format));
    } else {
        // An invalid new time shows "-".
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("-"));
    }
}

void tst_model_table::slots_emit_layout_signals()
{
    memory_model model;
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.datetime_format_changed(display_format);
    model.datetime_offset_changed(0, 0, 0, 0, 0, 0, false, 0.0);
    // Each of the two slots announces and completes one layout change, even on an empty model.
    QCOMPARE(about.count(), 2);
    QCOMPARE(changed.count(), 2);
}

void tst_model_table::header_data_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("text 0") << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Photos"));
    QTest::newRow("text 1") << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Recording Time"));
    QTest::newRow("text 2") << 2 << int(Qt::DisplayRole) << QVariant(QStringLiteral("New Recording Time"));
    // Column 0 asks for a width of 300; the other columns leave the width to the view, with -1.
    // All three have height 30.
    QTest::newRow("size 0") << 0 << int(Qt::SizeHintRole) << QVariant(QSize(300, 30));
    QTest::newRow("size 1") << 1 << int(Qt::SizeHintRole) << QVariant(QSize(-1, 30));
    QTest::newRow("size 2") << 2 << int(Qt::SizeHintRole) << QVariant(QSize(-1, 30));
    // 0 is Qt::AscendingOrder.
    QTest::newRow("initial order") << 1 << int(Qt::InitialSortOrderRole) << QVariant(0);
    QTest::newRow("alignment") << 2 << int(Qt::TextAlignmentRole) << QVariant(0x81);
    // Roles that have no header data return an invalid QVariant, and so does a fourth section.
    QTest::newRow("tool tip") << 0 << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("beyond") << 3 << int(Qt::DisplayRole) << QVariant();
}

void tst_model_table::header_data()
{
    QFETCH(int, section);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    memory_model model;
    // The header font is the same for every horizontal section, and it is checked on each data
    // row, section 3 included.
    const QFont font = model.headerData(section, Qt::Horizontal, Qt::FontRole).value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("FreeSansBold"));
    QCOMPARE(font.weight(), 75);
    QCOMPARE(font.pointSize(), 11);
    // Row headers are the base class's: numbers from 1.
    QCOMPARE(model.headerData(section, Qt::Vertical, Qt::DisplayRole).toInt(), section + 1);
    // Vertical headers get no font of their own.
    QVERIFY(!model.headerData(section, Qt::Vertical, Qt::FontRole).isValid());

    const QVariant value = model.headerData(section, Qt::Horizontal, role);
    QCOMPARE(value.isValid(), expected.isValid());
    if (expected.isValid()) {
        // Int expectations are compared as numbers, so the model's variant type for those roles
        // need not be int.
        if (expected.type() == QVariant::Int)
            QCOMPARE(value.toInt(), expected.toInt());
        else
            QCOMPARE(value, expected);
    }
}

void tst_model_table::clear_keeps_cache_and_settings()
{
    const QString first = QStringLiteral("/photos/a.jpg");
    const QString second = QStringLiteral("/photos/b.jpg");
    memory_model model;
    model.file_tags[first] = exif_date(QStringLiteral("2021:06:01 14:30:05"));
    model.file_tags[second] = exif_date(QStringLiteral("2021:06:01 10:00:00"));
    model.add_file(first, true);
    model.datetime_format_changed(display_format);
    // The offset is one hour on, with the zone shifted by 1.0 hours.
    model.datetime_offset_changed(0, 0, 0, 1, 0, 0, true, 1.0);

    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.clear();
    // clear signals one model reset and empties the rows.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 0);
    // The cache entries stay; only the table's rows go.
    QVERIFY(exif_cache::instance()->info.contains(first));
    QVERIFY(exif_cache::instance()->tags.contains(first));

    model.add_file(second, true);
    // The file added after clear still gets the format and the offset: 10:00:00 plus one hour, and
    // no zone plus 1 hour gives UTC+01:00.
    QCOMPARE(column(model, 2), QStringList{"01.06.2021 - 11:00:00  UTC+01:00"});
}

void tst_model_table::sort_unsortable_column_emits_override_data()
{
    QTest::addColumn<int>("column");
    // Column 2, no column and a column past the end are all refused.
    QTest::newRow("new time") << 2;
    QTest::newRow("none") << -1;
    QTest::newRow("beyond") << 7;
}

void tst_model_table::sort_unsortable_column_emits_override()
{
    QFETCH(int, column);

    memory_model model;
    model.add_file(QStringLiteral("/p/b.jpg"), true);
    model.add_file(QStringLiteral("/p/a.jpg"), true);

    // sort_order_override carries the column and the order that the view should show instead of
    // the refused ones.
    QSignalSpy override_spy(&model, &table_data_model::sort_order_override);
    QSignalSpy layout(&model, &QAbstractItemModel::layoutChanged);

    model.sort(column, Qt::DescendingOrder);
    QCOMPARE(override_spy.count(), 1);
    // Nothing has been sorted yet, so the override gives back the starting values, -1 and
    // ascending, and the rows are not moved.
    QCOMPARE(override_spy.at(0).at(0).toInt(), -1);
    QCOMPARE(override_spy.at(0).at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
    QCOMPARE(layout.count(), 0);
    QCOMPARE(::column(model, 0), (QStringList{"b.jpg", "a.jpg"}));

    // A real sort is stored and moves the rows with one layout change.
    model.sort(0, Qt::DescendingOrder);
    QCOMPARE(override_spy.count(), 1);
    QCOMPARE(layout.count(), 1);
    model.sort(column, Qt::AscendingOrder);
    QCOMPARE(override_spy.count(), 2);
    // A refused column now points back at column 0 descending, whatever order was asked for.
    QCOMPARE(override_spy.at(1).at(0).toInt(), 0);
    QCOMPARE(override_spy.at(1).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
    QCOMPARE(::column(model, 0), (QStringList{"b.jpg", "a.jpg"}));

    // The stored column and order are what resort applies.
    model.add_file(QStringLiteral("/p/c.jpg"), true);
    // resort applies the stored column 0, descending, to the newly appended c.jpg.
    model.resort();
    QCOMPARE(::column(model, 0), (QStringList{"c.jpg", "b.jpg", "a.jpg"}));
}

void tst_model_table::sort_by_file_name_data()
{
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("expected");

    // Three files share the name x.jpg in different folders. The rows expect the file name to
    // decide first, with the full path breaking ties.
    const QStringList same_names{"/photos/b/x.jpg", "/photos/c/a.jpg", "/photos/a/x.jpg", "/photos/c/x.jpg"};
    QTest::newRow("same names ascending") << same_names << int(Qt::AscendingOrder)
                                          << QStringList{"/photos/c/a.jpg", "/photos/a/x.jpg", "/photos/b/x.jpg",
                                                         "/photos/c/x.jpg"};
    // Descending is the exact reverse of ascending, ties included.
    QTest::newRow("same names descending") << same_names << int(Qt::DescendingOrder)
                                           << QStringList{"/photos/c/x.jpg", "/photos/b/x.jpg", "/photos/a/x.jpg",
                                                          "/photos/c/a.jpg"};
    // The file name decides before the folder: a.jpg comes first, though its folder is z.
    QTest::newRow("name before folder") << QStringList{"/a/z.jpg", "/z/a.jpg"} << int(Qt::AscendingOrder)
                                        << QStringList{"/z/a.jpg", "/a/z.jpg"};
    QTest::newRow("descending") << QStringList{"/p/a.jpg", "/p/b.jpg"} << int(Qt::DescendingOrder)
                                << QStringList{"/p/b.jpg", "/p/a.jpg"};
    // Names are compared the way the user's language orders them: the run
    // under a German locale sees letters before case and accents.
    const QStringList letters{"/p/f.jpg", "/p/\u00e9.jpg", "/p/a.jpg", "/p/B.jpg"};
    // Outside a German locale, the rows expect code-point order: capitals before small letters,
    // and é after f, since its code point is above every ASCII letter.
    if (QLocale::system().name().startsWith(QLatin1String("de")))
        QTest::newRow("language order") << letters << int(Qt::AscendingOrder)
                                        << QStringList{"/p/a.jpg", "/p/B.jpg", "/p/\u00e9.jpg", "/p/f.jpg"};
    else
        QTest::newRow("code order") << letters << int(Qt::AscendingOrder)
                                    << QStringList{"/p/B.jpg", "/p/a.jpg", "/p/f.jpg", "/p/\u00e9.jpg"};
    // Digits are compared as text, not as numbers: IMG_02 comes first, though 2 is above 1.
    QTest::newRow("numbers") << QStringList{"/p/IMG_10.jpg", "/p/IMG_02.jpg", "/p/IMG_1.jpg"}
                             << int(Qt::AscendingOrder)
                             << QStringList{"/p/IMG_02.jpg", "/p/IMG_1.jpg", "/p/IMG_10.jpg"};
}

void tst_model_table::sort_by_file_name()
{
    QFETCH(QStringList, paths);
    QFETCH(int, order);
    QFETCH(QStringList, expected);

    memory_model model;
    for (const QString& path : paths)
        model.add_file(path, true);
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.sort(0, Qt::SortOrder(order));
    // UserRole gives full paths, which are needed to see how equal names were ordered.
    QCOMPARE(column(model, 0, Qt::UserRole), expected);
    QCOMPARE(about.count(), 1);
    // Each sort is announced and completed as one layout change.
    QCOMPARE(changed.count(), 1);
}

void tst_model_table::sort_by_recording_time_data()
{
    QTest::addColumn<QStringList>("times");
    QTest::addColumn<int>("order");
    QTest::addColumn<QList<int>>("expected");

    // Row i of the table is file i; expected lists files in sorted order.
    const QStringList mixed{"2021:06:01 14:30:05", "2019:01:01 00:00:00", "2021:06:01 14:30:04",
                            "2020:12:31 23:59:59"};
    // Ascending by time: 2019 (file 1), then 2020 (file 3), then 14:30:04 (file 2) before 14:30:05
    // (file 0).
    QTest::newRow("ascending") << mixed << int(Qt::AscendingOrder) << QList<int>{1, 3, 2, 0};
    QTest::newRow("descending") << mixed << int(Qt::DescendingOrder) << QList<int>{0, 2, 3, 1};
    // By the time, not by its text: 9 comes before 10 whatever the format.
    QTest::newRow("not by text") << QStringList{"2021:06:01 10:00:00", "2021:06:01 9:00:00"}
                                 << int(Qt::AscendingOrder) << QList<int>{1, 0};
    // Berlin's missing and doubled hours order like any other clock time.
    QTest::newRow("spring day") << QStringList{"2021:03:28 03:10:00", "2021:03:28 02:30:00", "2021:03:28 01:50:00"}
                                << int(Qt::AscendingOrder) << QList<int>{2, 1, 0};
    // Times on Berlin's fall day order by clock value: 01:59, 02:20, 02:40, 03:00. On the spring
    // day just above, 01:50 comes before 02:30 and 03:10 in the same way.
    QTest::newRow("fall day") << QStringList{"2021:10:31 02:40:00", "2021:10:31 03:00:00", "2021:10:31 02:20:00",
                                             "2021:10:31 01:59:00"}
                              << int(Qt::AscendingOrder) << QList<int>{3, 2, 0, 1};
}

void tst_model_table::sort_by_recording_time()
{
    QFETCH(QStringList, times);
    QFETCH(int, order);
    QFETCH(QList<int>, expected);

    memory_model model;
    for (int i = 0; i < times.size(); ++i) {
        // File i gets row i, so the expected indexes map straight to paths.
        const QString path = QStringLiteral("/photos/%1.jpg").arg(i);
        model.file_tags[path] = exif_date(times.at(i));
        model.add_file(path, true);
    }
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    model.sort(1, Qt::SortOrder(order));
    QCOMPARE(changed.count(), 1);

    QStringList wanted;
    for (int i : expected)
        wanted << QStringLiteral("/photos/%1.jpg").arg(i);
    QCOMPARE(column(model, 0, Qt::UserRole), wanted);
}

void tst_model_table::sort_empty_and_single()
{
    memory_model model;
    QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy override_spy(&model, &table_data_model::sort_order_override);

    // Sorting an empty table still sends one pair of layout signals.
    model.sort(1, Qt::DescendingOrder);
    QCOMPARE(about.count(), 1);
    QCOMPARE(changed.count(), 1);
    model.add_file(QStringLiteral("/p/a.jpg"), true);
    // A single row is sorted with a layout change too.
    model.sort(0, Qt::AscendingOrder);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(column(model, 0), QStringList{"a.jpg"});

    model.sort(2, Qt::DescendingOrder);
    QCOMPARE(override_spy.count(), 1);
    // The refused column points back at the last stored sort, column 0 ascending.
    QCOMPARE(override_spy.at(0).at(0).toInt(), 0);
    QCOMPARE(override_spy.at(0).at(1).value<Qt::SortOrder>(), Qt::AscendingOrder);
}

void tst_model_table::resort_after_load()
{
    memory_model model;
    const auto add = [&model](const QString& name, const QString& time) {
        const QString path = QStringLiteral("/photos/") + name;
        model.file_tags[path] = exif_date(time);
        model.add_file(path, true);
    };
    // The sort is stored before any rows exist.
    model.sort(1, Qt::DescendingOrder);
    add(QStringLiteral("a.jpg"), QStringLiteral("2021:01:01 00:00:00"));
    add(QStringLiteral("b.jpg"), QStringLiteral("2023:01:01 00:00:00"));
    // add_file appends rows, so resort is what brings the newest date first: b.jpg (2023) before
    // a.jpg (2021).
    model.resort();
    QCOMPARE(column(model, 0), (QStringList{"b.jpg", "a.jpg"}));

    // A second load lands at the end, then takes its place.
    add(QStringLiteral("c.jpg"), QStringLiteral("2022:01:01 00:00:00"));
    add(QStringLiteral("d.jpg"), QStringLiteral("2024:01:01 00:00:00"));
    // New rows go to the end, whatever their date.
    QCOMPARE(column(model, 0), (QStringList{"b.jpg", "a.jpg", "c.jpg", "d.jpg"}));
    model.resort();
    // Descending by date: 2024, 2023, 2022, 2021.
    QCOMPARE(column(model, 0), (QStringList{"d.jpg", "b.jpg", "c.jpg", "a.jpg"}));

    // Emptying the table keeps the sort in force for the next load.
    model.clear();
    add(QStringLiteral("e.jpg"), QStringLiteral("2000:01:01 00:00:00"));
    add(QStringLiteral("f.jpg"), QStringLiteral("2001:01:01 00:00:00"));
    model.resort();
    // f.jpg (2001) comes before e.jpg (2000).
    QCOMPARE(column(model, 0), (QStringList{"f.jpg", "e.jpg"}));
}

QTEST_GUILESS_MAIN(tst_model_table)
#include "test_model_table.moc"
