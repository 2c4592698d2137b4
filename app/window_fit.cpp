/*
 * Keeps a window's client area when it fits the screen, and otherwise shrinks and centres it,
 * frame included, through one helper shared by both entry points.
 */
#include "window_fit.h"

namespace {

// Centred in the room, frame and all, no larger than the room allows.
QRect centred_within(const QRect& geometry, const QMargins& frame, const QRect& room)
{
    const QSize size = geometry.size().boundedTo(room.size().shrunkBy(frame));
    const QSize outer = size.grownBy(frame);
    // A room 1000 wide at x 0 and an outer width of 900 put the frame's corner at x 50; the client
    // area starts frame.left() further in.
    const QPoint corner = room.topLeft()
                          + QPoint((room.width() - outer.width()) / 2, (room.height() - outer.height()) / 2);
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}

} // namespace

QRect fitted_geometry(const QRect& geometry, const QMargins& frame, const QRect& room)
{
    const QSize most = room.size().shrunkBy(frame);
    if (geometry.width() <= most.width() && geometry.height() <= most.height())
        return geometry;
    return centred_within(geometry, frame, room);
}

QRect kept_within(const QRect& geometry, const QMargins& frame, const QRect& room)
{
    if (room.contains(geometry.marginsAdded(frame)))
        return geometry;
    return centred_within(geometry, frame, room);
}
