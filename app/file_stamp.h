#pragma once

#include <QString>
#include <QtGlobal>

// What a file looked like on disk at one moment: enough to tell whether
// another program has written it since. The status-change time moves with
// every write, even one that puts the modification time back afterwards.
struct file_stamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modified_ms = 0;
    qint64 changed_ms = 0;

    static file_stamp of(const QString& path);

    bool operator==(const file_stamp& other) const;
    bool operator!=(const file_stamp& other) const { return !(*this == other); }
};
