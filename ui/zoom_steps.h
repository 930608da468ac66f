#pragma once

// The zoom steps of the main window and the largest zoom that fits a screen.

#include <QFont>
#include <QRect>
#include <QSize>
#include <array>

// In percent, from the window's own size up to three times it.
inline constexpr std::array<int, 9> zoom_steps{100, 125, 150, 175, 200, 225, 250, 275, 300};

// The step after or before percent; percent itself at either end.
int next_zoom_step(int percent);
int previous_zoom_step(int percent);

// The largest zoom, as a factor, at which a window whose content is
// content_at_100 at 100 % and whose frame adds frame fits room. The content
// grows with the zoom, the frame does not. Above 1 only where room allows;
// below it when even 100 % does not fit.
double fitting_zoom(QSize content_at_100, QSize frame, QSize room);

// The rectangle at zoom of a rectangle of the 100 % layout: its edges are
// scaled and rounded, so that neighbours that touch at 100 % still touch.
QRect zoomed_rect(const QRect& rect, double zoom);
QSize zoomed_size(QSize size, double zoom);

// The font at zoom, in pixels when it is given in pixels, else in points.
QFont zoomed_font(const QFont& font, double zoom);
