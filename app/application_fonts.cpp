/*
 * Registers the bundled FreeSans faces at startup and sets FreeSans as the application font. If
 * the bold file does not register under the family name the style sheets use, a renamed copy is
 * registered too. The copy is made by rewriting the TrueType "name" table directly in the font
 * bytes. The small helpers read and write big-endian integers; font_with_family checks that an
 * offset lies inside the data before it reads there.
 */
#include "application_fonts.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QtEndian>

namespace {

quint16 read16(const QByteArray& data, int at)
{
    return qFromBigEndian<quint16>(data.constData() + at);
}

quint32 read32(const QByteArray& data, int at)
{
    return qFromBigEndian<quint32>(data.constData() + at);
}

void append16(QByteArray& data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void write32(QByteArray& data, int at, quint32 value)
{
    qToBigEndian(value, data.data() + at);
}

// The family name as the record's platform stores it: UTF-16 big-endian for
// Unicode and Windows records, single bytes for Macintosh ones.
QByteArray encoded_name(quint16 platform, const QString& name)
{
    QByteArray bytes;
    if (platform == 1)
        return name.toLatin1();
    for (const QChar c : name)
        append16(bytes, c.unicode());
    return bytes;
}

} // namespace

// The 12-byte font header holds the table count at offset 4, and a 16-byte record per table
// follows: tag, checksum, offset, length.
QByteArray font_with_family(const QByteArray& font, const QString& family)
{
    if (font.size() < 12)
        return {};
    const int table_count = read16(font, 4);
    if (font.size() < 12 + 16 * table_count)
        return {};
    int record = -1;
    // If several records carry the tag, the last one wins.
    for (int i = 0; i < table_count; ++i)
        if (font.mid(12 + 16 * i, 4) == "name")
            record = 12 + 16 * i;
    if (record < 0)
        return {};
    const quint32 offset = read32(font, record + 8);
    const quint32 length = read32(font, record + 12);
    // The sum is taken in 64 bits so that a huge offset plus length cannot wrap past the check;
    // below 6 bytes there is no name-table header to read.
    if (offset + quint64(length) > quint64(font.size()) || length < 6)
        return {};
    const QByteArray name = font.mid(int(offset), int(length));
    const int count = read16(name, 2);
    const int strings = read16(name, 4);
    if (6 + 12 * count > name.size() || strings > name.size())
        return {};

    // A new name table with the same records in the same order; only the
    // family strings change.
    QByteArray table;
    QByteArray storage;
    append16(table, 0);
    append16(table, quint16(count));
    // The strings start right after the 6-byte header and the 12-byte records; for example, 3
    // records put them at 42.
    append16(table, quint16(6 + 12 * count));
    for (int i = 0; i < count; ++i) {
        const int at = 6 + 12 * i;
        const quint16 platform = read16(name, at);
        const quint16 name_id = read16(name, at + 6);
        QByteArray text;
        // Name IDs 1 and 16 are the family names; every other string is copied unchanged.
        if (name_id == 1 || name_id == 16) {
            text = encoded_name(platform, family);
        } else {
            const int start = strings + read16(name, at + 10);
            const int size = read16(name, at + 8);
            if (start + size > name.size())
                return {};
            text = name.mid(start, size);
        }
        // The first 8 bytes (platform, encoding, language and name ID) are kept; length and offset
        // are rewritten because the strings are packed anew, one after another.
        table.append(name.mid(at, 8));
        append16(table, quint16(text.size()));
        append16(table, quint16(storage.size()));
        storage.append(text);
    }
    table.append(storage);

    // The new table goes at the end, four-byte aligned; the old one stays
    // where it is, unreferenced. Readers do not check table checksums.
    QByteArray result = font;
    while (result.size() % 4)
        result.append('\0');
    // The directory record keeps its place, since the result begins as an unchanged copy, so only
    // its offset and length need rewriting.
    write32(result, record + 8, quint32(result.size()));
    write32(result, record + 12, quint32(table.size()));
    result.append(table);
    return result;
}

void register_application_fonts()
{
    // Registering again would only add duplicates of the same faces.
    static bool registered = false;
    // A later call registers nothing and only sets the application font again.
    if (registered) {
        QApplication::setFont(QFont(QStringLiteral("FreeSans"), 9));
        return;
    }
    registered = true;

    const QString regular = QStringLiteral(":/images/FreeSans.ttf");
    const QString bold = QStringLiteral(":/images/FreeSansBold.ttf");
    const QString bold_family = QStringLiteral("FreeSansBold");
    QFontDatabase::addApplicationFont(regular);
    const int bold_id = QFontDatabase::addApplicationFont(bold);

    if (bold_id >= 0 && !QFontDatabase::applicationFontFamilies(bold_id).contains(bold_family)) {
        QFile file(bold);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray renamed = font_with_family(file.readAll(), bold_family);
            // An empty result means the data could not be read as a font; the renamed copy is then
            // skipped without a warning.
            if (!renamed.isEmpty() && QFontDatabase::addApplicationFontFromData(renamed) < 0)
                qWarning("Could not register the font family %s", qPrintable(bold_family));
        }
    }

    QApplication::setFont(QFont(QStringLiteral("FreeSans"), 9));
}
