#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <cstddef>
#include <memory>

namespace qv::qt {

// A widget that the copies of one value share. The last copy to let go
// deletes it; when its parent widget deletes it first, every copy reads null.
// Copies may be let go on any thread, the widget is deleted on the GUI thread.
class shared_widget
{
public:
    shared_widget() = default;
    shared_widget(std::nullptr_t) {}
    // Takes the widget over; no other shared_widget may hold it.
    explicit shared_widget(QWidget* widget)
        : holder(std::make_shared<guard>(widget))
    {
    }

    QWidget* get() const { return holder ? holder->widget.data() : nullptr; }
    operator QWidget*() const { return get(); }
    QWidget* operator->() const { return get(); }
    // Whether a copy besides this one holds the widget.
    bool shared() const { return holder.use_count() > 1; }

private:
    struct guard
    {
        explicit guard(QWidget* widget)
            : widget(widget)
        {
        }
        guard(const guard&) = delete;
        guard& operator=(const guard&) = delete;
        ~guard()
        {
            QCoreApplication* application = QCoreApplication::instance();
            if (!application || QThread::currentThread() == application->thread()) {
                delete widget.data();
                return;
            }
            // A widget must not be deleted off its own thread, nor even
            // looked at there: its parent may be deleting it on the GUI
            // thread this very moment. So the guarded pointer is only read
            // back there, as deleteLater() would, once the thread gets back
            // to its event loop.
            QMetaObject::invokeMethod(
                application, [gone = widget] { delete gone.data(); }, Qt::QueuedConnection);
        }

        QPointer<QWidget> widget;
    };

    std::shared_ptr<guard> holder;
};

} // namespace qv::qt
