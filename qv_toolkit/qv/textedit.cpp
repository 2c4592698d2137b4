/*
 * Forwards both constructors to QTextEdit unchanged; only the class name differs.
 */
#include "qv/textedit.h"

namespace qv {

textedit::textedit(QWidget* parent) : QTextEdit(parent) {}

textedit::textedit(const QString& text, QWidget* parent) : QTextEdit(text, parent) {}

textedit::~textedit() = default;

} // namespace qv
