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
    if (open) {
        set_enabled(false);
        open = false;
    }
    if (since_paint.elapsed() >= interval_ms) {
        // Enabling schedules a full update, painted by the next event pass.
        set_enabled(true);
        open = true;
        since_paint.restart();
    }
}

void paint_pacer::set_enabled(bool enabled)
{
    for (const QPointer<QWidget>& widget : qAsConst(widgets))
        if (widget)
            widget->setUpdatesEnabled(enabled);
}
