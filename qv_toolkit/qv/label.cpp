/*
 * Label painted by custom_paint when it is set, otherwise as a plain QLabel.
 */
#include "qv/label.h"

#include <QPainter>

namespace qv {

label::label(const QString& text, QWidget* parent) : QLabel(text, parent) {}

label::~label() = default;

void label::paintEvent(QPaintEvent* e)
{
    if (!custom_paint) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter painter(this);
    custom_paint(painter);
}

} // namespace qv
