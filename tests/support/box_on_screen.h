#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QList>
#include <QMessageBox>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QString>

// Where a shown message box and its buttons lie on the screen, and how its
// text scrolls when it is too long for the screen.
struct box_on_screen
{
    bool shown = false;
    QRect room; // the screen's available geometry
    QRect frame;
    QList<QRect> buttons; // global
    QString text;
    qreal pixel_ratio = 0;
    bool scrolls = false;
    // Scrolled to its end, the text's last line shows in full.
    bool last_line_shown = false;
    // No line is wider than the area.
    bool whole_width = false;

    // Fits, and scrolls through all of its text.
    bool settled() const { return fits() && scrolls && last_line_shown && whole_width; }

    // Where the box lies, for a failure message.
    QString where() const
    {
        return QStringLiteral("box %1,%2 %3x%4 on %5x%6")
            .arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(room.width())
            .arg(room.height());
    }

    bool fits() const
    {
        if (!room.contains(frame) || buttons.isEmpty())
            return false;
        for (const QRect& button : buttons)
            if (!room.contains(button))
                return false;
        return true;
    }
};

// Looks at a shown box; a text that scrolls is scrolled to its end.
inline box_on_screen look_at(QMessageBox* box)
{
    box_on_screen seen;
    seen.shown = box->isVisible();
    seen.room = box->screen()->availableGeometry();
    seen.frame = box->frameGeometry();
    for (QAbstractButton* button : box->buttons())
        seen.buttons << QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
    seen.text = box->text();
    seen.pixel_ratio = box->devicePixelRatioF();
    auto* area = box->findChild<QScrollArea*>();
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!area || !label || !area->isVisible() || !label->isVisible() || !area->isAncestorOf(label))
        return seen;
    QScrollBar* bar = area->verticalScrollBar();
    seen.scrolls = bar->isVisible() && bar->maximum() > 0;
    bar->setValue(bar->maximum());
    const QWidget* view = area->viewport();
    const int needed = label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
    const int bottom = label->mapTo(view, QPoint(0, label->height())).y();
    seen.last_line_shown = label->height() >= needed && bottom <= view->height() && bottom > view->height() / 2;
    seen.whole_width = area->horizontalScrollBar()->maximum() == 0 && label->width() <= view->width();
    return seen;
}

