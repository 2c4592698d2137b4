#pragma once

#include <QPushButton>
#include <QRect>

namespace qv {

// Flat push button that flashes a light frame for 200 ms when released. With
// an invalid highlight_rect the frame is a style-sheet border taking the place
// of the margin; with a valid one it is painted as that rectangle.
class button : public QPushButton
{
    Q_OBJECT

public:
    explicit button(const QString& text = QString(), QWidget* parent = nullptr);
    button(QWidget* parent, const QRect& rect);
    ~button() override;

    bool highlight = false;
    QRect highlight_rect;

public slots:
    void deaktivate_highlight();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qv
