#pragma once

#include "file_stamp.h"
#include "tag_backup.h"

#include <QList>

// What undo needs of one file the fix wrote: what its dates held before,
// and how the file stood once the fix was done with it. Undo writes only a
// file that still stands so; anything else (a date another program set, a
// different photo moved into its place) would be lost under the old values.
struct file_backup
{
    QList<tag_backup> tags;
    file_stamp stamp;
};
