#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace qv {

// The keys one read printed more than once. With "-a" ExifTool prints a tag
// once for every place that holds it under the same group name: a JPEG with
// two EXIF records holds each of their tags twice, and one write of the tag
// reaches every copy.
struct exif_repeats
{
    // How often each such key was printed; a key printed once is not here.
    QMap<QString, int> copies;
    // The keys among them whose copies do not all hold one value.
    QStringList differing;

    // How often the read printed `key`, given the map it returned.
    int count(const QString& key, bool in_map) const { return copies.value(key, in_map ? 1 : 0); }
};

} // namespace qv
