#pragma once

#include <QColor>
#include <QLineEdit>

namespace qv {

// Dark line edit. Its sheet addresses the class by name ("qv--lineedit"), so
// the class must keep that name for the look to apply.
class lineedit : public QLineEdit
{
    Q_OBJECT

public:
    explicit lineedit(QWidget* parent = nullptr);
    ~lineedit() override;

    QColor default_border_color{99, 99, 99};
    QColor border_color{default_border_color};

private:
    void apply_style();
};

} // namespace qv
