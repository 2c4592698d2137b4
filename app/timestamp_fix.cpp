#include "timestamp_fix.h"

#include "exif_cache.h"
#include "fix_precheck.h"
#include "fix_tags.h"
#include "paint_pacer.h"
#include "progress_run.h"
#include "utc_offset.h"
#include "table_data_model.h"

#include "qv/exiftool.h"
#include "qv/message_box.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace {

// The progress bar repaints at once on every new value, which costs about a
// tenth of a file's write; a few updates a second tell the user as much.
constexpr int repaint_ms = 80;

} // namespace

timestamp_fix::timestamp_fix(QWidget* dialog_parent, table_data_model& model, QProgressDialog& progress,
                             undo_map_type& undo_map)
    : dialog_parent(dialog_parent)
    , model(model)
    , progress(progress)
    , undo_map(undo_map)
{
}

QMessageBox::StandardButton timestamp_fix::ask(const QString& text, const QString& yes_text,
                                               const QString& no_text,
                                               QMessageBox::StandardButton escape_button) const
{
    return qv::message_box::question_yes_no(dialog_parent, tr("Continue?"), text, yes_text, no_text,
                                            QMessageBox::NoButton, escape_button);
}

bool timestamp_fix::confirm() const
{
    const fix_precheck counts = fix_precheck::count(model);
    // Only the button goes on. A question closed without an answer (the
    // application quitting under it, on SIGTERM for one) must not rewrite
    // every file, with an undo set that is gone once the program ends.
    const auto go_on = [this](const QString& text) {
        return ask(text, tr("Continue"), tr("Abort")) == QMessageBox::Yes;
    };

    if (model.alter_timezone) {
        return counts.cr3 == 0
               || go_on(tr("Trying to alter/set timezone of %1 CR3 images.\nThe CR3 format does not support timezone "
                           "information.\nAll other values except the timezone will work normally.")
                            .arg(counts.cr3));
    }
    if (counts.unzoned > 0
        && !go_on(tr("%1 files do not have any timezone information set and you have not specified a timezone to "
                     "use.\nIf you continue your computers local timezone will be used.\n\nWarning: Adding the "
                     "timezone to an image can not be undone.")
                      .arg(counts.unzoned)))
        return false;
    if (counts.early > 0
        && !go_on(tr("%1 files would be assigned a recording time prior to the 1st of January 1972 00:00:00.\nThe "
                     "files system time can't be altered to times before this point.\nIf you continue the files "
                     "date/time according to your operating system might not be correct (i.e. displayed as a date "
                     "in the future or simply stuck at the 1st of January 1972).\nThe EXIF timestamps can handle "
                     "this situation and dates prior to the 1st of January 1972 00:00:00 will be saved correctly.")
                      .arg(counts.early)))
        return false;
    return true;
}

QList<tag_backup> timestamp_fix::backup_tags(const QString& path, bool alter_timezone)
{
    const auto cache = exif_cache::instance();
    return fix_tags::backup(cache->tags.value(path), cache->info.value(path), alter_timezone);
}

timestamp_fix::outcome timestamp_fix::write_row(int row)
{
    const QString path = model.data(model.index(row, 0), Qt::UserRole).toString();
    const QDateTime recorded = model.data(model.index(row, 1), Qt::UserRole).toDateTime();
    const QDateTime shifted = model.data(model.index(row, 2), Qt::UserRole).toDateTime();
    if (!recorded.isValid() || !shifted.isValid())
        return row_result::skipped;

    const auto cache = exif_cache::instance();
    const exif_tag_map tags = cache->tags.value(path);
    const fix_tags::record info = cache->info.value(path);
    // An empty map is a read that failed: which dates the file has is not
    // known, and a backup of it would make undo delete the real ones.
    if (tags.isEmpty())
        return row_result::not_read;
    if (!fix_tags::storable(shifted))
        return row_result::out_of_range;
    if (!fix_tags::zone_exists(info, model.alter_timezone, model.timezone))
        return row_result::no_such_zone;
    // The new time and the backup both come from the tags read at load
    // time; written over another program's newer dates, they would lose
    // that program's change for good.
    const file_stamp now = file_stamp::of(path);
    if (!now.exists)
        return row_result::gone;
    const auto stamp = cache->stamps.constFind(path);
    if (stamp != cache->stamps.constEnd() && *stamp != now)
        return row_result::changed_on_disk;

    const fix_tags::copy_conflict conflict =
        fix_tags::conflicting_copies(tags, info, model.alter_timezone, cache->repeats.value(path));
    switch (conflict.what) {
    case fix_tags::copy_conflict::different_values:
        return {row_result::held_twice, conflict.tags};
    case fix_tags::copy_conflict::some_exif_records:
        return {row_result::in_some_exif_records, conflict.tags};
    case fix_tags::copy_conflict::some_iptc_blocks:
        return {row_result::in_some_iptc_blocks, conflict.tags};
    case fix_tags::copy_conflict::none:
        break;
    }

    const QList<tag_backup> backup = fix_tags::backup(tags, info, model.alter_timezone);
    const QStringList stuck = fix_tags::not_restorable(backup);
    if (!stuck.isEmpty())
        return {row_result::not_restorable, stuck};
    const exif_tag_map values = fix_tags::new_values(tags, info, shifted, model.alter_timezone, model.timezone);
    if (values.isEmpty())
        return row_result::nothing_to_write;

    const outcome what = write_checked(path, values);
    // A file ExifTool may have changed keeps its backup, so undo can put it
    // back. The stamp is taken once the read-back is in: from here on the
    // file is as the fix left it, and undo writes it only while it stays so.
    if (what.result != row_result::not_written)
        undo_map.insert(path, {backup, file_stamp::of(path)});
    return what;
}

timestamp_fix::outcome timestamp_fix::write_checked(const QString& path, const exif_tag_map& values)
{
    const qv::exif_checked_write write = qv::exiftool::write_tags_checked(path, values);
    switch (write.outcome) {
    case qv::exif_write_outcome::written: {
        const QStringList missed = fix_tags::not_taken(values, write.read_back);
        if (missed.isEmpty())
            return row_result::written;
        qWarning("%s: ExifTool did not take %s.", qUtf8Printable(path), qUtf8Printable(missed.join(", ")));
        return {row_result::not_taken, missed};
    }
    case qv::exif_write_outcome::unknown:
        // ExifTool stopped answering mid-write; the file may be changed all
        // the same.
        return row_result::unanswered;
    case qv::exif_write_outcome::not_written:
        break;
    }
    return row_result::not_written;
}

QString timestamp_fix::listed(const QString& path, const outcome& what) const
{
    // ExifTool writes a photo through this file and refuses to write the
    // photo while it exists: a write of it is still running (another
    // program's, or one that timed out here), or one was stopped while
    // copying back and left the file behind. Then it may be the only
    // complete copy, so it is named, never removed. A file that changed
    // since the fix leaves the undo for good, and says so instead.
    const QString temporary = path + QStringLiteral("_exiftool_tmp");
    if (what.result != row_result::changed_since_fix && QFileInfo::exists(temporary))
        return tr("%1 (the temporary file %2 blocks every write: a write of this photo is still running, or an "
                  "interrupted one left it behind)")
            .arg(path, temporary);
    const QString tags = what.tags.join(QStringLiteral(", "));
    switch (what.result) {
    case row_result::not_read:
        return tr("%1 (its dates could not be read when it was loaded)").arg(path);
    case row_result::out_of_range:
        return tr("%1 (the new time lies outside the years 1 to 9999, which a date can hold)").arg(path);
    case row_result::gone:
        return tr("%1 (the file is no longer there)").arg(path);
    case row_result::nothing_to_write:
        return tr("%1 (it holds no date to write)").arg(path);
    case row_result::changed_on_disk:
        return tr("%1 (changed by another program since it was loaded)").arg(path);
    case row_result::changed_since_fix:
        return tr("%1 (changed since it was fixed)").arg(path);
    case row_result::no_such_zone: {
        const fix_tags::record info = exif_cache::instance()->info.value(path);
        return tr("%1 (the time zone %2 does not exist)")
            .arg(path, utc_offset::shifted(info.value(QStringLiteral("iptc_timezone")), model.timezone));
    }
    case row_result::held_twice:
        return tr("%1 (holds %2 twice, with different values)").arg(path, tags);
    case row_result::in_some_exif_records:
        return tr("%1 (holds %2 in only some of its EXIF records)").arg(path, tags);
    case row_result::in_some_iptc_blocks:
        return tr("%1 (holds %2 in only some of its IPTC blocks)").arg(path, tags);
    case row_result::not_restorable:
        return tr("%1 (holds %2 as text that is no date, which ExifTool could not write back)").arg(path, tags);
    case row_result::not_written:
        return tr("%1 (ExifTool could not write it)").arg(path);
    case row_result::not_taken:
        return tr("%1 (ExifTool did not take %2)").arg(path, tags);
    case row_result::unanswered:
        return tr("%1 (ExifTool did not answer; the file may have been written)").arg(path);
    case row_result::skipped:
    case row_result::written:
        break;
    }
    return path;
}

void timestamp_fix::log_unseen(const char* what, const QStringList& files)
{
    // Critical, so that it goes to standard error: the log window is
    // gone with the application.
    for (const QString& file : files)
        qCritical("%s: %s", what, qUtf8Printable(file));
}

QStringList timestamp_fix::write_rows()
{
    const progress_run run(progress, model.rowCount());
    QCoreApplication::processEvents();

    QStringList failed;
    paint_pacer pacer({&progress}, repaint_ms);
    // The row count is read again for every row.
    for (int row = 0; row < model.rowCount(); ++row) {
        const outcome what = write_row(row);
        if (what.result != row_result::skipped && what.result != row_result::written)
            failed.append(listed(model.data(model.index(row, 0), Qt::UserRole).toString(), what));
        progress.setValue(row + 1);
        pacer.step();
        QCoreApplication::processEvents();
    }
    return failed;
}

bool timestamp_fix::keep_changes(const QStringList& failed) const
{
    if (failed.isEmpty())
        return true;
    // One substitution for both markers, so a path holding "%2" stays as it is.
    const QString text = tr("The following %1 files could not be fixed:\n%2\n\n Do you want to keep the changes in "
                            "the other files")
                             .arg(QString::number(failed.size()), failed.join(QLatin1Char('\n')));
    // Undoing rewrites every file that was fixed, so only the button does
    // it; Escape and the window's close button keep the changes, as does a
    // question closed without an answer: keeping writes nothing.
    const QMessageBox::StandardButton answer =
        ask(text, tr("Keep changes"), tr("Undo Changes"), QMessageBox::Yes);
    if (answer != QMessageBox::Yes && answer != QMessageBox::No)
        log_unseen("Not fixed", failed);
    return answer != QMessageBox::No;
}

void timestamp_fix::undo()
{
    // The undo of a fix that wrote no file has nothing to restore.
    const progress_run run(progress, undo_map.size());
    QCoreApplication::processEvents();

    QStringList not_restored;
    int done = 0;
    paint_pacer pacer({&progress}, repaint_ms);
    // The map's keys are taken first: restored files leave it on the way.
    const QStringList paths = undo_map.keys();
    for (const QString& path : paths) {
        const file_backup backup = undo_map.value(path);
        if (file_stamp::of(path) != backup.stamp) {
            // Another program dated it anew, or another photo took its
            // place: the old values would overwrite that for good.
            undo_map.remove(path);
            not_restored.append(listed(path, row_result::changed_since_fix));
        } else {
            const outcome what = write_checked(path, fix_tags::restore_values(backup.tags));
            if (what.result == row_result::written) {
                undo_map.remove(path);
            } else {
                // Kept for another try, from the state this one left.
                undo_map[path].stamp = file_stamp::of(path);
                not_restored.append(listed(path, what));
            }
        }
        progress.setValue(++done);
        pacer.step();
        QCoreApplication::processEvents();
    }

    if (!not_restored.isEmpty()) {
        const QMessageBox::StandardButton answer = qv::message_box::warning(
            dialog_parent, tr("Undo Changes"),
            tr("The following %1 files could not be restored:\n%2")
                .arg(QString::number(not_restored.size()), not_restored.join(QLatin1Char('\n'))));
        if (answer != QMessageBox::Ok)
            log_unseen("Not restored", not_restored);
    }
}
