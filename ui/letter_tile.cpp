/*
 * Draws a tile from a tree of style parts and keeps the finished picture. Setters that change a
 * part call schedule_repaint, which marks the look as outdated, requests a paint and emits
 * look_changed. The next paintEvent or paint_overhang calls look(), which returns the tile's own
 * pixmap if current, takes a matching one from QPixmapCache, or paints the parts anew. That
 * picture covers look_rect(): the tile shows the part inside its rectangle, and its parent has
 * paint_overhang draw the rest. Part rectangles are in style units, which zoom_ turns into pixels.
 */
#include "ui/letter_tile.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>
#include <utility>

namespace {

const StylePart* find_in(const std::vector<StylePart>& parts, QStringView binding) {
  for (const StylePart& part : parts) {
    if (part.binding.compare(binding, Qt::CaseInsensitive) == 0) return &part;
    if (const StylePart* found = find_in(part.children, binding)) return found;
  }
  return nullptr;
}

// Grows area by the shadows of part and its children; origin is the top-left
// corner of part's parent.
void add_shadow_areas(const StylePart& part, QPointF origin, QRectF& area) {
  const QRectF rect = part.rect.translated(origin);
  // Only shadows enlarge the area; a part that sticks out of the tile without one is cut off at
  // the picture's edge.
  if (part.shadow) area |= rect.marginsAdded(shadow_reach(*part.shadow));
  for (const StylePart& child : part.children) add_shadow_areas(child, rect.topLeft(), area);
}

// Every part of one size and shadow casts the same shadow; it is blurred once.
QPixmap shadow_of(QSizeF size, const ShadowEffect& shadow, qreal device_pixel_ratio) {
  // The key names each value the shadow is drawn from. A value added to ShadowEffect must be added
  // here too, or different shadows would share one picture.
  const QString key = QStringLiteral("shadow/%1x%2/%3/%4/%5/%6/%7")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(shadow.distance)
                          .arg(shadow.direction)
                          .arg(shadow.softness)
                          .arg(shadow.opacity)
                          .arg(device_pixel_ratio);
  QPixmap pixmap;
  if (!QPixmapCache::find(key, &pixmap)) {
    pixmap = QPixmap::fromImage(soft_shadow(size, shadow, device_pixel_ratio));
    QPixmapCache::insert(key, pixmap);
  }
  return pixmap;
}

// shadow_ratio: device pixels per unit of the style.
void paint_part(QPainter& painter, const StylePart& part, qreal shadow_ratio) {
  painter.save();
  painter.translate(part.rect.topLeft());
  const QRectF area(QPointF(0, 0), part.rect.size());
  // The outline lies inside the part, its middle half its width in from the edge.
  const qreal inset = part.outline_width / 2;
  // For the 25-unit square with an outline of 1 this runs from 0.5 to 24.5, so the stroke covers 0
  // to 25.
  const QRectF outline_area = area.adjusted(inset, inset, -inset, -inset);
  painter.setPen(qAlpha(part.outline) ? QPen(QColor::fromRgba(part.outline), part.outline_width,
                                             Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                                      : QPen(Qt::NoPen));
  painter.setBrush(QColor::fromRgba(part.fill));
  switch (part.shape) {
    case StylePart::Shape::rounded_rectangle: {
      // A root of 27 x 27 with an outline of 1 leaves 26 x 26, so the radius is 13 and the badge a
      // circle.
      const qreal radius = std::min(outline_area.width(), outline_area.height()) / 2;
      painter.drawRoundedRect(outline_area, radius, radius);
      break;
    }
    case StylePart::Shape::rectangle:
      // The shadow goes down first, so that the rectangle covers its middle.
      if (part.shadow) {
        const QMarginsF reach = shadow_reach(*part.shadow);
        painter.drawPixmap(QPointF(-reach.left(), -reach.top()),
                           shadow_of(area.size(), *part.shadow, shadow_ratio));
      }
      painter.drawRect(outline_area);
      break;
    case StylePart::Shape::text:
      painter.setFont(part.font);
      painter.setPen(Qt::black);
      painter.drawText(area, Qt::AlignCenter, part.text);
      break;
  }
  for (const StylePart& child : part.children) paint_part(painter, child, shadow_ratio);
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
    square.shadow = ShadowEffect{.distance = 3, .direction = 45, .softness = 0.3, .opacity = 0.6};

    StylePart mark;
    mark.binding = QStringLiteral("MyMark");
    // Begins just inside the square's outline of 1; with its own width of 2 the frame covers 1 to
    // 3 from each edge.
    mark.rect = QRectF(1, 1, 23, 23);
    mark.outline_width = 2;
    // Children are painted in this order, so the letter stays on top of the mark.
    square.children = {mark, letter};

    StylePart badge;
    badge.shape = StylePart::Shape::rounded_rectangle;
    // apply_style replaces this rectangle with the tile's own.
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
  // The tile changes its own copy, never the shared style. Part pointers obtained before this call
  // must be looked up again.
  style_ = {style.root};
  style_.front().rect = unit_rect();
  // The new copy does not know this tile's text yet.
  set_badge_text(own_text_);
  schedule_repaint();
}

StylePart* LetterTile::find_bound_part(QStringView binding) {
  // as_const selects the const overload; without it this function would call itself endlessly.
  return const_cast<StylePart*>(std::as_const(*this).find_bound_part(binding));
}

const StylePart* LetterTile::find_bound_part(QStringView binding) const {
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

void LetterTile::set_part_outline(StylePart& part, QRgb colour) {
  if (part.outline == colour) return;
  part.outline = colour;
  schedule_repaint();
}

void LetterTile::set_zoom(qreal zoom) {
  if (zoom == zoom_) return;
  zoom_ = zoom;
  // A zoom without a new size brings no resizeEvent, so the root is refitted here as well.
  if (!style_.empty()) style_.front().rect = unit_rect();
  schedule_repaint();
}

QRectF LetterTile::unit_rect() const {
  // A tile of 54 x 54 pixels at zoom 2 measures 27 x 27 units.
  return {QPointF(0, 0), QSizeF(size()) / zoom_};
}

QRect LetterTile::look_rect() const {
  QRectF area = unit_rect();
  for (const StylePart& part : style_) add_shadow_areas(part, QPointF(0, 0), area);
  const QRectF zoomed(area.topLeft() * zoom_, area.size() * zoom_);
  // Rounds outwards, so that a shadow ending within a pixel keeps that pixel.
  return zoomed.toAlignedRect() | rect();
}

// Tiles of the same style, size, letters and colours look alike, so each
// look is drawn once and kept.
const QPixmap& LetterTile::look() {
  const qreal ratio = devicePixelRatioF();
  // A move to a screen of another density also makes the kept picture outdated.
  if (look_current_ && look_.devicePixelRatio() == ratio) return look_;
  look_current_ = true;
  const QString key = look_key() + QString::number(ratio);
  if (QPixmapCache::find(key, &look_)) return look_;
  const QRect area = look_rect();
  look_ = QPixmap(area.size() * ratio);
  look_.setDevicePixelRatio(ratio);
  look_.fill(Qt::transparent);
  QPainter painter(&look_);
  painter.setRenderHint(QPainter::Antialiasing);
  // Comes before the scaling because area is in pixels; after it, the offset would be multiplied
  // by the zoom.
  painter.translate(-area.topLeft());
  painter.scale(zoom_, zoom_);
  for (const StylePart& part : style_) paint_part(painter, part, ratio * zoom_);
  // Ended before the insertion, so that the cache receives a finished picture.
  painter.end();
  QPixmapCache::insert(key, look_);
  return look_;
}

void LetterTile::paintEvent(QPaintEvent*) {
  // From here on, the next change requests a paint and emits look_changed again.
  repaint_pending_ = false;
  QPainter(this).drawPixmap(look_rect().topLeft(), look());
}

// Each strip of the frame around the tile is copied from the look on its own:
// clipping the whole look to the frame would take the painter's path for
// complex clips, at several times the cost of the tile's own paint.
void LetterTile::paint_overhang(QPainter& painter) {
  const QRect area = look_rect();
  if (area == rect()) return;
  const QPixmap& picture = look();
  const qreal ratio = picture.devicePixelRatio();
  for (const QRect& strip : QRegion(area) - QRegion(rect())) {
    // Source rectangles count device pixels: a strip 5 pixels into the look starts at 10 when the
    // ratio is 2.
    const QRectF source(strip.translated(-area.topLeft()));
    painter.drawPixmap(QRectF(strip.translated(pos())), picture,
                       QRectF(source.topLeft() * ratio, source.size() * ratio));
  }
}

// Of the parts, only colours and text go into the key; rectangles, fonts and shadows are
// represented by the style's name. Two styles that differ in those must therefore have different
// names, or their tiles would share pictures.
QString LetterTile::look_key() const {
  QString key = style_name_ + u'/' + QString::number(width()) + u'x' + QString::number(height()) +
                u'@' + QString::number(zoom_);
  const auto add_parts = [&key](const auto& self, const std::vector<StylePart>& parts) -> void {
    for (const StylePart& part : parts) {
      key += u'/' + QString::number(part.fill, 16) + u'|' + QString::number(part.outline, 16) +
             u':' + part.text;
      self(self, part.children);
    }
  };
  add_parts(add_parts, style_);
  return key;
}

void LetterTile::resizeEvent(QResizeEvent*) {
  if (!style_.empty()) style_.front().rect = unit_rect();
  // Qt repaints a resized widget by itself, so outdating the look is enough here.
  look_current_ = false;
}

// A run changes tiles many times between two paints; one request is enough.
void LetterTile::schedule_repaint() {
  // Must precede the early return: paint_overhang may have made the look current again while the
  // tile's own paint was still pending.
  look_current_ = false;
  if (repaint_pending_) return;
  repaint_pending_ = true;
  update();
  emit look_changed();
}
