#include "ui/letter_row.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>
#include <QTimer>
#include <algorithm>

#include "ui/letter_tile.h"

namespace {

// The row speaks for its tiles, which would otherwise be heard as 28 unnamed
// pictures.
class LetterRowInterface : public QAccessibleWidget {
 public:
  explicit LetterRowInterface(LetterRow* row) : QAccessibleWidget(row, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    const auto* row = static_cast<const LetterRow*>(widget());
    if (kind == QAccessible::Value) return row->text();
    if (kind == QAccessible::Description) return row->description();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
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
  static const bool interface_known = [] {
    QAccessible::installFactory(row_interface);
    return true;
  }();
  Q_UNUSED(interface_known);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

LetterTile* LetterRow::add_tile(const QRect& geometry) {
  auto* tile = new LetterTile(this);
  tile->setGeometry(geometry.translated(-pos()));
  connect(tile, &LetterTile::look_changed, this, &LetterRow::content_changed);
  return tile;
}

// In the order of creation, which is also the order from left to right and
// from bottom to top.
QList<LetterTile*> LetterRow::tiles() const {
  return findChildren<LetterTile*>(Qt::FindDirectChildrenOnly);
}

void LetterRow::hold_tiles() {
  QRect area;
  for (const LetterTile* tile : tiles()) area |= tile->look_rect().translated(tile->pos());
  for (LetterTile* tile : tiles()) tile->move(tile->pos() - area.topLeft());
  setGeometry(area.translated(pos()));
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

std::optional<int> LetterRow::match_count() const {
  if (!match_colour_) return std::nullopt;
  const QList<LetterTile*> all = tiles();
  return static_cast<int>(std::count_if(all.begin(), all.end(), [this](const LetterTile* tile) {
    return colour_of(*tile) == *match_colour_;
  }));
}

QString LetterRow::description() const {
  const QString letters = text();
  if (letters.isEmpty()) return QStringLiteral("Empty");
  const std::optional<int> matches = match_count();
  if (!matches) return letters;
  return QStringLiteral("%1, %2 of %3 letters %4")
      .arg(letters)
      .arg(*matches)
      .arg(tiles().size())
      .arg(*matches == 1 ? QStringLiteral("matches") : QStringLiteral("match"));
}

void LetterRow::content_changed() {
  if (change_pending_ || !QAccessible::isActive()) return;
  change_pending_ = true;
  QTimer::singleShot(0, this, [this] {
    change_pending_ = false;
    QAccessibleEvent described(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
    QAccessibleValueChangeEvent valued(this, text());
    QAccessible::updateAccessibility(&valued);
  });
}

// Tiles that change while the row is hidden are not painted and so tell
// nothing; what a screen reader knows may be old by now.
void LetterRow::showEvent(QShowEvent*) {
  content_changed();
}

void LetterRow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (LetterTile* tile : tiles()) tile->paint_overhang(painter);
}
