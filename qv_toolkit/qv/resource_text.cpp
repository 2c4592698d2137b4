/*
 * Reads the file in one readAll call, truncates the bytes at the first zero, then decodes them as
 * UTF-8.
 */
#include "qv/resource_text.h"

#include <QFile>

namespace qv {

bool read_utf8_text(const QString& path, QString* text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    const int end = bytes.indexOf('\0');
    if (end >= 0)
        bytes.truncate(end);
    *text = QString::fromUtf8(bytes);
    return true;
}

} // namespace qv
