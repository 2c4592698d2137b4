/*
 * Captures a file's existence, size and modification and status-change times, and compares two
 * such captures field by field.
 */
#include "file_stamp.h"

#include <QDateTime>
#include <QFileInfo>

file_stamp file_stamp::of(const QString& path)
{
    const QFileInfo info(path);
    file_stamp stamp;
    stamp.exists = info.exists();
    // A missing file keeps the defaults (size -1, times 0), so stamps of two missing files compare
    // equal.
    if (stamp.exists) {
        stamp.size = info.size();
        stamp.modified_ms = info.lastModified().toMSecsSinceEpoch();
        stamp.changed_ms = info.metadataChangeTime().toMSecsSinceEpoch();
    }
    return stamp;
}

bool file_stamp::operator==(const file_stamp& other) const
{
    return exists == other.exists && size == other.size && modified_ms == other.modified_ms
           && changed_ms == other.changed_ms;
}
