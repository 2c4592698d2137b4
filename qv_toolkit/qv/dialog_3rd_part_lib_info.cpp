/*
 * Builds a dark dialog of stacked entries: a header naming the application, a fixed Qt entry, then
 * whatever library entries are added after construction. library::create_layout builds each entry
 * as a vertical layout of its name, its description and an optional read-only licence text.
 * show_libraries creates the dialog, fills it and runs it, and exec fixes its size to the size
 * hint just before it is shown.
 */
#include "qv/dialog_3rd_part_lib_info.h"

#include "qv/resource_text.h"

#include <QGuiApplication>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qv {

QLayout* dialog_3rd_part_lib_info::library::create_layout() const
{
    auto* layout = new QVBoxLayout;
    // With zero margins the entry lines up with the dialog's own 20-pixel sides.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);

    // The widgets have no parent here; adding the layout to the dialog's layout reparents them to
    // the dialog.
    auto* name_label = new QLabel(name);
    name_label->setStyleSheet(QStringLiteral("font-size:14px; font-weight:bold;"));
    layout->addWidget(name_label);

    auto* description_label = new QLabel(description);
    description_label->setStyleSheet(QStringLiteral("font-size:12px;"));
    layout->addWidget(description_label);

    if (!license_resource.isEmpty()) {
        QString text;
        // A resource that cannot be read still gets a text box, showing an error line with its
        // path, so the entry is not dropped.
        if (!read_utf8_text(license_resource, &text))
            text = QStringLiteral("Could not open license text resource at ") + license_resource;
        auto* license = new QTextEdit;
        license->setPlainText(text);
        license->setReadOnly(true);
        layout->addWidget(license);
    }
    return layout;
}

dialog_3rd_part_lib_info::dialog_3rd_part_lib_info(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About 3rd party libraries"));
    setStyleSheet(QStringLiteral("QDialog{background-color:rgb(47,47,47); color:rgb(198,213,210);}"));

    entries_layout = new QVBoxLayout;
    entries_layout->setContentsMargins(20, 10, 20, 10);
    entries_layout->setSpacing(10);
    setLayout(entries_layout);

    auto* header = new QLabel(
        tr("%1 uses the following open source and/or 3rd party libraries:").arg(QGuiApplication::applicationDisplayName()));
    header->setStyleSheet(QStringLiteral("font-size:16px;"));
    entries_layout->addWidget(header);

    // QT_VERSION_STR is a string literal joined at compile time, so the entry names the Qt version
    // the program was built against. Its empty licence resource means no text box is shown.
    const library qt{QStringLiteral("Qt " QT_VERSION_STR),
                     tr("This software dynamically links to Qt which is licensed under the LGPL license.")
                         + QLatin1Char('\n') + tr("The source code for Qt SDK can be found at ")
                         + QStringLiteral("https://www.qt.io/."),
                     QString()};
    entries_layout->addLayout(qt.create_layout());
}

dialog_3rd_part_lib_info::~dialog_3rd_part_lib_info() = default;

int dialog_3rd_part_lib_info::show_libraries(QWidget* parent, const QList<library>& libraries)
{
    auto* dialog = new dialog_3rd_part_lib_info(parent);
    // With a parent, the dialog stays a child after it closes and is deleted together with the
    // parent.
    if (!parent)
        dialog->setAttribute(Qt::WA_DeleteOnClose);
    for (const library& entry : libraries)
        dialog->entries_layout->addLayout(entry.create_layout(), 0);
    return dialog->exec();
}

int dialog_3rd_part_lib_info::exec()
{
    // Done here rather than in the constructor so that entries added after construction count
    // toward the size, as they do in show_libraries.
    setFixedSize(sizeHint());
    return QDialog::exec();
}

} // namespace qv
