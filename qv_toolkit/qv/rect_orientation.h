#pragma once

#include <QRect>
#include <QSize>

namespace qv {

// The region `rect` of an image of size `from` after the image is turned by
// `orientation` quarter turns (any integer; -1 is 3); `to` is the turned
// image's size, and an invalid `to` means `from` transposed. An empty `from`
// has no regions and gives a null rectangle.
QRect map_rect_orientation(const QRect& rect, int orientation, const QSize& from, QSize to);

// The largest rectangle of the source's aspect ratio inside the source turned
// by `degrees`, centred on the source and cut to it. An empty source gives a
// null rectangle.
QRect largest_rotated_rect(const QRect& source, float degrees);

} // namespace qv
