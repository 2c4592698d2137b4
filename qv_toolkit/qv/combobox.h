#pragma once

#include <QComboBox>

namespace qv {

// Dark combo box that also reports every mouse release, and can be told to
// leave the wheel to its parent (useful inside scrolled panels).
class combobox : public QComboBox
{
    Q_OBJECT

public:
    explicit combobox(QWidget* parent = nullptr);
    ~combobox() override;

    bool ignore_wheel = false;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

} // namespace qv
