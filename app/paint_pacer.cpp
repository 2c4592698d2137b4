#include "paint_pacer.h"

paint_pacer::paint_pacer(const QList<QWidget*>& targets, int interval_ms)
    : interval_ms(interval_ms)
{
    for (QWidget* widget : targets)
        if (widget && widget->updatesEnabled())
            widgets << widget;
    set_enabled(false);
    since_paint.start();
}

paint_pacer::~paint_pacer()
{
    set_enabled(true);
}

void paint_pacer::step()
{
    if (since_paint.elapsed() < interval_ms)
        return;
    // Painted at once and closed again, so the reads in between do not
    // repaint for every row they add.
    set_enabled(true);
    for (const QPointer<QWidget>& widget : qAsConst(widgets))
        if (widget && widget->isVisible())
            widget->repaint();
    set_enabled(false);
    since_paint.restart();
}

void paint_pacer::set_enabled(bool enabled)
{
    for (const QPointer<QWidget>& widget : qAsConst(widgets))
        if (widget)
            widget->setUpdatesEnabled(enabled);
}
