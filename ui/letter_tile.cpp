#include "ui/letter_tile.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

StylePart* find_in(std::vector<StylePart>& parts, QStringView binding) {
  for (StylePart& part : parts) {
    if (part.binding.compare(binding, Qt::CaseInsensitive) == 0) return &part;
    if (StylePart* found = find_in(part.children, binding)) return found;
  }
  return nullptr;
}

// Blurs an image by averaging each pixel with its neighbours, twice.
QImage soften(QImage image) {
  for (int pass = 0; pass < 2; ++pass) {
    const QImage source = image;
    for (int y = 1; y + 1 < image.height(); ++y) {
      for (int x = 1; x + 1 < image.width(); ++x) {
        int alpha = 0;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) alpha += qAlpha(source.pixel(x + dx, y + dy));
        image.setPixel(x, y, qRgba(0, 0, 0, alpha / 9));
      }
    }
  }
  return image;
}

// A soft black shadow of a rectangle of the given size, with a margin of 3
// around it for the softened edge.
QImage square_shadow(QSize size) {
  constexpr int margin = 3;
  QImage image(size + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.fillRect(QRect(QPoint(margin, margin), size), QColor(0, 0, 0, 153));  // opacity 0.6
  painter.end();
  return soften(image);
}

void paint_part(QPainter& painter, const StylePart& part) {
  painter.save();
  painter.translate(part.rect.topLeft());
  const QRectF area(QPointF(0, 0), part.rect.size());
  // The outline lies inside the part, half a unit in from its edge.
  const QRectF outline_area = area.adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(qAlpha(part.outline) ? QPen(QColor::fromRgba(part.outline), 1) : QPen(Qt::NoPen));
  painter.setBrush(QColor::fromRgba(part.fill));
  switch (part.shape) {
    case StylePart::Shape::rounded_rectangle: {
      const qreal radius = std::min(outline_area.width(), outline_area.height()) / 2;
      painter.drawRoundedRect(outline_area, radius, radius);
      break;
    }
    case StylePart::Shape::rectangle:
      if (part.shadow) {
        // Distance 3 in the direction of 45 degrees: down and to the right.
        const qreal offset = 3 * std::cos(std::numbers::pi / 4);
        painter.drawImage(QPointF(offset - 3, offset - 3), square_shadow(area.size().toSize()));
      }
      painter.drawRect(outline_area);
      break;
    case StylePart::Shape::text:
      painter.setFont(part.font);
      painter.setPen(Qt::black);
      painter.drawText(area, Qt::AlignCenter, part.text);
      break;
  }
  for (const StylePart& child : part.children) paint_part(painter, child);
  painter.restore();
}

}  // namespace

const TileStyle& letter_tile_style() {
  static const TileStyle style = [] {
    StylePart letter;
    letter.shape = StylePart::Shape::text;
    letter.binding = QStringLiteral("MyText");
    letter.rect = QRectF(0, 0, 26, 26);
    letter.font.setPixelSize(16);
    letter.font.setBold(true);

    StylePart square;
    square.binding = QStringLiteral("MyRect");
    square.rect = QRectF(0, 0, 25, 25);
    square.fill = 0xFFFFFFFF;
    square.outline = 0xFF000000;
    square.shadow = true;
    square.children = {letter};

    StylePart badge;
    badge.shape = StylePart::Shape::rounded_rectangle;
    badge.rect = QRectF(0, 0, 26, 30);
    badge.fill = 0xFFFFFFFF;
    badge.outline = 0xFFADADAD;
    badge.children = {square};
    return TileStyle{QStringLiteral("LetterTileStyle"), badge};
  }();
  return style;
}

LetterTile::LetterTile(QWidget* parent) : QWidget(parent) {
  resize(27, 27);
}

void LetterTile::apply_style(const TileStyle& style) {
  style_name_ = style.name;
  style_ = {style.root};
  style_.front().rect = QRectF(QPointF(0, 0), size());
  set_badge_text(own_text_);
  schedule_repaint();
}

StylePart* LetterTile::find_bound_part(QStringView binding) {
  return find_in(style_, binding);
}

void LetterTile::set_badge_text(const QString& text) {
  own_text_ = text;
  if (StylePart* part = find_bound_part(u"text")) set_part_text(*part, text);
}

void LetterTile::set_part_text(StylePart& part, QStringView text) {
  if (part.text == text) return;
  // Reuses the text's storage: letters change on most tiles every generation.
  part.text.resize(text.size());
  std::copy(text.begin(), text.end(), part.text.begin());
  schedule_repaint();
}

void LetterTile::set_part_fill(StylePart& part, QRgb colour) {
  if (part.fill == colour) return;
  part.fill = colour;
  schedule_repaint();
}

// Tiles of the same style, size, letters and colours look alike, so each
// look is drawn once and kept.
void LetterTile::paintEvent(QPaintEvent*) {
  repaint_pending_ = false;
  const qreal ratio = devicePixelRatioF();
  const QString key = look_key() + QString::number(ratio);
  QPixmap look;
  if (!QPixmapCache::find(key, &look)) {
    look = QPixmap(size() * ratio);
    look.setDevicePixelRatio(ratio);
    look.fill(Qt::transparent);
    QPainter look_painter(&look);
    look_painter.setRenderHint(QPainter::Antialiasing);
    for (const StylePart& part : style_) paint_part(look_painter, part);
    look_painter.end();
    QPixmapCache::insert(key, look);
  }
  QPainter(this).drawPixmap(0, 0, look);
}

QString LetterTile::look_key() const {
  QString key = style_name_ + u'/' + QString::number(width()) + u'x' + QString::number(height());
  const auto add_parts = [&key](const auto& self, const std::vector<StylePart>& parts) -> void {
    for (const StylePart& part : parts) {
      key += u'/' + QString::number(part.fill, 16) + u':' + part.text;
      self(self, part.children);
    }
  };
  add_parts(add_parts, style_);
  return key;
}

void LetterTile::resizeEvent(QResizeEvent*) {
  if (!style_.empty()) style_.front().rect = QRectF(QPointF(0, 0), size());
}

// A run changes tiles many times between two paints; one request is enough.
void LetterTile::schedule_repaint() {
  if (repaint_pending_) return;
  repaint_pending_ = true;
  update();
}
