#pragma once

#include <QByteArray>
#include <QString>

// Registers the application's fonts from the resources and makes FreeSans
// the application font. Style sheets name the bold face "FreeSansBold"; where
// the font file registers itself as family "FreeSans", style Bold (as
// Debian's does), a copy renamed to "FreeSansBold" is registered as well, so
// that name finds the bold face instead of falling back to another family.
void register_application_fonts();

// The TrueType data with its family names (name IDs 1 and 16) replaced;
// empty when the data is no font this can read.
QByteArray font_with_family(const QByteArray& font, const QString& family);
