/*
 * Converts between zone texts, shifts in hours and whole minutes: zone_minutes and shift_minutes
 * both yield minutes, shifted adds them, and text formats the sum, so a zone and a shift are
 * combined without floating-point truncation.
 */
#include "utc_offset.h"

#include <cmath>

qint64 utc_offset::zone_minutes(const QString& zone)
{
    if (zone.isEmpty())
        return 0;
    const qint64 hours = zone.mid(1, 2).toInt();
    const qint64 minutes = zone.mid(4, 2).toInt();
    const qint64 total = hours * 60 + minutes;
    return zone.startsWith(QLatin1Char('-')) ? -total : total;
}

qint64 utc_offset::shift_minutes(double hours)
{
    return std::llround(hours * 60.0);
}

QString utc_offset::text(qint64 minutes)
{
    // Sign and magnitude are formatted apart, so -90 gives "-01:30" rather than a minus on both
    // parts.
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QStringLiteral("+"))
        .arg(magnitude / 60, 2, 10, QLatin1Char('0'))
        .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString utc_offset::shifted(const QString& zone, double shift_hours)
{
    return text(zone_minutes(zone) + shift_minutes(shift_hours));
}

QString format_utc_offset(double hours)
{
    return utc_offset::text(utc_offset::shift_minutes(hours));
}
