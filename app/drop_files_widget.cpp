/*
 * Turns a drag of local files or folders into one flat list of regular files: dragEnterEvent
 * accepts anything offering a URI list, dropEvent keeps the local URLs, expands each through
 * files_of, and emits the result as files_dropped.
 */
#include "drop_files_widget.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

drop_files_widget::drop_files_widget(QWidget* parent)
    : QWidget(parent)
{
}

drop_files_widget::~drop_files_widget() = default;

QStringList drop_files_widget::files_of(const QString& path)
{
    QStringList candidates;
    const QFileInfo info(path);
    if (info.isDir()) {
        // Hidden entries are left out because QDir::Hidden is not asked for;
        // subfolders because only files are.
        const QFileInfoList entries =
            QDir(path).entryInfoList(QDir::Files | QDir::Readable | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries)
            candidates << entry.absoluteFilePath();
    } else {
        candidates << path;
    }

    // Each candidate is checked again, so a dropped path that is neither file nor folder, or has
    // vanished, contributes nothing.
    QStringList files;
    for (const QString& candidate : qAsConst(candidates))
        if (QFileInfo(candidate).isFile())
            files << candidate;
    return files;
}

void drop_files_widget::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        event->acceptProposedAction();
}

void drop_files_widget::dropEvent(QDropEvent* event)
{
    QStringList files;
    if (event->mimeData()->hasUrls()) {
        const QList<QUrl> urls = event->mimeData()->urls();
        for (const QUrl& url : urls)
            if (url.isLocalFile())
                files << files_of(url.toLocalFile());
    }
    // Emitted even when nothing survives; a drop of only web links gives an empty list.
    emit files_dropped(files);
    event->acceptProposedAction();
}
