/*
 * Wraps a fresh instance of the application's style, since QProxyStyle takes ownership of its
 * base, and scales its pixel metrics.
 */
#include "ui/zoomed_style.h"

#include <QApplication>
#include <QStyleFactory>
#include <cmath>

ZoomedStyle::ZoomedStyle(qreal zoom)
    : QProxyStyle(QStyleFactory::create(QApplication::style()->name())), zoom_(zoom) {}

int ZoomedStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
  const int length = QProxyStyle::pixelMetric(metric, option, widget);
  // Zero and negative metrics pass through unscaled.
  return length > 0 ? static_cast<int>(std::lround(length * zoom_)) : length;
}
