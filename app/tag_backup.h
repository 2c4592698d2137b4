#pragma once

#include <QString>

// What one date tag of one file held before the fix changed it.
struct tag_backup
{
    QString tag;
    // The file's tag map held the key before the fix.
    bool present = false;
    // Written back by undo; empty for a tag the file did not have, which
    // makes ExifTool remove it again.
    QString value;
};
