#pragma once

#include "qv/button_dark_flat.h"

namespace qv {

// Flat dark button drawn as a rounded filled box that lightens when checked
// and under the pointer.
class button_dark_round : public button_dark_flat
{
    Q_OBJECT

public:
    explicit button_dark_round(const QString& text = QString(), QWidget* parent = nullptr);
    ~button_dark_round() override;
};

} // namespace qv
