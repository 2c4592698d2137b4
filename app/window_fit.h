#pragma once

#include <QMargins>
#include <QRect>

// The geometry a window opens with: its own where the screen has room for
// it, frame included; on a smaller screen (a small one, or one with a large
// display scaling) shrunk to the room and placed inside it, so that no part
// of it opens off-screen.
//
// `geometry` is the window's client area, `frame` its decoration as the
// platform reports it and `room` the screen's available area. Returns the
// client area to give the window: `geometry` itself when it fits, so that
// the platform still places it.
QRect fitted_geometry(const QRect& geometry, const QMargins& frame, const QRect& room);

// The same for a window whose place is already chosen: `geometry` itself
// when its frame lies within `room`, otherwise shrunk to the room and
// centred in it, frame and all. An X11 window manager makes its frame only
// after the window was placed without one, which can leave the title bar
// above the screen's edge.
QRect kept_within(const QRect& geometry, const QMargins& frame, const QRect& room);
