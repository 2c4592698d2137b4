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

    // The tags the fix writes into a file: those of the tag list the file
    // already has with a value and, with a shift, the IPTC date and time it
    // lacks. An EXIF date the file also holds in the other of IFD0 and
    // ExifIFD comes with that twin, right after it. The backup holds
    // exactly these, so undo touches nothing else.
    static QStringList written_tags(const exif_tag_map& tags, const record& info, bool alter_timezone);

    // Why the dates the fix would write cannot all come back as they were
    // on undo, or an IPTC date would keep its old time. ExifTool writes one
    // value into every copy of a date: into both EXIF records of a JPEG that
    // has two, into every IPTC block.
    struct copy_conflict
    {
        enum kind {
            none,
            // Copies of a date hold different values; `tags` names the
            // keys, or the bare tag name for a date of IFD0 and ExifIFD.
            different_values,
            // A JPEG's EXIF records, or its IPTC blocks, do not all hold
            // the date: the write would add it to the others for good, or,
            // for an IPTC date that only later blocks hold, leave it old.
            some_exif_records,
            some_iptc_blocks
        };

        kind what = none;
        QStringList tags;
    };
    static copy_conflict conflicting_copies(const exif_tag_map& tags, const record& info, bool alter_timezone,
                                            const qv::exif_repeats& repeats);

    // What the fix writes for a new time: every date tag the file already
    // has gets the new clock time; IPTC and file-system dates carry a zone
    // when the file had one or a shift is set (the file's zone plus the
    // shift), EXIF and XMP dates never do. With a shift, IPTC date and time
    // are added to a file that lacks them.
    static exif_tag_map new_values(const exif_tag_map& tags, const record& info, const QDateTime& new_time,
                                   bool alter_timezone, double shift_hours);

    // What undo needs to put the file back: one entry per tag the fix
    // writes, with the value it had, or marked absent when the fix adds it.
    static QList<tag_backup> backup(const exif_tag_map& tags, const record& info, bool alter_timezone);

    // ExifTool's mark after a tag name ("ExifIFD:CreateDate#") that writes
    // a value as given and reads it back unconverted. Without it a value
    // goes through ExifTool's date checks, which refuse or reshape what
    // cameras and programs really store ("0000:00:00 00:00:00", a blank
    // placeholder, "2019-05-01T14:30:00Z"...).
    static const QString as_given;

    // The write that restores a backup: old values go back exactly as they
    // were read (in the as-given form), tags the fix added get an empty
    // value, which deletes them again.
    static exif_tag_map restore_values(const QList<tag_backup>& backup);

    // The dates of a backup that undo could not put back as they were.
    // ExifTool checks XMP and IPTC dates as dates even when they are written
    // as given, and refuses text that is no date in any form ("2015 6 1
    // 10h", a date with a byte that is no UTF-8): overwritten, such a date
    // would be lost. Only the forms ExifTool prints and takes back
    // unchanged pass.
    static QStringList not_restorable(const QList<tag_backup>& backup);

    // Whether the zone the fix would write for this file is one that exists
    // (-12:00 to +14:00). The shift field lets a half-typed "20" stand, and
    // ExifTool quietly drops an IPTC time whose zone has three hour digits.
    static bool zone_exists(const record& info, bool alter_timezone, double shift_hours);

    // The tags of a write that did not take effect, judged from a read of
    // those tags right after it: ExifTool reports a file as updated even
    // when it refused one of the values, or when the format has no place
    // for a tag. Values are compared the way ExifTool prints what it was
    // given: IPTC keeps only the date or the time of a date-time, and
    // file-system dates come back as the same instant in the local zone.
    // Returns the tag names, without the as-given mark.
    static QStringList not_taken(const exif_tag_map& asked, const exif_tag_map& read_back);

    // ExifTool keeps four-digit years only: a time outside 1..9999 would be
    // dropped from the write (or mangled) while the other tags went in.
    static bool storable(const QDateTime& time);

    // The file-system dates of most systems start at 1 January 1972; the fix
    // asks before writing anything earlier.
    static QDateTime file_system_limit();

    static QString time_text(const QDateTime& time);
};
