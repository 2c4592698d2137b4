#pragma once

#include "qv/termination_quit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

namespace qv {

// The application object. While the main window is shown it also receives
// every event sent to the application, so a file-open request from the
// system reaches the window's own event handler. SIGTERM quits it in order.
template <class MainWindow>
class application : public QApplication
{
public:
    application(int& argc, char** argv)
        : QApplication(argc, argv)
    {
        termination_quit::install();
    }

    ~application() override { window.clear(); }

    // Set by whoever creates the main window; clears itself when the window goes.
    QPointer<MainWindow> window;

protected:
    bool event(QEvent* e) override
    {
        // A deferred delete may destroy this object inside the base handler,
        // so nothing of it may be touched afterwards.
        const QEvent::Type type = e->type();
        const bool result = QApplication::event(e);
        // Both are addressed to the application object itself: handed on they
        // would run a queued call a second time or delete the window.
        if (type == QEvent::MetaCall || type == QEvent::DeferredDelete)
            return result;
        if (window && window->isVisible())
            return static_cast<QObject*>(window.data())->event(e);
        return result;
    }
};

} // namespace qv
