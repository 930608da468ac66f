/*
 * Renders a chart, or whatever a callback paints, into an image below a title band. titled_picture
 * measures the title, sizes the image for band and content, and passes on a painter already
 * shifted below the band. chart_picture changes the live chart's geometry, margins and corners,
 * renders its part of the scene through titled_picture, then puts the saved values back.
 */
#include "ui/chart_picture.h"

#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QPainter>
#include <QtCharts/QChart>
#include <algorithm>

namespace {
constexpr int title_margin = 4;  // pixels on each side of the title's lines
}  // namespace

QImage titled_picture(QSize content_size, const QString& title, qreal screen_ratio,
                      const std::function<void(QPainter&)>& draw) {
  // The title's font, made smaller until its longest line fits across.
  QFont font = QGuiApplication::font();
  font.setBold(true);
  const QStringList title_lines = title.split(u'\n');
  const auto widest = [&title_lines](const QFont& candidate) {
    int width = 0;
    for (const QString& line : title_lines)
      width = std::max(width, QFontMetrics(candidate).horizontalAdvance(line));
    return width;
  };
  // With content 300 wide a line may take 292 pixels. The size drops by one each pass and stops at
  // 6, even if the title is still too wide.
  for (int pixels = QFontInfo(font).pixelSize();
       pixels > 6 && widest(font) > content_size.width() - 2 * title_margin; --pixels)
    font.setPixelSize(pixels - 1);
  const QFontMetrics metrics(font);
  // An empty title still splits into one line, so the band keeps its height.
  const int title_height =
      metrics.lineSpacing() * static_cast<int>(title_lines.size()) + metrics.height() / 2;
  const QSize size(content_size.width(), content_size.height() + title_height);
  const qreal scale = 2 * screen_ratio;
  QImage picture(size * scale, QImage::Format_ARGB32_Premultiplied);
  // Set before the painter starts, so that everything below is measured in layout pixels rather
  // than device pixels.
  picture.setDevicePixelRatio(scale);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.setFont(font);
  painter.setPen(QColor(0x40, 0x40, 0x40));
  painter.drawText(QRect(0, 0, size.width(), title_height), Qt::AlignCenter, title);
  painter.translate(0, title_height);
  draw(painter);
  return picture;
}

QImage chart_picture(QChart& chart, QSizeF size, const QString& title, qreal screen_ratio) {
  const QRectF shown_geometry = chart.geometry();
  const qreal roundness = chart.backgroundRoundness();
  qreal left = 0, top = 0, right = 0, bottom = 0;
  chart.layout()->getContentsMargins(&left, &top, &right, &bottom);

  chart.setBackgroundRoundness(0);
  chart.layout()->setContentsMargins(0, 0, 0, 0);
  chart.setGeometry(QRectF(shown_geometry.topLeft(), size));
  // Lays the chart out at once; otherwise the render below could still show the old arrangement.
  chart.layout()->activate();
  const QRectF area = chart.sceneBoundingRect();
  const QImage picture =
      titled_picture(area.size().toSize(), title, screen_ratio, [&](QPainter& painter) {
        chart.scene()->render(&painter, QRectF(QPointF(0, 0), area.size()), area);
      });

  chart.setBackgroundRoundness(roundness);
  chart.layout()->setContentsMargins(left, top, right, bottom);
  chart.setGeometry(shown_geometry);
  chart.layout()->activate();
  return picture;
}
