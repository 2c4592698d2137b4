#pragma once

#include <QLabel>

namespace qv {

// Link-like label: pointing-hand cursor, underlined while the pointer is over
// it (unless underline_on_hover is off), clicked on a left-button press.
class clickable_label : public QLabel
{
    Q_OBJECT

public:
    explicit clickable_label(const QString& text = QString(), QWidget* parent = nullptr);
    ~clickable_label() override;

    bool underline_on_hover = true;
    // Keyboard modifiers of the press being handled, so a receiver of
    // clicked can tell a Ctrl+click; 0 again after the release.
    int last_press_modifiers = 0;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    void apply_decoration(const QString& decoration);
};

} // namespace qv
