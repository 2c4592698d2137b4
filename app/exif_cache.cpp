#include "exif_cache.h"

#include <QStringList>

std::shared_ptr<exif_cache> exif_cache::instance()
{
    // A function-local static is created once even when two threads get
    // here first at the same time, and released at program exit.
    static const std::shared_ptr<exif_cache> cache = std::make_shared<exif_cache>();
    return cache;
}

void exif_cache::clear()
{
    info.clear();
    tags.clear();
    stamps.clear();
    repeats.clear();
    texts.clear();
}

void exif_cache::store_recording_datetime(const QString& path, const QString& value)
{
    // Values come as the file stores them, and some programs pad a date
    // with a space in front; the tag map keeps that for undo.
    const QString text = value.trimmed();
    if (text.isEmpty())
        return;

    auto& record = info[path];
    const QStringList pieces = text.split(QLatin1Char(' '));

    static const QString date_keys[] = {
        QStringLiteral("rec_year"), QStringLiteral("rec_month"), QStringLiteral("rec_day")};
    const QStringList date = pieces.at(0).split(QLatin1Char(':'));
    for (int i = 0; i < 3 && i < date.size(); ++i)
        record[date_keys[i]] = date.at(i);

    if (pieces.size() < 2)
        return;

    // The EXIF time may carry a zone directly after the seconds; the clock
    // time ends at the first sign.
    QString time = pieces.at(1);
    const int plus = time.indexOf(QLatin1Char('+'));
    if (plus >= 0)
        time.truncate(plus);
    const int minus = time.indexOf(QLatin1Char('-'));
    if (minus >= 0)
        time.truncate(minus);

    static const QString time_keys[] = {
        QStringLiteral("rec_hour"), QStringLiteral("rec_minute"), QStringLiteral("rec_second")};
    const QStringList fields = time.split(QLatin1Char(':'));
    for (int i = 0; i < 3 && i < fields.size(); ++i)
        record[time_keys[i]] = fields.at(i);
}

void exif_cache::store_iptc_info(const QString& path, const exif_tag_map& file_tags)
{
    static const QString true_text = QStringLiteral("true");
    static const QString false_text = QStringLiteral("false");

    auto& record = info[path];
    record[QStringLiteral("has_iptc_date")] = false_text;
    record[QStringLiteral("has_iptc_time")] = false_text;
    record[QStringLiteral("iptc_timezone")] = QString();

    if (file_tags.contains(QStringLiteral("IPTC:DateCreated")))
        record[QStringLiteral("has_iptc_date")] = true_text;

    const auto time = file_tags.constFind(QStringLiteral("IPTC:TimeCreated"));
    if (time == file_tags.constEnd())
        return;
    record[QStringLiteral("has_iptc_time")] = true_text;

    // Unlike the EXIF time, the IPTC zone is whatever follows the last sign.
    int sign = time->lastIndexOf(QLatin1Char('+'));
    if (sign < 0)
        sign = time->lastIndexOf(QLatin1Char('-'));
    if (sign >= 0)
        record[QStringLiteral("iptc_timezone")] = time->mid(sign);
}

void exif_cache::store_tags(const QString& path, const exif_tag_map& file_tags)
{
    // The owner empties both maps together when the table is emptied; the
    // texts of the previous load are of no use to the next one.
    if (tags.isEmpty() && info.isEmpty())
        texts.clear();

    exif_tag_map stored;
    for (auto it = file_tags.constBegin(); it != file_tags.constEnd(); ++it)
        stored.insert(stored.constEnd(), shared_text(it.key()), shared_text(it.value()));
    tags[path] = stored;
}

QString exif_cache::shared_text(const QString& text)
{
    const auto found = texts.constFind(text);
    if (found != texts.constEnd())
        return *found;
    texts.insert(text);
    return text;
}
