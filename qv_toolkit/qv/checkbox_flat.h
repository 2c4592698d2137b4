#pragma once

#include "qv/checkbox.h"

#include <QImage>

namespace qv {

// Check box that draws one of three images over its face, fitted to a height
// of 14 pixels with the aspect of checked_image. The owner fills the images;
// while checked_image is empty nothing is drawn over the check box.
class checkbox_flat : public checkbox
{
    Q_OBJECT

public:
    explicit checkbox_flat(const QString& text = QString(), QWidget* parent = nullptr);
    ~checkbox_flat() override;

    QImage checked_image;
    QImage unchecked_image;
    QImage disabled_image;

protected:
    void paintEvent(QPaintEvent* e) override;
};

} // namespace qv
