#pragma once

#include "qv/exiftool.h"
#include "tag_backup.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The date tags the fix writes into a file and backs up beforehand, worked
// out from what the tag cache holds for the file: its tag map as read at
// load time and its derived record ("iptc_timezone", "rec_year", ...).
class fix_tags
{
public:
    using record = QMap<QString, QString>;

    fix_tags() = delete;

    // The eight date tags of a file, in writing order. A file whose
    // recording date lives only in IFD0 gets IFD0:DateTimeOriginal in place
    // of the ExifIFD one, at the end.
    static QStringList tag_list(const record& info);

    static bool is_file_system_tag(const QString& tag);
    static bool is_iptc_date_tag(const QString& tag);

    // What the fix writes for a new time: every date tag the file already
    // has gets the new clock time; IPTC and file-system dates carry a zone
    // when the file had one or a shift is set (the file's zone plus the
    // shift), EXIF and XMP dates never do. With a shift, IPTC date and time
    // are added to a file that lacks them.
    static exif_tag_map new_values(const exif_tag_map& tags, const record& info, const QDateTime& new_time,
                                   bool alter_timezone, double shift_hours);

    // What undo needs to put the file back: one entry per tag of the tag
    // list, present or not.
    static QList<tag_backup> backup(const exif_tag_map& tags, const record& info);

    // The write that restores a backup; absent tags get an empty value.
    static exif_tag_map restore_values(const QList<tag_backup>& backup);

    // ExifTool keeps four-digit years only: a time outside 1..9999 would be
    // dropped from the write (or mangled) while the other tags went in.
    static bool storable(const QDateTime& time);

    // The file-system dates of most systems start at 1 January 1972; the fix
    // asks before writing anything earlier.
    static QDateTime file_system_limit();

    static QString time_text(const QDateTime& time);
};
