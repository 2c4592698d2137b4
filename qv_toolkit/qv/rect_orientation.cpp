/*
 * Maps image regions through quarter turns using fractions of the source size, and fits the
 * largest rectangle of the source's shape inside the source once turned.
 */
#include "qv/rect_orientation.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace qv {

QRect map_rect_orientation(const QRect& rect, int orientation, const QSize& from, QSize to)
{
    if (from.width() <= 0 || from.height() <= 0)
        return QRect();
    if (to.width() < 0 || to.height() < 0)
        to = from.transposed();
    // C++ % keeps the sign, so -1 stays -1 and adding 4 makes it 3; 5 becomes 1.
    orientation %= 4;
    if (orientation < 0)
        orientation += 4;

    const double from_width = from.width();
    const double from_height = from.height();
    const double rx = rect.left() / from_width;
    const double ry = rect.top() / from_height;
    // Right minus left plus one is the QRect width, so each of these values is a fraction of the
    // image.
    const double rw = (rect.right() - rect.left() + 1) / from_width;
    const double rh = (rect.bottom() - rect.top() + 1) / from_height;

    double x = 0, y = 0, w = 0, h = 0;
    switch (orientation) {
    case 0:
        x = rx * from_width;
        y = ry * from_height;
        w = rw * from_width;
        h = rh * from_height;
        break;
    // The top edge becomes the right edge, so (10, 5, 20, 10) in 100x50 becomes (35, 10, 10, 20)
    // in 50x100.
    case 1:
        x = (1 - ry - rh) * to.width();
        y = rx * to.height();
        w = rh * to.width();
        h = rw * to.height();
        break;
    // Cases 0 and 2 keep the image size, so `to` is not used in them.
    case 2:
        x = (1 - rx - rw) * from_width;
        y = (1 - ry - rh) * from_height;
        w = rw * from_width;
        h = rh * from_height;
        break;
    default:
        x = ry * to.width();
        y = (1 - rx - rw) * to.height();
        w = rh * to.width();
        h = rw * to.height();
        break;
    }
    return QRect(qRound(x), qRound(y), qRound(w), qRound(h));
}

QRect largest_rotated_rect(const QRect& source, float degrees)
{
    if (source.width() <= 0 || source.height() <= 0)
        return QRect();
    const float angle = static_cast<float>(static_cast<float>(degrees / 180.0f) * M_PI);
    const float w = static_cast<float>(source.width());
    const float h = static_cast<float>(source.height());
    const float c = std::fabs(std::cos(angle));
    const float s = std::fabs(std::sin(angle));
    // k is the largest scale at which the source's shape, turned, still fits its width and height;
    // at 90 degrees a 200x100 source gets 0.5, giving 100x50 at offset (50, 25).
    const float k = std::min(h / (w * s + h * c), w / (w * c + h * s));
    const float fitted_width = w * k;
    const float fitted_height = h * k;
    // Centred on the source itself, so a source away from the origin gets a
    // result inside it rather than one cut off at its corner.
    const QRect fitted(source.left() + static_cast<int>(std::lround(w * 0.5f - fitted_width * 0.5f)),
                       source.top() + static_cast<int>(std::lround(h * 0.5f - fitted_height * 0.5f)),
                       static_cast<int>(std::lround(fitted_width)),
                       static_cast<int>(std::lround(fitted_height)));
    // Clipping keeps rounding from pushing the result past the source's edges.
    return fitted.intersected(source);
}

} // namespace qv
