#pragma once

#include "table_data_model.h"

#include <QMap>
#include <QString>
#include <QStringList>

// A table model whose files are read from a map in memory instead of through
// ExifTool, so the model's own logic can be tested quickly and exactly.
// A path without an entry reads as a failed read (an empty map).
class memory_model : public table_data_model
{
public:
    using table_data_model::table_data_model;

    QMap<QString, exif_tag_map> file_tags;
    QStringList reads;

protected:
    exif_tag_map read_file_tags(const QString& path, qv::exif_repeats*) override
    {
        reads.append(path);
        return file_tags.value(path);
    }
};
