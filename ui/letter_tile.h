#pragma once

// A letter tile: a small badge whose look comes from a style, a tree of
// parts of which two carry binding names: "MyRect", the coloured square, and
// "MyText", the letter on it. The window finds those parts by name, so a
// different style could move or restyle them.

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/soft_shadow.h"
#include "ui/zoomable.h"

struct StylePart {
  enum class Shape { rounded_rectangle, rectangle, text };
  Shape shape = Shape::rectangle;
  QString binding;   // empty when the part is not bound
  QRectF rect;       // relative to the parent part
  QRgb fill = 0;     // ARGB; 0 is transparent
  QRgb outline = 0;  // ARGB; 0 draws none
  qreal outline_width = 1;
  std::optional<ShadowEffect> shadow;  // cast under the part
  QString text;
  QFont font;
  std::vector<StylePart> children;
};

struct TileStyle {
  QString name;
  StylePart root;
};

// "LetterTileStyle": a white, half-round outlined badge holding a 25 x 25
// shadowed square, bound "MyRect", and on it the bold letter, bound "MyText".
// Between the two lies a frame along the square's inner edge, bound "MyMark",
// that draws nothing until given an outline colour.
const TileStyle& letter_tile_style();

class LetterTile : public QWidget, public Zoomable {
  Q_OBJECT

 public:
  explicit LetterTile(QWidget* parent = nullptr);

  // Places a copy of the style in the tile; its root fills the tile and
  // follows its size.
  void apply_style(const TileStyle& style);

  // The first part whose binding matches, without regard to case, looking at
  // each part and then into its children before moving on; null if none.
  StylePart* find_bound_part(QStringView binding);
  const StylePart* find_bound_part(QStringView binding) const;

  // The badge's own text. Only a part bound "text" shows it, and the tile
  // style has none.
  void set_badge_text(const QString& text);
  QString badge_text() const { return own_text_; }

  // Change a part of this tile's style, repainting when its content changed.
  void set_part_text(StylePart& part, QStringView text);
  void set_part_fill(StylePart& part, QRgb colour);
  void set_part_outline(StylePart& part, QRgb colour);

  // The style's units are pixels at zoom 1; at 2 the tile draws its style
  // twice as large, filling a tile of twice the size.
  void set_zoom(qreal zoom) override;

  // Where the style draws, in the tile's coordinates: the tile's rectangle
  // and the shadows that reach beyond it.
  QRect look_rect() const;

  // Paints what the tile's look spills beyond its rectangle, the shadows'
  // outer parts, with `painter` in the coordinates of the tile's parent. A
  // widget cannot paint outside itself, so the parent paints this under its
  // children.
  void paint_overhang(QPainter& painter);

 signals:
  // The look changed since the tile was last painted; emitted once until the
  // next paint, however many changes come in between.
  void look_changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void schedule_repaint();
  const QPixmap& look();
  QString look_key() const;
  QRectF unit_rect() const;  // the tile's rectangle in the style's units

  QString style_name_;
  std::vector<StylePart> style_;  // empty, or the one root part
  QString own_text_;
  qreal zoom_ = 1;
  QPixmap look_;               // covers look_rect()
  bool look_current_ = false;  // look_ shows the present content
  bool repaint_pending_ = false;
};
