/*
 * Counts, in one pass over the table model, the rows each fix warning concerns, reading path,
 * recorded and shifted times from columns 0 to 2 under Qt::UserRole, and tags from the shared
 * exif_cache.
 */
#include "fix_precheck.h"

#include "exif_cache.h"
#include "fix_tags.h"
#include "table_data_model.h"

fix_precheck fix_precheck::count(const table_data_model& model)
{
    const auto cache = exif_cache::instance();
    const QDateTime limit = fix_tags::file_system_limit();

    fix_precheck counts;
    for (int row = 0, rows = model.rowCount(); row < rows; ++row) {
        const QString path = model.data(model.index(row, 0), Qt::UserRole).toString();
        const QDateTime recorded = model.data(model.index(row, 1), Qt::UserRole).toDateTime();
        const QDateTime shifted = model.data(model.index(row, 2), Qt::UserRole).toDateTime();

        if (path.endsWith(QLatin1String(".cr3"), Qt::CaseInsensitive))
            ++counts.cr3;
        if (shifted.isValid() && shifted < limit)
            ++counts.early;
        // A row lacking either time is left out of writable and unzoned, yet may still count as
        // cr3 or early.
        if (recorded.isValid() && shifted.isValid()) {
            ++counts.writable;
            const exif_tag_map tags = cache->tags.value(path);
            const bool has_iptc = tags.contains(QStringLiteral("IPTC:DateCreated"))
                                  || tags.contains(QStringLiteral("IPTC:TimeCreated"));
            // iptc_timezone also reads empty for files with no IPTC time, so has_iptc keeps files
            // without IPTC out of this count.
            if (has_iptc && cache->info.value(path).value(QStringLiteral("iptc_timezone")).isEmpty())
                ++counts.unzoned;
        }
    }
    return counts;
}
