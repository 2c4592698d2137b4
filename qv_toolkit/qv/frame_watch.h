#pragma once

#include <QMargins>
#include <QObject>

#include <functional>

class QWidget;

namespace qv {

// The frame the window manager draws around a top-level window, as far as
// Qt knows it now; null while there is none.
QMargins window_frame(const QWidget* window);

// Waits for the window manager's frame of a top-level window. An X11
// window manager frames a window only after it is shown, and the frame
// shows in no event of its own; but the window is moved into it, then
// shown (painted) and activated. Until the window is exposed, Qt works the
// frame out from the window tree, which gives nonsense while the manager is
// still building it. Armed after a fit that knew no frame, the watch hands
// the frame, once it holds, to `framed`, from the event loop; a window
// exposed without a frame has no window manager to frame it.
class frame_watch : public QObject
{
public:
    // Owned by `window`; `framed` runs at most once per arm().
    frame_watch(QWidget* window, std::function<void(const QMargins&)> framed);

    void arm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void check();

    QWidget* window;
    std::function<void(const QMargins&)> framed;
    bool armed = false;
    bool check_queued = false;
};

} // namespace qv
