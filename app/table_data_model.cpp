/*
 * Serves the photo table from exif_cache. add_file reads a file's tags once and stores them with a
 * file stamp. When the file holds no DateTimeOriginal, it fills the rec_* fields from the file's
 * creation time. data and sort rebuild recording times from those rec_* fields on every call. The
 * offset and zone shift from the panel are kept as plain fields, and new_datetime applies them on
 * the fly, so changing either only needs a layout change, never a re-read. sort remembers its
 * column and order so resort can apply them again after a load.
 */
#include "table_data_model.h"

#include "exif_cache.h"
#include "utc_offset.h"

#include <QFileInfo>
#include <QSize>
#include <QVector>

#include <algorithm>
#include <numeric>

namespace {

// When a file has no recording time of its own, the time it came into being
// stands in. Linux reports the inode change time as "created" when the file
// system keeps no birth time, and every in-place write moves that, so the
// last modification is the better stand-in there.
QDateTime creation_time(const QString& path)
{
    const QFileInfo file(path);
    const QDateTime birth = file.birthTime();
    // When neither time is valid, the result is invalid too; add_file then stores year 0, which
    // recording_datetime cannot turn into a date, so the row shows "-".
    return birth.isValid() ? birth : file.lastModified();
}

// Zero-pads to two digits: 7 becomes "07", while 12 stays "12".
QString two_digits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

// Orders rows by the localized file name alone, so files from several folders interleave; the full
// path only breaks ties between equal names, which keeps the order total.
struct table_data_model::compare_file_names
{
    struct key
    {
        QString name;
        QString path;
    };

    Qt::SortOrder order;

    bool operator()(const key& a, const key& b) const
    {
        // Same name in different folders: the folder decides.
        const int c = a.name == b.name ? QString::localeAwareCompare(a.path, b.path)
                                       : QString::localeAwareCompare(a.name, b.name);
        // Descending order flips the result instead of negating it, so two equal keys are never
        // "less" in either direction, as std::sort requires.
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    }
};

struct table_data_model::compare_recording_times
{
    Qt::SortOrder order;

    bool operator()(const QDateTime& a, const QDateTime& b) const
    {
        // Swapping the operands for descending order keeps a strict weak order, where negating a <
        // b would not.
        return order == Qt::AscendingOrder ? a < b : b < a;
    }
};

table_data_model::table_data_model(QObject* parent)
    : QAbstractTableModel(parent)
    , header_font(QStringLiteral("FreeSansBold"))
{
    // On Qt 5's 0 to 99 weight scale, 75 is QFont::Bold.
    header_font.setWeight(75);
    header_font.setPointSize(11);
}

table_data_model::~table_data_model() = default;

int table_data_model::rowCount(const QModelIndex&) const
{
    return files.size();
}

int table_data_model::columnCount(const QModelIndex&) const
{
    // The column count is fixed at three, and data and headerData switch on exactly these
    // sections.
    return 3;
}

QVariant table_data_model::data(const QModelIndex& index, int role) const
{
    // Rows outside files give an empty variant instead of reading past the list.
    if (!index.isValid() || index.row() < 0 || index.row() >= files.size())
        return {};
    const QString& path = files.at(index.row());

    if (role == Qt::DisplayRole) {
        switch (index.column()) {
        case 0:
            return QFileInfo(path).fileName();
        case 1:
            // Column 1 shows the zone as read. Column 2 shows it shifted, but only while the zone
            // field of the panel holds text.
            return display_text(recording_datetime(path), timezone_text(path, false));
        case 2:
            return display_text(new_datetime(path), timezone_text(path, true));
        default:
            return {};
        }
    }
    // UserRole gives raw values: the path, or the UTC date-time that the cell text is formatted
    // from.
    if (role == Qt::UserRole) {
        switch (index.column()) {
        case 0:
            return path;
        case 1:
            return recording_datetime(path);
        case 2:
            return new_datetime(path);
        default:
            return {};
        }
    }
    return {};
}

QString table_data_model::display_text(const QDateTime& time, const QString& zone) const
{
    // An invalid time formats to empty text and shows as "-". With a zone text z, the cell reads
    // the time, two spaces, "UTC", then z.
    const QString text = time.toString(datetime_format);
    if (text.isEmpty())
        return QStringLiteral("-");
    if (zone.isEmpty())
        return text;
    return text + QStringLiteral("  UTC") + zone;
}

QVariant table_data_model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);

    switch (role) {
    case Qt::DisplayRole:
        switch (section) {
        case 0:
            return tr("Photos");
        case 1:
            return tr("Recording Time");
        case 2:
            return tr("New Recording Time");
        default:
            return QAbstractTableModel::headerData(section, orientation, role);
        }
    case Qt::SizeHintRole: {
        QSize size = QAbstractTableModel::headerData(section, orientation, role).toSize();
        // Every header is 30 pixels high; only the name column also gets a fixed width of 300, and
        // the others keep the base width.
        size.setHeight(30);
        if (section == 0)
            size.setWidth(300);
        return size;
    }
    case Qt::InitialSortOrderRole:
        return int(Qt::AscendingOrder);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::FontRole:
        return header_font;
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}

void table_data_model::sort(int column, Qt::SortOrder order)
{
    // Only the name and recording time columns sort. For column 2 the rows stay as they are, and
    // the model announces the column and order still in force so the view can reset its indicator.
    if (column != 0 && column != 1) {
        // The new time cannot be sorted; tell the view what is in force.
        emit sort_order_override(sort_column, sort_order);
        return;
    }

    emit layoutAboutToBeChanged();

    // Every row's key is derived once per sort: the cache does not change
    // while the table sorts, and deriving it per comparison costs a file
    // name split or six integer conversions each time.
    QVector<int> rows(files.size());
    // The sort works on row indices into the key vectors, and the finished permutation is applied
    // to files in a single pass.
    std::iota(rows.begin(), rows.end(), 0);
    if (column == 0) {
        QVector<compare_file_names::key> keys;
        keys.reserve(files.size());
        for (const QString& path : qAsConst(files))
            keys.append({QFileInfo(path).fileName(), path});
        const compare_file_names less{order};
        std::sort(rows.begin(), rows.end(), [&](int a, int b) { return less(keys.at(a), keys.at(b)); });
    } else {
        QVector<QDateTime> times;
        times.reserve(files.size());
        for (const QString& path : qAsConst(files))
            times.append(recording_datetime(path));
        const compare_recording_times less{order};
        std::sort(rows.begin(), rows.end(), [&](int a, int b) { return less(times.at(a), times.at(b)); });
    }
    QStringList sorted;
    sorted.reserve(files.size());
    for (int row : qAsConst(rows))
        sorted.append(files.at(row));
    files.swap(sorted);

    emit layoutChanged();

    // These are stored only after a real sort. Before the first one, sort_column is -1, so resort
    // takes the override branch and reorders nothing.
    sort_column = column;
    sort_order = order;
}

void table_data_model::resort()
{
    sort(sort_column, sort_order);
}

exif_tag_map table_data_model::read_file_tags(const QString& path, qv::exif_repeats* repeats)
{
    return qv::exiftool::read_tags(path, true, false, repeats);
}

void table_data_model::add_file(const QString& path, bool notify)
{
    // A path already loaded is skipped, so adding it twice leaves one row. With notify false, the
    // caller must announce the new rows itself.
    if (file_set.contains(path))
        return;

    const int n = rowCount(QModelIndex());
    if (notify)
        beginInsertRows(QModelIndex(), n, n);
    files.append(path);
    file_set.insert(path);

    const auto cache = exif_cache::instance();
    // Taken before the read: a write that slips in between makes the file
    // look changed at the fix, never unchanged.
    cache->stamps[path] = file_stamp::of(path);
    qv::exif_repeats repeats;
    const exif_tag_map file_tags = read_file_tags(path, &repeats);
    cache->store_tags(path, file_tags);
    // repeats is stored only when some key was read more than once, so most files may have no
    // entry.
    if (!repeats.copies.isEmpty())
        cache->repeats.insert(path, repeats);

    QString recorded;
    // ExifIFD:DateTimeOriginal wins over IFD0. The record is flagged only when the date comes from
    // IFD0 alone, which is the case fix_tags::tag_list treats differently.
    const auto exif = file_tags.constFind(QStringLiteral("ExifIFD:DateTimeOriginal"));
    if (exif != file_tags.constEnd()) {
        recorded = exif.value();
    } else {
        const auto ifd0 = file_tags.constFind(QStringLiteral("IFD0:DateTimeOriginal"));
        if (ifd0 != file_tags.constEnd()) {
            recorded = ifd0.value();
            cache->info[path][QStringLiteral("DateTimeOriginalInIFD0")] = QStringLiteral("true");
        }
    }

    // Values come as stored: a date of blanks is no date, as an empty one.
    if (!recorded.trimmed().isEmpty()) {
        cache->store_recording_datetime(path, recorded);
    } else {
        // As a fallback, the creation time's fields go straight into rec_*; month 3 is stored as
        // "03" and minute 5 as "05".
        const QDateTime created = creation_time(path);
        const QDate date = created.date();
        const QTime time = created.time();
        auto& record = cache->info[path];
        record[QStringLiteral("rec_year")] = QString::number(date.year());
        record[QStringLiteral("rec_month")] = two_digits(date.month());
        record[QStringLiteral("rec_day")] = two_digits(date.day());
        record[QStringLiteral("rec_hour")] = two_digits(time.hour());
        record[QStringLiteral("rec_minute")] = two_digits(time.minute());
        record[QStringLiteral("rec_second")] = two_digits(time.second());
    }

    cache->store_iptc_info(path, file_tags);
    cache->info[path][QStringLiteral("has_data")] = QStringLiteral("true");

    if (notify)
        endInsertRows();
}

void table_data_model::add_files(const QStringList& paths)
{
    // Each file is announced as its own row insert. A single resort at the end then puts all new
    // rows in the current order, instead of sorting once per file.
    for (const QString& path : paths)
        add_file(path, true);
    resort();
}

void table_data_model::clear()
{
    // Only the model's paths are dropped; the entries in exif_cache are left as they are.
    beginResetModel();
    files.clear();
    file_set.clear();
    endResetModel();
}

QDateTime table_data_model::recording_datetime(const QString& path) const
{
    const auto cache = exif_cache::instance();
    const auto found = cache->info.constFind(path);
    const QMap<QString, QString> none;
    const QMap<QString, QString>& record = found != cache->info.constEnd() ? found.value() : none;

    // A missing record or field reads as 0. Year 0 makes the QDate invalid, so an unknown path
    // gives an invalid date-time and the cells show "-".
    const auto number = [&record](const QString& key) { return record.value(key).toInt(nullptr, 10); };
    const QDate date(number(QStringLiteral("rec_year")), number(QStringLiteral("rec_month")),
                     number(QStringLiteral("rec_day")));
    const QTime time(number(QStringLiteral("rec_hour")), number(QStringLiteral("rec_minute")),
                     number(QStringLiteral("rec_second")), 0);
    // Qt::UTC keeps the stored clock fields exactly as they are, with no local-zone conversion.
    return QDateTime(date, time, Qt::UTC);
}

QDateTime table_data_model::new_datetime(const QString& path) const
{
    // An invalid recording time passes through unchanged, so the new time shows "-" as well.
    const QDateTime recorded = recording_datetime(path);
    if (!recorded.isValid())
        return recorded;
    // In UTC an elapsed second is a second of clock time, so hours move the
    // clock by exactly that many hours on every day of the year.
    return recorded.addYears(year)
        .addMonths(month)
        .addDays(day)
        .addSecs(qint64(hour) * 3600)
        .addSecs(qint64(minute) * 60)
        .addSecs(second);
}

QString table_data_model::timezone_text(const QString& path, bool adjusted) const
{
    const auto cache = exif_cache::instance();
    const QString zone = cache->info.value(path).value(QStringLiteral("iptc_timezone"));
    // The recorded column, and any column while no shift is set, gets the zone as stored, which
    // may be empty.
    if (!adjusted || !alter_timezone)
        return zone;
    return utc_offset::shifted(zone, timezone);
}

void table_data_model::datetime_format_changed(QString format)
{
    // The format change is bracketed as a layout change, so views re-read every cell in the new
    // format.
    emit layoutAboutToBeChanged();
    datetime_format = format;
    emit layoutChanged();
}

void table_data_model::datetime_offset_changed(int year, int month, int day, int hour, int minute, int second,
                                               bool alter_timezone, double timezone)
{
    // All fields are replaced together, because the panel resends the whole offset on each edit.
    // Views then recompute the new-time and zone cells.
    emit layoutAboutToBeChanged();
    this->year = year;
    this->month = month;
    this->day = day;
    this->hour = hour;
    this->minute = minute;
    this->second = second;
    this->alter_timezone = alter_timezone;
    this->timezone = timezone;
    emit layoutChanged();
}
