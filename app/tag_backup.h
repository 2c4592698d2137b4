#pragma once

#include <QString>

// What one tag of one file held before the fix wrote it, so undo can put it
// back.
struct tag_backup
{
    QString tag;          // key with its group, e.g. "IPTC:TimeCreated"
    bool present = false; // the file carried the tag before the fix
    QString value;        // the value to restore; empty when it was absent
};
