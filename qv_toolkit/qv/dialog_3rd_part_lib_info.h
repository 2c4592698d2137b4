#pragma once

#include <QDialog>
#include <QString>

class QLayout;
class QVBoxLayout;

namespace qv {

// Lists the libraries and programs the application uses. Qt is always
// listed; callers add one entry per further library to entries_layout.
class dialog_3rd_part_lib_info : public QDialog
{
    Q_OBJECT

public:
    struct library
    {
        QString name;
        QString description;
        // Resource path of a licence text shown below the description, or
        // empty for none.
        QString license_resource;

        // The entry's widgets in a new layout; add it to entries_layout,
        // which hands the widgets to the dialog.
        QLayout* create_layout() const;
    };

    explicit dialog_3rd_part_lib_info(QWidget* parent = nullptr);

    // Runs a new dialog listing Qt and the given libraries. It stays a child
    // of parent until that goes; without a parent it goes when closed.
    static int show_libraries(QWidget* parent, const QList<library>& libraries);
    ~dialog_3rd_part_lib_info() override;

    QVBoxLayout* entries_layout = nullptr;

public slots:
    // Fixed to the size the entries need, then modal.
    int exec() override;
};

} // namespace qv
