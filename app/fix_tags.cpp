#include "fix_tags.h"

#include "utc_offset.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace {

const QString iptc_date = QStringLiteral("IPTC:DateCreated");
const QString iptc_time = QStringLiteral("IPTC:TimeCreated");

// An IPTC time is stored without its date; undo writes it back as a full
// date-time so that a time without a zone gets the zone it had on the day
// of the recording, not today's.
QString rebuilt_iptc_time(const QString& cached, const fix_tags::record& info)
{
    const QDate date(info.value(QStringLiteral("rec_year")).toInt(), info.value(QStringLiteral("rec_month")).toInt(),
                     info.value(QStringLiteral("rec_day")).toInt());

    QString clock = cached;
    int sign = cached.lastIndexOf(QLatin1Char('+'));
    if (sign < 0)
        sign = cached.lastIndexOf(QLatin1Char('-'));
    if (sign >= 0)
        clock.truncate(sign);
    const QTime time = QTime::fromString(clock, QStringLiteral("hh:mm:ss"));
    // A time that does not read back would come out as midnight: writing
    // that on undo would put a time into the file that it never had.
    if (!date.isValid() || !time.isValid())
        return cached;

    const QString zone = info.value(QStringLiteral("iptc_timezone"));
    const QDateTime rebuilt = zone.isEmpty()
                                  ? QDateTime(date, time, Qt::LocalTime)
                                  : QDateTime(date, time, Qt::OffsetFromUTC, int(utc_offset::zone_minutes(zone) * 60));
    if (!rebuilt.isValid())
        return cached;
    return fix_tags::time_text(rebuilt) + format_utc_offset(rebuilt.offsetFromUtc() / 3600.0);
}

// "yyyy:MM:dd hh:mm:ss" and what follows it (a zone, or nothing).
struct clock_text
{
    QDateTime clock; // the date and time as written, zone ignored
    QString zone;
};

clock_text split_date_time(const QString& text)
{
    return {QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd")),
                      QTime::fromString(text.mid(11, 8), QStringLiteral("hh:mm:ss")), Qt::UTC),
            text.mid(19)};
}

// This machine's zone, as ExifTool sees it too (it inherits our
// environment): offsets from UTC in seconds, from the zone database, which
// knows the old offsets that had seconds.
class machine_zone
{
public:
    int offset(qint64 secs) const
    {
        if (!zone.isValid())
            return QDateTime::fromSecsSinceEpoch(secs, Qt::LocalTime).offsetFromUtc();
        return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(secs, Qt::UTC));
    }

private:
    const QTimeZone zone = QTimeZone::systemTimeZone();
};

// A file-system date as ExifTool prints it: the instant in seconds since
// 1970, and whether the printed offset is the zone's own.
struct file_date
{
    bool valid = false;
    qint64 instant = 0;
    bool offset_as_printed = true;
};

// ExifTool prints a file date as the local clock, to the second, and the
// offset in whole minutes. Where the zone's offset has seconds (the local
// mean time of many places before the 1970s, -00:44:30 in Monrovia) the
// printed offset is a minute either side of it (-00:44 or -00:45, by the
// second of the clock), and the printed text stands for another instant
// than the file's. Where the zone's offset at that time lies within a
// minute of the printed one, it is the one that was meant; further off
// (the hour a clock is put back, say) the printed one decides.
file_date printed_file_date(const QString& printed, const machine_zone& local)
{
    const clock_text parts = split_date_time(printed);
    if (!parts.clock.isValid())
        return {};
    const qint64 clock = parts.clock.toSecsSinceEpoch();
    const qint64 printed_offset = utc_offset::zone_minutes(parts.zone) * 60;
    const int offset = local.offset(clock - printed_offset);
    if (offset != printed_offset && qAbs(offset - printed_offset) < 60)
        return {true, clock - offset, false};
    return {true, clock - printed_offset, true};
}

// The instants, in seconds since 1970, that an asked file-system date can
// stand for. Without a zone ExifTool takes the local one; a clock time in a
// daylight-saving gap or in a repeated hour has two offsets to choose from,
// the one in force the day before and the one of the day after.
QList<qint64> asked_instants(const QString& text, const machine_zone& local)
{
    const clock_text parts = split_date_time(text);
    if (!parts.clock.isValid())
        return {};
    const qint64 clock = parts.clock.toSecsSinceEpoch();
    if (!parts.zone.isEmpty())
        return {clock - utc_offset::zone_minutes(parts.zone) * 60};
    constexpr qint64 day = 24 * 3600;
    return {clock - local.offset(clock - day), clock - local.offset(clock + day)};
}

// Whether a file-system date was printed as what was asked. FAT file
// systems (most memory cards) keep file times in steps of two seconds; an
// odd second written there comes back one earlier.
bool same_file_date(const QString& asked, const QString& printed)
{
    const machine_zone local;
    const file_date got = printed_file_date(printed, local);
    if (!got.valid)
        return false;
    for (const qint64 want : asked_instants(asked, local)) {
        if (qAbs(want - got.instant) < 2)
            return true;
    }
    return false;
}

// A file-system date to write back as the very instant it was printed for:
// as printed, unless its offset is not the zone's own, which would put the
// file back by up to a minute; then in UTC, where no offset is cut.
QString exact_file_date(const QString& printed)
{
    const file_date date = printed_file_date(printed, machine_zone());
    if (!date.valid || date.offset_as_printed)
        return printed;
    return fix_tags::time_text(QDateTime::fromSecsSinceEpoch(date.instant, Qt::UTC)) + QStringLiteral("+00:00");
}

// The same date in the other of IFD0 and ExifIFD ("IFD0:CreateDate" for
// "ExifIFD:CreateDate"), or nothing for a tag that has no such twin.
// ExifTool keeps such a pair as one date: a write of either deletes the
// other, unless both are written in one command.
QString exif_twin(const QString& tag)
{
    static const QString ifd0 = QStringLiteral("IFD0:");
    static const QString exif_ifd = QStringLiteral("ExifIFD:");
    static const QStringList names{QStringLiteral("DateTimeOriginal"), QStringLiteral("CreateDate"),
                                   QStringLiteral("ModifyDate")};
    const bool in_ifd0 = tag.startsWith(ifd0);
    if (!in_ifd0 && !tag.startsWith(exif_ifd))
        return {};
    const QString name = tag.mid(in_ifd0 ? ifd0.size() : exif_ifd.size());
    if (!names.contains(name))
        return {};
    return (in_ifd0 ? exif_ifd : ifd0) + name;
}

bool is_exif_tag(const QString& tag)
{
    return tag.startsWith(QLatin1String("IFD0:")) || tag.startsWith(QLatin1String("ExifIFD:"));
}

// The groups ExifTool gives the IPTC blocks after the first ("IPTC2",
// "IPTC3", ...) that hold any tag.
QStringList further_iptc_blocks(const exif_tag_map& tags)
{
    QStringList blocks;
    for (auto it = tags.lowerBound(QStringLiteral("IPTC")); it != tags.cend(); ++it) {
        const QString& key = it.key();
        if (!key.startsWith(QLatin1String("IPTC")))
            break;
        const QString group = key.left(key.indexOf(QLatin1Char(':')));
        bool number = false;
        group.midRef(4).toInt(&number);
        if (number && !blocks.contains(group))
            blocks.append(group);
    }
    return blocks;
}

void add_once(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list.append(text);
}

// Whether `printed` is how ExifTool prints `tag` after being given `asked`.
bool prints_as(const QString& tag, const QString& asked, const QString& printed)
{
    if (tag == iptc_date)
        return printed == asked.left(10);
    if (tag == iptc_time) {
        // A full date-time keeps its time part; a time without a zone gets
        // whatever zone ExifTool chooses, so only the clock counts then.
        const QString time = asked.length() > 10 && asked.at(10) == QLatin1Char(' ') ? asked.mid(11) : asked;
        const QString zone = time.mid(8);
        return printed.left(8) == time.left(8)
               && (zone.isEmpty() || utc_offset::zone_minutes(zone) == utc_offset::zone_minutes(printed.mid(8)));
    }
    if (fix_tags::is_file_system_tag(tag))
        return same_file_date(asked, printed);
    return printed == asked;
}

} // namespace

const QString fix_tags::as_given = QStringLiteral("#");

QStringList fix_tags::tag_list(const record& info)
{
    // System:FileInodeChangeDate is a file-system date too, but no program
    // can set it; it is neither written nor backed up.
    QStringList list{QStringLiteral("ExifIFD:DateTimeOriginal"), QStringLiteral("ExifIFD:CreateDate"),
                     QStringLiteral("IFD0:ModifyDate"),          QStringLiteral("XMP-photoshop:DateCreated"),
                     iptc_date,                                  iptc_time,
                     QStringLiteral("System:FileModifyDate"),    QStringLiteral("System:FileCreateDate")};
    if (info.contains(QStringLiteral("DateTimeOriginalInIFD0"))) {
        list.removeFirst();
        list.append(QStringLiteral("IFD0:DateTimeOriginal"));
    }
    return list;
}

bool fix_tags::is_file_system_tag(const QString& tag)
{
    return tag == QLatin1String("System:FileModifyDate") || tag == QLatin1String("System:FileInodeChangeDate")
           || tag == QLatin1String("System:FileCreateDate");
}

bool fix_tags::is_iptc_date_tag(const QString& tag)
{
    return tag == iptc_date || tag == iptc_time;
}

QStringList fix_tags::written_tags(const exif_tag_map& tags, const record& info, bool alter_timezone)
{
    QStringList written;
    for (const QString& tag : tag_list(info)) {
        // A date that is there but prints empty (NUL bytes, say) cannot be
        // put back: an empty value deletes the tag.
        const auto found = tags.constFind(tag);
        if (found != tags.constEnd() ? found->isEmpty() : !(alter_timezone && is_iptc_date_tag(tag)))
            continue;
        written.append(tag);
        // Written alone, the date would take its twin with it.
        const QString twin = exif_twin(tag);
        if (!twin.isEmpty() && tags.contains(twin) && !written.contains(twin))
            written.append(twin);
    }
    return written;
}

fix_tags::copy_conflict fix_tags::conflicting_copies(const exif_tag_map& tags, const record& info,
                                                     bool alter_timezone, const qv::exif_repeats& repeats)
{
    const QStringList written = written_tags(tags, info, alter_timezone);
    QStringList differing;
    QStringList some_records;
    QStringList some_blocks;

    // Every copy of a date gets the one new value and, on undo, the one old
    // value: copies that differ would be made one for good.
    for (const QString& tag : written) {
        if (repeats.differing.contains(tag))
            add_once(differing, tag);
        const QString twin = exif_twin(tag);
        const auto other = twin.isEmpty() ? tags.constEnd() : tags.constFind(twin);
        if (other != tags.constEnd() && *other != tags.value(tag))
            add_once(differing, tag.mid(tag.indexOf(QLatin1Char(':')) + 1));
    }

    // ExifTool writes a date into every EXIF record of a JPEG, and adds it
    // to a record that lacked it, where undo would leave it. Each record
    // gives the file's EXIF byte order once.
    const int records = repeats.count(QStringLiteral("File:ExifByteOrder"),
                                      tags.contains(QStringLiteral("File:ExifByteOrder")));
    if (records > 1 && tags.value(QStringLiteral("File:FileType")) == QLatin1String("JPEG")) {
        for (const QString& tag : written) {
            if (is_exif_tag(tag) && repeats.count(tag, tags.contains(tag)) != records)
                add_once(some_records, tag);
        }
    }

    // Likewise an IPTC date goes into every IPTC block, and its deletion
    // takes it out of every block. A date the fix leaves alone counts too:
    // held only in a later block, it would keep its old time in a file
    // reported fixed.
    const QStringList blocks = further_iptc_blocks(tags);
    for (const QString& tag : {iptc_date, iptc_time}) {
        const QString name = tag.mid(tag.indexOf(QLatin1Char(':')));
        const auto first = tags.constFind(tag);
        for (const QString& block : blocks) {
            const auto copy = tags.constFind(block + name);
            if ((copy == tags.constEnd()) != (first == tags.constEnd()))
                add_once(some_blocks, tag);
            else if (copy != tags.constEnd() && *copy != *first)
                add_once(differing, tag);
        }
    }

    if (!differing.isEmpty())
        return {copy_conflict::different_values, differing};
    if (!some_records.isEmpty())
        return {copy_conflict::some_exif_records, some_records};
    if (!some_blocks.isEmpty())
        return {copy_conflict::some_iptc_blocks, some_blocks};
    return {};
}

exif_tag_map fix_tags::new_values(const exif_tag_map& tags, const record& info, const QDateTime& new_time,
                                  bool alter_timezone, double shift_hours)
{
    const QString zone = info.value(QStringLiteral("iptc_timezone"));
    const QString plain = time_text(new_time);
    // The same zone text the table shows in its new-time column.
    const QString with_zone = plain + utc_offset::shifted(zone, shift_hours);
    const bool zoned = alter_timezone || !zone.isEmpty();

    exif_tag_map values;
    for (const QString& tag : written_tags(tags, info, alter_timezone)) {
        const bool takes_zone = is_iptc_date_tag(tag) || is_file_system_tag(tag);
        values.insert(tag, takes_zone && zoned ? with_zone : plain);
    }
    return values;
}

QList<tag_backup> fix_tags::backup(const exif_tag_map& tags, const record& info, bool alter_timezone)
{
    QList<tag_backup> entries;
    for (const QString& tag : written_tags(tags, info, alter_timezone)) {
        const auto found = tags.constFind(tag);
        tag_backup entry;
        entry.tag = tag;
        entry.present = found != tags.constEnd();
        if (entry.present) {
            const QString& value = found.value();
            entry.value = tag == iptc_time           ? rebuilt_iptc_time(value, info)
                          : is_file_system_tag(tag) ? exact_file_date(value)
                                                    : value;
        }
        entries.append(entry);
    }
    return entries;
}

exif_tag_map fix_tags::restore_values(const QList<tag_backup>& backup)
{
    exif_tag_map values;
    for (const tag_backup& entry : backup)
        values.insert(entry.tag + as_given, entry.value);
    return values;
}

QStringList fix_tags::not_restorable(const QList<tag_backup>& backup)
{
    const auto form = [](const char* pattern) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(pattern)));
    };
    // A date with a clock time (seconds, fraction and zone optional), a
    // date alone to the year, month or day, or a time alone.
    static const QRegularExpression xmp_date = form("[0-9]{4}:[0-9]{2}:[0-9]{2} [0-9]{2}:[0-9]{2}"
                                                    "(:[0-9]{2}(\\.[0-9]*)?)?(Z|[+-][0-9]{2}:[0-9]{2})?"
                                                    "|[0-9]{4}(:[0-9]{2}){0,2}"
                                                    "|[0-9]{2}:[0-9]{2}(:[0-9]{2}(\\.[0-9]*)?)?(Z|[+-][0-9]{2}:[0-9]{2})?");
    static const QRegularExpression iptc_date_form = form("[0-9]{4}:[0-9]{2}:[0-9]{2}");
    // The backup holds an IPTC time with its date (see rebuilt_iptc_time).
    static const QRegularExpression iptc_time_form =
        form("([0-9]{4}:[0-9]{2}:[0-9]{2} )?[0-9]{2}:[0-9]{2}:[0-9]{2}([+-][0-9]{2}:[0-9]{2})?");

    QStringList refused;
    for (const tag_backup& entry : backup) {
        if (!entry.present)
            continue;
        const QRegularExpression* date = entry.tag == QLatin1String("XMP-photoshop:DateCreated") ? &xmp_date
                                         : entry.tag == iptc_date                                 ? &iptc_date_form
                                         : entry.tag == iptc_time                                 ? &iptc_time_form
                                                                                                  : nullptr;
        if (date && !date->match(entry.value).hasMatch())
            refused.append(entry.tag);
    }
    return refused;
}

bool fix_tags::zone_exists(const record& info, bool alter_timezone, double shift_hours)
{
    const QString zone = info.value(QStringLiteral("iptc_timezone"));
    if (!alter_timezone && zone.isEmpty())
        return true; // nothing written carries a zone
    const qint64 minutes = utc_offset::zone_minutes(zone) + utc_offset::shift_minutes(shift_hours);
    return minutes >= -12 * 60 && minutes <= 14 * 60;
}

QStringList fix_tags::not_taken(const exif_tag_map& asked, const exif_tag_map& read_back)
{
    QStringList missed;
    for (auto it = asked.cbegin(); it != asked.cend(); ++it) {
        // A key asked in the as-given form is read back in that form too.
        const QString tag = it.key().endsWith(as_given) ? it.key().chopped(as_given.size()) : it.key();
        const auto found = read_back.constFind(it.key());
        const bool taken = found == read_back.constEnd() ? it.value().isEmpty()
                                                         : !it.value().isEmpty()
                                                               && prints_as(tag, it.value(), found.value());
        if (!taken)
            missed.append(tag);
    }
    return missed;
}

bool fix_tags::storable(const QDateTime& time)
{
    const int year = time.date().year();
    return time.isValid() && year >= 1 && year <= 9999;
}

QDateTime fix_tags::file_system_limit()
{
    // Recording times carry the photo's own clock time, kept as Qt::UTC; the
    // limit is compared with them the same way.
    return QDateTime(QDate(1972, 1, 1), QTime(0, 0, 0), Qt::UTC);
}

QString fix_tags::time_text(const QDateTime& time)
{
    return time.toString(QStringLiteral("yyyy:MM:dd hh:mm:ss"));
}
