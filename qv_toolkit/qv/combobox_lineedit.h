#pragma once

#include <QLineEdit>

namespace qv {

// Line edit for editable combo boxes: getting the focus selects the whole
// text, so typing replaces it.
class combobox_lineedit : public QLineEdit
{
    Q_OBJECT

public:
    explicit combobox_lineedit(QWidget* parent = nullptr);
    explicit combobox_lineedit(const QString& text, QWidget* parent = nullptr);
    ~combobox_lineedit() override;

protected:
    void focusInEvent(QFocusEvent* e) override;
};

} // namespace qv
