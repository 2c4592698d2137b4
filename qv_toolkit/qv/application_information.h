#pragma once

#include <QMap>
#include <QString>

class QWidget;

namespace qv {

// Makes Ctrl+Shift+G show the report while any window of the application is
// active. The shortcut belongs to window, which also parents the box; extra
// adds "key:\t\tvalue" lines in key order.
void install_application_information(QWidget* window, QMap<QString, QString> extra);
void show_application_information(QWidget* window, const QMap<QString, QString>& extra);

// The report: system, build, application and component revisions, then the
// extra lines when there are any.
QString application_information_text(const QMap<QString, QString>& extra);

} // namespace qv
