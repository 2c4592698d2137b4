#include "window_fit.h"

QRect fitted_geometry(const QRect& geometry, const QMargins& frame, const QRect& room)
{
    const QSize most = room.size().shrunkBy(frame);
    if (geometry.width() <= most.width() && geometry.height() <= most.height())
        return geometry;

    // Centred in the room, frame and all.
    const QSize size = geometry.size().boundedTo(most);
    const QSize outer = size.grownBy(frame);
    const QPoint corner = room.topLeft()
                          + QPoint((room.width() - outer.width()) / 2, (room.height() - outer.height()) / 2);
    return QRect(corner + QPoint(frame.left(), frame.top()), size);
}
