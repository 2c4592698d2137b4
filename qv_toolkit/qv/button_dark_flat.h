#pragma once

#include "qv/button_dark.h"

namespace qv {

// Dark button with a flat frame and smaller grey text; checked shows as light
// text instead of a pressed frame. Style name, alignment, padding and text
// colour do not reach its sheet.
class button_dark_flat : public button_dark
{
    Q_OBJECT

public:
    explicit button_dark_flat(const QString& text = QString(), QWidget* parent = nullptr);
    ~button_dark_flat() override;
};

} // namespace qv
