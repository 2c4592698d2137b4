/*
 * Push button whose face is drawn only by custom_paint; it accepts every drag that enters and
 * hands drops to custom_drop, or to QWidget's own drop handling when no hook is set.
 */
#include "qv/button_custom.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QPainter>

namespace qv {

button_custom::button_custom(const QString& text, QWidget* parent) : QPushButton(text, parent)
{
    setFocusPolicy(Qt::NoFocus);
}

button_custom::~button_custom() = default;

void button_custom::paintEvent(QPaintEvent* e)
{
    Q_UNUSED(e)
    if (!custom_paint)
        return;
    QPainter painter(this);
    custom_paint(painter);
}

void button_custom::dragEnterEvent(QDragEnterEvent* e)
{
    e->acceptProposedAction();
}

void button_custom::dropEvent(QDropEvent* e)
{
    if (custom_drop)
        custom_drop(e);
    else
        QWidget::dropEvent(e);
}

} // namespace qv
