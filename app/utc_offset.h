#pragma once

#include <QString>
#include <QtGlobal>

// UTC offsets as the table shows them and as the fix writes them ("+05:45").
// All arithmetic is done in whole minutes: an offset typed in hours with two
// decimals rarely is an exact binary fraction (5.1 h), and truncating a
// floating-point product would drop a minute (+05:05 instead of +05:06).
class utc_offset
{
public:
    utc_offset() = delete;

    // The offset of a zone text such as "+05:45" or "-03:30" in minutes.
    // Hours are the two characters after the sign, minutes the two after the
    // colon; a piece that is missing or no number counts 0, so an empty text
    // is 0. Only a leading '-' makes the offset negative.
    static qint64 zone_minutes(const QString& zone);

    // A shift given in hours, rounded to the nearest minute.
    static qint64 shift_minutes(double hours);

    // Sign ('+' for zero), hours padded to two digits, colon, two-digit
    // minutes. Neither wrapped nor limited: 28 hours stay "+28:00".
    static QString text(qint64 minutes);

    // The zone text of a file whose own zone is `zone` after adding a shift
    // of `shift_hours`. The one place where zone and shift are combined, so
    // that what the table shows is what the fix writes.
    static QString shifted(const QString& zone, double shift_hours);
};

// The zone text of an offset in hours, rounded to the nearest minute, so
// that a shift of 5.1 h comes out as +05:06 like everywhere else.
QString format_utc_offset(double hours);
