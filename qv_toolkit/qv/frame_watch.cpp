#include "qv/frame_watch.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <utility>

namespace qv {

QMargins window_frame(const QWidget* window)
{
    const QWindow* handle = window->windowHandle();
    if (!handle)
        return {};
    const QMargins frame = handle->frameMargins();
    // Qt rounds the frame to whole pixels of the scaled screen; at a scaling
    // such as 150 % that can be less than the screen's own pixels it covers.
    const qreal ratio = handle->devicePixelRatio();
    if (ratio == std::floor(ratio))
        return frame;
    const auto widened = [](int side) { return side > 0 ? side + 1 : side; };
    return QMargins(widened(frame.left()), widened(frame.top()), widened(frame.right()), widened(frame.bottom()));
}

frame_watch::frame_watch(QWidget* window, std::function<void(const QMargins&)> framed)
    : QObject(window)
    , window(window)
    , framed(std::move(framed))
{
    window->installEventFilter(this);
}

void frame_watch::arm()
{
    armed = true;
}

bool frame_watch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window && armed && !check_queued) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
        case QEvent::WindowActivate:
            // From the event loop, outside the painting; the watch goes
            // with its window, and the check with it.
            check_queued = true;
            QMetaObject::invokeMethod(this, [this] { check(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void frame_watch::check()
{
    check_queued = false;
    if (!armed || !window->windowHandle() || !window->windowHandle()->isExposed())
        return;
    armed = false;
    const QMargins frame = window_frame(window);
    if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
        return;
    framed(frame);
}

} // namespace qv
