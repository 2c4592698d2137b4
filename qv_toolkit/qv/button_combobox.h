#pragma once

#include <QComboBox>
#include <QWidget>

#include <functional>

class QPainter;

namespace qv {

// Combo box that acts as a button: it draws only what custom_paint draws, and
// its drop-down opens and closes a widget of the caller's (popup) below the
// box instead of the item list.
class button_combobox : public QComboBox
{
    Q_OBJECT

public:
    // The caller fills it with its own widgets and layout. It is a window of
    // its own, shown at the box's lower left corner.
    class combo_box_widget : public QWidget
    {
    public:
        explicit combo_box_widget(QWidget* owner_box);
        ~combo_box_widget() override;

        QWidget* owner = nullptr;
    };

    explicit button_combobox(QWidget* parent = nullptr);
    ~button_combobox() override;

    std::function<void(QPainter&)> custom_paint;
    QString text;
    // The next showPopup only clears it and leaves popup as it is.
    bool skip_popup = false;
    combo_box_widget popup;

    void showPopup() override;

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qv
