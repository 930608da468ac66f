#pragma once

// The soft black shadow that a style part casts: a copy of the part's
// rectangle moved by the shadow's distance in its direction and blurred.

#include <QImage>
#include <QMarginsF>
#include <QPointF>
#include <QSizeF>

struct ShadowEffect {
  qreal distance = 3;    // units
  qreal direction = 45;  // degrees clockwise from the x axis: 45 is down and to the right
  qreal softness = 0.3;  // 0 is a hard edge; each 0.1 blurs over one more unit
  qreal opacity = 0.6;
};

// How far the shadow is moved from its rectangle.
QPointF shadow_offset(const ShadowEffect& shadow);

// How far, in units, the shadow of a rectangle reaches beyond the rectangle
// on each side, its faded edge included.
QMarginsF shadow_reach(const ShadowEffect& shadow);

// The shadow of a rectangle of `size` units, drawn for `device_pixel_ratio`.
// The image covers the rectangle grown by shadow_reach and carries the ratio,
// so it is drawn at the rectangle's top-left corner less the reach.
QImage soft_shadow(QSizeF size, const ShadowEffect& shadow, qreal device_pixel_ratio);
