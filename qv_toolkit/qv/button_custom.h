#pragma once

#include <QPushButton>

#include <functional>

class QPainter;

namespace qv {

// Push button whose whole face is painted by its owner; without custom_paint
// it is invisible but still clickable. Accepts any drag; drops go to
// custom_drop when set (drops must be enabled by the owner).
class button_custom : public QPushButton
{
    Q_OBJECT

public:
    explicit button_custom(const QString& text = QString(), QWidget* parent = nullptr);
    ~button_custom() override;

    std::function<void(QPainter&)> custom_paint;
    std::function<void(QDropEvent*)> custom_drop;

protected:
    void paintEvent(QPaintEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
};

} // namespace qv
