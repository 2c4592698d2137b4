#pragma once

#include <QInputDialog>
#include <QLineEdit>
#include <QString>
#include <QStringList>

namespace qv {

// When true the input dialogs below use the flat sheet instead of the framed one.
extern bool input_dialog_flat_style;

void style_input_dialog(QInputDialog* dialog);
void style_input_dialog_flat(QInputDialog* dialog);

// Dark counterparts of QInputDialog's static getters. A cancelled dialog gives
// value for the numbers, the item at current for get_item and a null string for
// the texts; ok may be null.
double get_double(QWidget* parent, const QString& title, const QString& label, double value = 0,
                  double min = -2147483647, double max = 2147483647, int decimals = 1, bool* ok = nullptr,
                  Qt::WindowFlags flags = Qt::WindowFlags());
int get_int(QWidget* parent, const QString& title, const QString& label, int value = 0, int min = -2147483647,
            int max = 2147483647, int step = 1, bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
QString get_item(QWidget* parent, const QString& title, const QString& label, const QStringList& items,
                 int current = 0, bool editable = true, bool* ok = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                 Qt::InputMethodHints hints = Qt::ImhNone);
QString get_multi_line_text(QWidget* parent, const QString& title, const QString& label,
                            const QString& text = QString(), bool* ok = nullptr,
                            Qt::WindowFlags flags = Qt::WindowFlags(), Qt::InputMethodHints hints = Qt::ImhNone);
QString get_text(QWidget* parent, const QString& title, const QString& label,
                 QLineEdit::EchoMode mode = QLineEdit::Normal, const QString& text = QString(), bool* ok = nullptr,
                 Qt::WindowFlags flags = Qt::WindowFlags(), Qt::InputMethodHints hints = Qt::ImhNone,
                 const QString& ok_text = QString(), const QString& cancel_text = QString());

} // namespace qv
