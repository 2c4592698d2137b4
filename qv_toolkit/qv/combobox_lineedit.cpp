#include "qv/combobox_lineedit.h"

#include <QTimer>

namespace qv {

combobox_lineedit::combobox_lineedit(QWidget* parent) : QLineEdit(parent) {}

combobox_lineedit::combobox_lineedit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

combobox_lineedit::~combobox_lineedit() = default;

void combobox_lineedit::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // A click that gives the focus would place the cursor after our selection
    // and undo it; select once that click has been handled.
    QTimer::singleShot(0, Qt::PreciseTimer, this, &QLineEdit::selectAll);
}

} // namespace qv
