#pragma once

#include <QStringList>
#include <QWidget>

class QDragEnterEvent;
class QDropEvent;

// The drop zone of the main window: takes dropped local files and the files
// directly inside dropped folders, and hands them on as one list.
class drop_files_widget : public QWidget
{
    Q_OBJECT

public:
    explicit drop_files_widget(QWidget* parent = nullptr);
    ~drop_files_widget() override;

    // The regular files a dropped path stands for: the path itself, or the
    // readable, non-hidden files directly inside a folder.
    static QStringList files_of(const QString& path);

signals:
    void files_dropped(QStringList filenames);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
