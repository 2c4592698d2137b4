#include "qv/button_combobox.h"

#include <QPainter>

namespace qv {

// popup is a member object, so no widget may own it: as a child of the
// box's window it could be deleted by that window first. It is a frameless
// tool window instead, placed where the box's window would show a child.
button_combobox::combo_box_widget::combo_box_widget(QWidget* owner_box)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), owner(owner_box)
{
}

button_combobox::combo_box_widget::~combo_box_widget() = default;

button_combobox::button_combobox(QWidget* parent) : QComboBox(parent), popup(this)
{
    setFocusPolicy(Qt::NoFocus);
}

button_combobox::~button_combobox() = default;

void button_combobox::mousePressEvent(QMouseEvent* e)
{
    QComboBox::mousePressEvent(e);
    emit clicked();
    update();
}

void button_combobox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (custom_paint)
        custom_paint(painter);
}

void button_combobox::showPopup()
{
    QComboBox::showPopup();
    if (skip_popup) {
        skip_popup = false;
        update();
        return;
    }
    if (popup.isVisible()) {
        popup.hide();
        hidePopup();
        update();
        return;
    }
    QWidget* top = window();
    const QPoint in_window = mapTo(top, QPoint(0, height() - 1));
    popup.move(top->mapToGlobal(in_window));
    popup.show();
    update();
}

} // namespace qv
