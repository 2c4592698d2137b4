#pragma once

#include "file_stamp.h"

#include "qv/exiftool.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <memory>

// What the program knows about each loaded photo, keyed by its full path as
// it was handed to the table model: the tag map ExifTool returned when the
// file was added, and a record of texts derived from it at the same moment
// (recording date and time fields, IPTC flags and zone). Readers convert
// what they need; a missing key reads as empty text.
//
// GUI thread only; only the creation of the one instance is guarded.
class exif_cache
{
public:
    QMap<QString, QMap<QString, QString>> info;
    QMap<QString, exif_tag_map> tags;
    // The file as it was on disk just before its tags were read: the fix
    // writes only files that still look the same.
    QMap<QString, file_stamp> stamps;
    // The keys the read found more than once, for the files that have any:
    // one write puts one value into every copy of a date, so the fix
    // writes a date only where every copy comes back as it was on undo.
    QMap<QString, qv::exif_repeats> repeats;

    static std::shared_ptr<exif_cache> instance();

    // Empties all four maps.
    void clear();

    // Fills "rec_year" .. "rec_second" of the path's record from an ExifTool
    // date-time text ("yyyy:MM:dd hh:mm:ss", maybe followed by a zone),
    // white space around it ignored. Fields are stored as they come; fields
    // the text lacks are not written.
    void store_recording_datetime(const QString& path, const QString& value);

    // Fills "has_iptc_date", "has_iptc_time" and "iptc_timezone".
    void store_iptc_info(const QString& path, const exif_tag_map& file_tags);

    // Stores the file's tag map, replacing an earlier one. Tag names and
    // many values repeat from file to file; they are kept once and shared,
    // which keeps a large load to a fraction of the memory.
    void store_tags(const QString& path, const exif_tag_map& file_tags);

private:
    QString shared_text(const QString& text);

    // One copy of every key and value stored since the maps were last empty.
    QSet<QString> texts;
};
