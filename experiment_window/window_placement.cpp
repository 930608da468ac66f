/*
 * Tries the four sides of the main window in turn, takes the first whose room holds the least
 * frame, and otherwise centres the window over the main one. The window manager's margins are
 * added before sizes are compared and come off only in the returned rectangle, after the frame is
 * clamped into its area.
 */
#include "experiment_window/window_placement.h"

#include <algorithm>

namespace {
// frame moved, and shrunk if need be, to lie within area.
QRect fitted(QRect frame, const QRect& area) {
  // Shrinking comes first: std::clamp needs a lower bound not above the upper, which fails for a
  // frame larger than area.
  frame.setSize(frame.size().boundedTo(area.size()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() - frame.width() + 1));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() - frame.height() + 1));
  return frame;
}

// The room next to main_frame on one side, within available.
QRect room_beside(const QRect& main_frame, const QRect& available, int side) {
  // QRect's right() and bottom() are the last pixels inside: at left 100 and width 800, right() is
  // 899, so the room starts at 900.
  QRect room = available;
  switch (side) {
    case 0:
      room.setLeft(main_frame.right() + 1);
      break;
    case 1:
      room.setRight(main_frame.left() - 1);
      break;
    case 2:
      room.setTop(main_frame.bottom() + 1);
      break;
    default:
      room.setBottom(main_frame.top() - 1);
      break;
  }
  return room;
}
}  // namespace

QRect place_beside(const QRect& main_frame, const WindowSizes& sizes, const QRect& available) {
  const QSize frame_extra(sizes.frame.left() + sizes.frame.right(),
                          sizes.frame.top() + sizes.frame.bottom());
  const QSize least = sizes.least + frame_extra;
  const QSize preferred = sizes.preferred + frame_extra;
  for (int side = 0; side < 4; ++side) {
    const QRect room = room_beside(main_frame, available, side);
    if (room.width() < least.width() || room.height() < least.height()) continue;
    QRect frame(QPoint(), preferred.boundedTo(room.size()));
    // Next to the main window, level with its top or its left edge.
    if (side == 0) frame.moveTopLeft({room.left(), main_frame.top()});
    if (side == 1) frame.moveTopLeft({room.right() - frame.width() + 1, main_frame.top()});
    if (side == 2) frame.moveTopLeft({main_frame.left(), room.top()});
    if (side == 3) frame.moveTopLeft({main_frame.left(), room.bottom() - frame.height() + 1});
    // The room at the right or left keeps the full available height, so main_frame's top may lie
    // outside it until fitted moves the frame.
    return fitted(frame, room).marginsRemoved(sizes.frame);
  }
  QRect frame(QPoint(), preferred);
  frame.moveCenter(main_frame.center());
  return fitted(frame, available).marginsRemoved(sizes.frame);
}
