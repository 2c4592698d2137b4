#pragma once

#include <QPointer>
#include <QWidget>

#include <cstddef>
#include <memory>

namespace qv::qt {

// A widget that the copies of one value share. The last copy to let go
// deletes it; when its parent widget deletes it first, every copy reads null.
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
        ~guard() { delete widget.data(); }

        QPointer<QWidget> widget;
    };

    std::shared_ptr<guard> holder;
};

} // namespace qv::qt
