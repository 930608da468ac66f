/*
 * Picks zoom steps from the sorted table, finds the zoom that fits a room, and scales rectangles,
 * sizes and fonts. Lengths are rounded to whole pixels in one place, so the same edge lands on the
 * same pixel.
 */
#include "ui/zoom_steps.h"

#include <algorithm>
#include <cmath>

int next_zoom_step(int percent) {
  // The first step above percent: 110 gives 125, and 125 gives 150.
  const auto* step = std::upper_bound(zoom_steps.begin(), zoom_steps.end(), percent);
  return step == zoom_steps.end() ? zoom_steps.back() : *step;
}

int previous_zoom_step(int percent) {
  // The first step not below percent, so the one before it is smaller: 110 and 125 both give 100.
  const auto* step = std::lower_bound(zoom_steps.begin(), zoom_steps.end(), percent);
  return step == zoom_steps.begin() ? zoom_steps.front() : *(step - 1);
}

double fitting_zoom(QSize content_at_100, QSize frame, QSize room) {
  Q_ASSERT(!content_at_100.isEmpty());
  const double across = double(room.width() - frame.width()) / content_at_100.width();
  const double down = double(room.height() - frame.height()) / content_at_100.height();
  // The tighter direction decides; a frame larger than the room gives 0, not a negative zoom.
  return std::max(0.0, std::min(across, down));
}

namespace {
int zoomed_length(double length, double zoom) {
  return static_cast<int>(std::lround(length * zoom));
}
}  // namespace

QRect zoomed_rect(const QRect& rect, double zoom) {
  const QPoint top_left(zoomed_length(rect.left(), zoom), zoomed_length(rect.top(), zoom));
  // Scales the far edge, not the width: at 1.5, left 5 and width 5 become 8 and 7, meeting a
  // neighbour from 10 at 15.
  const QPoint end(zoomed_length(rect.left() + rect.width(), zoom),
                   zoomed_length(rect.top() + rect.height(), zoom));
  return {top_left, QSize(end.x() - top_left.x(), end.y() - top_left.y())};
}

QSize zoomed_size(QSize size, double zoom) {
  return zoomed_rect(QRect(QPoint(0, 0), size), zoom).size();
}

QFont zoomed_font(const QFont& font, double zoom) {
  QFont result = font;
  // Qt gives a pixel size of -1 for a font set in points.
  if (font.pixelSize() > 0)
    result.setPixelSize(std::max(1, zoomed_length(font.pixelSize(), zoom)));
  else
    result.setPointSizeF(font.pointSizeF() * zoom);
  return result;
}
