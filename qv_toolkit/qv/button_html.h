#pragma once

#include "qv/button.h"

namespace qv {

// qv::button whose face is rich text, rendered once into its icon.
class button_html : public button
{
    Q_OBJECT

public:
    explicit button_html(const QString& html, QWidget* parent = nullptr);
    explicit button_html(QWidget* parent = nullptr);
    ~button_html() override;
};

} // namespace qv
