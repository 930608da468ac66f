/*
 * Paints the moved rectangle as coverage, blurs it and stores the result as the alpha of a black
 * image. The margins from shadow_reach set both the image's size and the rectangle's place in it,
 * so they must use the same offset and deviation as the drawing. Blurring rows and then columns
 * equals a two-dimensional Gaussian at far less cost.
 */
#include "ui/soft_shadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The blur is a Gaussian whose deviation is half its radius; three
// deviations out, the shadow has faded to nothing that a pixel can show.
qreal blur_deviation(const ShadowEffect& shadow) {
  return shadow.softness * 10 / 2;
}

// The deviation must be above 0, as it divides. A deviation of 1.5 gives the radius 5 and 11
// weights, scaled to add up to 1 so that the blur keeps the total darkness.
std::vector<float> gaussian_kernel(qreal deviation) {
  const int radius = static_cast<int>(std::ceil(3 * deviation));
  std::vector<float> kernel(2 * radius + 1);
  float sum = 0;
  for (int i = -radius; i <= radius; ++i)
    sum += kernel[i + radius] = static_cast<float>(std::exp(-i * i / (2 * deviation * deviation)));
  for (float& weight : kernel) weight /= sum;
  return kernel;
}

// Blurs one line of `count` alpha values, `stride` apart, in place.
void blur_line(float* values, int count, int stride, const std::vector<float>& kernel) {
  const int radius = static_cast<int>(kernel.size() / 2);
  std::vector<float> line(count);
  // Works from a copy, since the results overwrite values that later sums still need.
  for (int i = 0; i < count; ++i) line[i] = values[i * stride];
  for (int i = 0; i < count; ++i) {
    float sum = 0;
    // Values beyond the ends of the line count as 0.
    for (int k = std::max(-radius, -i); k <= radius && i + k < count; ++k)
      sum += kernel[k + radius] * line[i + k];
    values[i * stride] = sum;
  }
}

}  // namespace

QPointF shadow_offset(const ShadowEffect& shadow) {
  const qreal angle = shadow.direction * std::numbers::pi / 180;
  return {shadow.distance * std::cos(angle), shadow.distance * std::sin(angle)};
}

QMarginsF shadow_reach(const ShadowEffect& shadow) {
  const QPointF offset = shadow_offset(shadow);
  const qreal fade = 3 * blur_deviation(shadow);
  // The default shadow fades over 4.5 units and moves 2.12 each way: 2.38 on the left and top,
  // 6.62 on the right and bottom. A side the shadow has moved clear of gets 0.
  const auto reach = [fade](qreal towards) { return std::max<qreal>(0, fade + towards); };
  return {reach(-offset.x()), reach(-offset.y()), reach(offset.x()), reach(offset.y())};
}

QImage soft_shadow(QSizeF size, const ShadowEffect& shadow, qreal device_pixel_ratio) {
  const QMarginsF reach = shadow_reach(shadow);
  // The extra pixel makes up for rounding down.
  const QSize pixels = (size.grownBy(reach) * device_pixel_ratio).toSize() + QSize(1, 1);
  QImage coverage(pixels, QImage::Format_Alpha8);
  coverage.fill(0);
  QPainter painter(&coverage);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(device_pixel_ratio, device_pixel_ratio);
  painter.fillRect(QRectF(QPointF(reach.left(), reach.top()) + shadow_offset(shadow), size),
                   Qt::black);
  painter.end();

  const int width = pixels.width(), height = pixels.height();
  std::vector<float> alpha(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      alpha[y * width + x] = coverage.constScanLine(y)[x] * static_cast<float>(shadow.opacity);
  // A hard edge skips the blur, whose kernel needs a deviation above 0.
  if (blur_deviation(shadow) > 0) {
    const std::vector<float> kernel = gaussian_kernel(blur_deviation(shadow) * device_pixel_ratio);
    for (int y = 0; y < height; ++y) blur_line(&alpha[y * width], width, 1, kernel);
    for (int x = 0; x < width; ++x) blur_line(&alpha[x], height, width, kernel);
  }

  QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < height; ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x)
      line[x] = qRgba(0, 0, 0, std::clamp(qRound(alpha[y * width + x]), 0, 255));
  }
  image.setDevicePixelRatio(device_pixel_ratio);
  return image;
}
