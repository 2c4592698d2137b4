#pragma once

#include <QCheckBox>
#include <QColor>

namespace qv {

// Check box whose look is set by set_style: a coloured square indicator, the
// toolkit's indicator images or caller-given images.
class checkbox : public QCheckBox
{
    Q_OBJECT

public:
    explicit checkbox(const QString& text = QString(), QWidget* parent = nullptr);
    ~checkbox() override;

    // A transparent-black indicator_color and no images select the toolkit's
    // images; an unchecked_image is used only together with a checked_image.
    void set_style(int spacing, const QColor& indicator_color, const QString& checked_image,
                   const QString& unchecked_image, const QColor& text_color);
};

} // namespace qv
