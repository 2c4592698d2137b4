#pragma once

#include "file_backup.h"
#include "tag_backup.h"

#include "qv/exiftool.h"

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QProgressDialog;
class QWidget;
class table_data_model;

// The steps of the main window's fix and undo: the questions asked before
// and after, writing the new times row by row, and writing the backups back.
// The window owns the table, the progress dialog and the undo map, and keeps
// the undo button and the order of the steps; texts belong to its context.
class timestamp_fix
{
    Q_DECLARE_TR_FUNCTIONS(MainWindow)

public:
    using undo_map_type = QMap<QString, file_backup>;

    timestamp_fix(QWidget* dialog_parent, table_data_model& model, QProgressDialog& progress,
                  undo_map_type& undo_map);

    // Asks about the risky situations of this table; false as soon as the
    // user chooses "Abort".
    bool confirm() const;

    // Writes the new time of every row and keeps the backup of every file
    // that may have been written. Returns the files that could not be fixed.
    // Between files all pending events are processed.
    QStringList write_rows();

    // Lists the files that could not be fixed; false when the user chooses
    // "Undo Changes".
    bool keep_changes(const QStringList& failed) const;

    // Writes every backup back. A file that was restored leaves the undo
    // map, and so does one that changed since the fix, unwritten; the
    // others stay in it. Both kinds are listed in one message.
    void undo();

    // What the file held before the fix, from the tag cache: the tags a fix
    // with or without a time-zone shift writes into it.
    static QList<tag_backup> backup_tags(const QString& path, bool alter_timezone);

private:
    enum class row_result {
        skipped,
        written,
        // Left unwritten, each for the reason the list gives.
        not_read,
        out_of_range,
        gone,
        nothing_to_write,
        changed_on_disk,
        no_such_zone,
        held_twice,
        in_some_exif_records,
        in_some_iptc_blocks,
        not_restorable,
        changed_since_fix,
        not_written,
        // Maybe written: kept for undo.
        not_taken,
        unanswered
    };

    // What became of one file, and the dates its reason names: those a
    // write did not take, or those whose copies stand in the way.
    struct outcome
    {
        outcome(row_result result, const QStringList& tags = {})
            : result(result)
            , tags(tags)
        {
        }

        row_result result;
        QStringList tags;
    };

    outcome write_row(int row);
    // Writes the values and reads them back: written, not_taken (with the
    // dates that did not land; logged), unanswered or not_written. Only a
    // file that was not written is sure to be as it was.
    static outcome write_checked(const QString& path, const exif_tag_map& values);
    // The file as the final message lists it, with its reason.
    QString listed(const QString& path, const outcome& what) const;
    // Writes a list that no one saw to the log, which reaches standard
    // error too: the application was quitting and closed the message.
    static void log_unseen(const char* what, const QStringList& files);
    // The button clicked, or escape_button for Escape and the window's close
    // button (NoButton: Qt's choice, "No"); another value when the question
    // was closed without an answer.
    QMessageBox::StandardButton ask(const QString& text, const QString& yes_text, const QString& no_text,
                                    QMessageBox::StandardButton escape_button = QMessageBox::NoButton) const;

    QWidget* dialog_parent;
    table_data_model& model;
    QProgressDialog& progress;
    undo_map_type& undo_map;
};
