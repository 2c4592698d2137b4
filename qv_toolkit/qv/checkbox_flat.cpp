/*
 * Paints the normal check box first, then draws over it the image for the current state (disabled,
 * else checked, else unchecked). The image sits at the left edge, centred vertically, and is sized
 * from checked_image's aspect ratio whichever image is drawn.
 */
#include "qv/checkbox_flat.h"

#include <QPainter>

namespace qv {

checkbox_flat::checkbox_flat(const QString& text, QWidget* parent) : checkbox(text, parent) {}

checkbox_flat::~checkbox_flat() = default;

void checkbox_flat::paintEvent(QPaintEvent* e)
{
    QCheckBox::paintEvent(e);
    // The drawn size comes from checked_image; without it there is no aspect
    // to keep (0 / 0), so nothing is drawn.
    if (checked_image.isNull())
        return;

    const double ratio = double(checked_image.width()) / double(checked_image.height());
    int width = 0;
    int height = 0;
    // A 28×14 image has ratio 2 and is drawn 28×14. Above a ratio of about 714.2, the width is
    // capped at 9999 and the height shrinks instead.
    if (ratio <= 9999.0 / 14.0) {
        height = 14;
        width = static_cast<int>(ratio * 14.0);
    } else {
        width = 9999;
        height = static_cast<int>(9999.0 / ratio);
    }

    const QImage& image = !isEnabled() ? disabled_image : isChecked() ? checked_image : unchecked_image;
    if (image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The image is centred vertically: a widget 20 pixels high with a 14-pixel image gives a top
    // of 10 − 7 = 3.
    painter.drawImage(QRect(0, this->height() / 2 - height / 2, width, height), image);
}

} // namespace qv
