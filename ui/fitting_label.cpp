/*
 * Leaves text that fits to QLabel and otherwise paints it here, in the font that fitted_font finds
 * by stepping down from the label's own size one pixel at a time.
 */
#include "ui/fitting_label.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

namespace {
constexpr int smallest_pixels = 5;

bool fits(const QFont& font, const QString& text, const QRect& room) {
  return QFontMetricsF(font).horizontalAdvance(text) <= room.width();
}
}  // namespace

FittingLabel::FittingLabel(QWidget* parent) : QLabel(parent) {}

QFont FittingLabel::fitted_font() const {
  QFont font = this->font();
  const QRect room = contentsRect();
  // Stops at 5 pixels even if the text is still too wide; a font already that small comes back
  // unchanged.
  for (int pixels = QFontInfo(font).pixelSize(); pixels > smallest_pixels && !fits(font, text(), room);
       --pixels)
    font.setPixelSize(pixels - 1);
  return font;
}

void FittingLabel::paintEvent(QPaintEvent* event) {
  if (fits(font(), text(), contentsRect())) {
    QLabel::paintEvent(event);
    return;
  }
  QPainter painter(this);
  painter.setFont(fitted_font());
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}
