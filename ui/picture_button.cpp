#include "ui/picture_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

#include "ui/zoom_steps.h"

namespace {
constexpr QRect picture_place{7, 2, 26, 26};  // at zoom 1
constexpr int caption_gap = 4;       // between the picture and the caption
constexpr int caption_margin = 8;    // between the caption and the right end
constexpr int smallest_caption = 7;  // pixels at zoom 1
}  // namespace

PictureButton::PictureButton(QWidget* parent) : QPushButton(parent) {
  renderer_.setAspectRatioMode(Qt::KeepAspectRatio);
}

void PictureButton::set_picture(const QString& path) {
  picture_ = path;
  renderer_.load(path);
  tinted_ = QPixmap();
  update();
}

void PictureButton::set_zoom(qreal zoom) {
  zoom_ = zoom;
  tinted_ = QPixmap();
  update();
}

QRect PictureButton::picture_rect() const {
  return zoomed_rect(picture_place, zoom_);
}

QRect PictureButton::caption_room() const {
  const int left = picture_rect().right() + 1 + static_cast<int>(std::lround(caption_gap * zoom_));
  const int margin = static_cast<int>(std::lround(caption_margin * zoom_));
  return {left, 0, width() - margin - left, height()};
}

QFont PictureButton::caption_font() const {
  QFont font = this->font();
  const qreal room = caption_room().width();
  const int smallest = static_cast<int>(std::lround(smallest_caption * zoom_));
  for (int size = QFontInfo(font).pixelSize();
       size > smallest && QFontMetricsF(font).horizontalAdvance(text()) > room; --size)
    font.setPixelSize(size - 1);
  return font;
}

// The pictures are black drawings on a transparent ground; keeping their
// shapes and taking the colour of the caption makes them follow the palette.
const QPixmap& PictureButton::tinted_picture(const QColor& colour, qreal device_pixel_ratio) {
  if (!tinted_.isNull() && tinted_colour_ == colour.rgba() &&
      tinted_.devicePixelRatio() == device_pixel_ratio)
    return tinted_;
  QImage image(picture_rect().size() * device_pixel_ratio, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  renderer_.render(&painter, image.rect());
  painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  painter.fillRect(image.rect(), colour);
  painter.end();
  tinted_ = QPixmap::fromImage(image);
  tinted_.setDevicePixelRatio(device_pixel_ratio);
  tinted_colour_ = colour.rgba();
  return tinted_;
}

void PictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  option.text.clear();
  option.icon = QIcon();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
  }

  if (renderer_.isValid()) {
    const QColor ink = palette().color(QPalette::ButtonText);  // of the enabled or disabled state
    painter.drawPixmap(picture_rect().topLeft(), tinted_picture(ink, devicePixelRatioF()));
  }

  // Even at the smallest size, a caption ends short rather than reach over
  // the picture.
  const QFont font = caption_font();
  const QRect room = caption_room();
  painter.setFont(font);
  painter.drawItemText(
      room, Qt::AlignRight | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
      QFontMetrics(font).elidedText(text(), Qt::ElideRight, room.width()), QPalette::ButtonText);
}
