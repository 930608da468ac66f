/*
 * Places a row of tiles and presents them to screen readers as a single text. add_tile records
 * where a tile belongs, hold_tiles fits the row around the tiles' looks, and set_zoom works both
 * out again from the recorded places. A tile's look_changed leads to content_changed, which waits
 * on a timer, compares the text and description with what was last told, and announces the
 * differences. The order of tiles() is shared by the recorded places, the characters of the text
 * and the positions in the description.
 */
#include "ui/letter_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLocale>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/language.h"
#include "ui/letter_tile.h"
#include "ui/zoom_steps.h"

namespace {

// Between two tellings of what changed.
constexpr int telling_gap_ms = 250;

// The row speaks for its tiles, which would otherwise be heard as 28 unnamed
// pictures: a text of 28 letters, one per tile, that a screen reader can read
// by letter and locate on the screen.
class LetterRowInterface : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LetterRowInterface(LetterRow* row) : QAccessibleWidget(row, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: with two base classes the text interface has its own address, and the
    // caller receives a bare void pointer.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return row().text();
    if (kind == QAccessible::Description) return row().description();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  // The text: read-only, without a caret or a selection.
  QString text(int start, int end) const override { return row().text().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(row().text().size()); }
  QRect characterRect(int offset) const override {
    // While no tile holds a letter the text is empty, so each offset is out of range and yields an
    // empty rectangle.
    if (offset < 0 || offset >= characterCount()) return {};
    // Using the offset as a tile index relies on each tile giving exactly one character to the
    // text.
    const LetterTile* tile = row().tiles()[offset];
    return QRect(tile->mapToGlobal(QPoint(0, 0)), tile->size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    // A tile lies on top of its left neighbour, so the last one hit is seen.
    for (auto i = characterCount() - 1; i >= 0; --i)
      if (characterRect(i).contains(point)) return i;
    return -1;
  }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset + 1;
    return {};
  }

 private:
  // The constructor accepts nothing but a LetterRow, so this cast holds.
  const LetterRow& row() const { return *static_cast<const LetterRow*>(widget()); }
};

QAccessibleInterface* row_interface(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("LetterRow") || object == nullptr || !object->isWidgetType())
    return nullptr;
  return new LetterRowInterface(static_cast<LetterRow*>(object));
}

// The parts of the tile style that hold a tile's letter and its colour.
QString letter_of(const LetterTile& tile) {
  const StylePart* part = tile.find_bound_part(u"MyText");
  return part ? part->text : QString();
}

QRgb colour_of(const LetterTile& tile) {
  const StylePart* part = tile.find_bound_part(u"MyRect");
  return part ? part->fill : 0;
}

}  // namespace

LetterRow::LetterRow(QWidget* parent) : QWidget(parent) {
  // A static initialiser runs once, so the factory is installed with the first row and not again
  // for later ones.
  static const bool interface_known = [] {
    QAccessible::installFactory(row_interface);
    return true;
  }();
  Q_UNUSED(interface_known);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

LetterTile* LetterRow::add_tile(const QRect& geometry) {
  auto* tile = new LetterTile(this);
  // A child's geometry is relative to the row: with the row at (10, 20), a tile meant for (15, 20)
  // goes to (5, 0).
  tile->setGeometry(geometry.translated(-pos()));
  // Kept in the parent's coordinates, because hold_tiles later moves both the row and its tiles.
  tile_places_.push_back(geometry);
  connect(tile, &LetterTile::look_changed, this, &LetterRow::content_changed);
  return tile;
}

// In the order of creation, which is also the order from left to right and
// from bottom to top.
QList<LetterTile*> LetterRow::tiles() const {
  return findChildren<LetterTile*>(Qt::FindDirectChildrenOnly);
}

// The two moves cancel out. If the looks start at (-3, -2) in the row, the tiles shift by (3, 2)
// and the row by (-3, -2), so on the parent nothing moves. A second call finds the corner at (0,
// 0) and changes nothing.
void LetterRow::hold_tiles() {
  QRect area;
  for (const LetterTile* tile : tiles()) area |= tile->look_rect().translated(tile->pos());
  for (LetterTile* tile : tiles()) tile->move(tile->pos() - area.topLeft());
  setGeometry(area.translated(pos()));
}

void LetterRow::set_zoom(qreal zoom) {
  const QList<LetterTile*> all = tiles();
  Q_ASSERT(static_cast<std::size_t>(all.size()) == tile_places_.size());
  for (qsizetype i = 0; i < all.size(); ++i) {
    all[i]->set_zoom(zoom);
    // Starting from the recorded place, not the present one, keeps rounding from adding up over
    // repeated zooms. The row itself moves only afterwards, in hold_tiles, so pos() is the same
    // for all tiles in this loop.
    all[i]->setGeometry(zoomed_rect(tile_places_[static_cast<std::size_t>(i)], zoom).translated(-pos()));
  }
  hold_tiles();
}

QString LetterRow::text() const {
  QString letters;
  bool any = false;
  for (const LetterTile* tile : tiles()) {
    const QString letter = letter_of(*tile);
    any = any || !letter.isEmpty();
    letters += letter.isEmpty() ? QStringLiteral(" ") : letter;
  }
  return any ? letters : QString();
}

void LetterRow::count_matches_of(QRgb colour) {
  match_colour_ = colour;
}

QString LetterRow::description() const {
  if (!match_colour_) return {};
  if (text().isEmpty()) return tr("Empty");
  const QList<LetterTile*> all = tiles();
  const QLocale locale;
  QStringList differing;
  for (int i = 0; i < all.size(); ++i)
    if (colour_of(*all[i]) != *match_colour_) differing.append(locale.toString(i + 1));
  const auto matches = static_cast<int>(all.size() - differing.size());
  // When no tile matches, the list would name the whole row, and when all match it would be empty,
  // so both cases leave it out.
  if (matches == 0 || differing.isEmpty())
    return tr("%1 of %2 match").arg(locale.toString(matches), locale.toString(all.size()));
  // The number passed here picks the plural form by how many positions differ, not by how many
  // match.
  return tr("%1 of %2 match; positions %3 differ", nullptr, static_cast<int>(differing.size()))
      .arg(locale.toString(matches), locale.toString(all.size()),
           text_locale().createSeparatedList(differing));
}

void LetterRow::content_changed() {
  // A pending timer reads the row when it fires, so it also covers changes that arrive in the
  // meantime.
  if (change_pending_ || !QAccessible::isActive()) return;
  change_pending_ = true;
  // Told 100 ms ago, the next telling waits 150 ms; told 400 ms ago or never, it waits 0 and runs
  // when control returns to the event loop.
  const qint64 since = told_.isValid() ? told_.elapsed() : telling_gap_ms;
  QTimer::singleShot(static_cast<int>(std::max<qint64>(0, telling_gap_ms - since)), this, [this] {
    change_pending_ = false;
    told_.start();
    const QString letters = text();
    if (letters != told_text_) {
      QAccessibleTextUpdateEvent retold(this, 0, told_text_, letters);
      QAccessible::updateAccessibility(&retold);
      told_text_ = letters;
    }
    const QString described = description();
    if (described != told_description_) {
      QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
      QAccessible::updateAccessibility(&changed);
      told_description_ = described;
    }
  });
}

// Tiles that change while the row is hidden are not painted and so tell
// nothing; what a screen reader knows may be old by now.
void LetterRow::showEvent(QShowEvent*) {
  content_changed();
}

void LetterRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The row paints before its children, so the tiles cover what they overlap here. Painting ends
  // at the row's edge, so hold_tiles must have made room for the shadows.
  for (LetterTile* tile : tiles()) tile->paint_overhang(painter);
}
