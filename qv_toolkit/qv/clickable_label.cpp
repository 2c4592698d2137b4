/*
 * Label that emits clicked on a left-button press and records the press's keyboard modifiers until
 * the release. It swaps its style sheet between underlined and plain as the pointer enters and
 * leaves.
 */
#include "qv/clickable_label.h"

#include <QMouseEvent>

namespace qv {

clickable_label::clickable_label(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    apply_decoration(QStringLiteral("none"));
}

clickable_label::~clickable_label() = default;

void clickable_label::apply_decoration(const QString& decoration)
{
    // Each call replaces the label's whole style sheet, tooltip rule included, so a sheet set from
    // outside is lost at the next enter or leave.
    setStyleSheet(QStringLiteral("QLabel { text-decoration: %1; }QToolTip { border:1px solid "
                                 "rgb(99,99,99);background-image:none;background-color:rgb(47,47,47); }")
                      .arg(decoration));
}

void clickable_label::mousePressEvent(QMouseEvent* e)
{
    // Stored before clicked is emitted so connected slots can read it; a press of any button
    // updates it, not only a left press.
    last_press_modifiers = int(e->modifiers());
    if (e->button() == Qt::LeftButton)
        emit clicked();
}

void clickable_label::mouseReleaseEvent(QMouseEvent* e)
{
    QLabel::mouseReleaseEvent(e);
    // Cleared after the base handling, so the value only holds while a press is being handled.
    last_press_modifiers = 0;
}

void clickable_label::enterEvent(QEvent* e)
{
    QLabel::enterEvent(e);
    if (underline_on_hover)
        apply_decoration(QStringLiteral("underline"));
}

void clickable_label::leaveEvent(QEvent* e)
{
    QLabel::leaveEvent(e);
    if (underline_on_hover)
        apply_decoration(QStringLiteral("none"));
}

} // namespace qv
