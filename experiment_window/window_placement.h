#pragma once

// Where the Experiments window opens: beside the main window where the
// screen has room for it, else over it, centred on it; never larger than the
// screen's available area.

#include <QMargins>
#include <QRect>
#include <QSize>

struct WindowSizes {
  QSize preferred;  // the size the window would like
  QSize least;      // the smallest at which everything in it can be used
  QMargins frame;   // the window manager's frame around the window's content
};

// The content geometry of a window of sizes next to the main window's frame
// main_frame, on a screen whose available area is available: to the right of
// it, else to its left, below or above it, in the first place with room for
// at least sizes.least, as large as the room allows up to sizes.preferred;
// where none has room, centred over the main window at sizes.preferred. The
// window's frame always lies within available, shrunk to it when need be.
QRect place_beside(const QRect& main_frame, const WindowSizes& sizes, const QRect& available);
