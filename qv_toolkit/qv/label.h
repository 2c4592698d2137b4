#pragma once

#include <QLabel>

#include <functional>

class QPainter;

namespace qv {

// Label whose whole painting a caller can take over through custom_paint.
class label : public QLabel
{
public:
    explicit label(const QString& text = QString(), QWidget* parent = nullptr);
    ~label() override;

    // When set, it draws the label instead of QLabel; it gets a painter on
    // the label without render hints.
    std::function<void(QPainter&)> custom_paint;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qv
