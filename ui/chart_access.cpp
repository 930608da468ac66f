/*
 * Gives chart views a tree that assistive technology can walk: a factory wraps the view in an
 * interface whose one child is a table, and the table makes its cells on demand. Their text is
 * read live from the ChartText among the view's direct children, which also filters the view's key
 * presses to move the current cell. Table and cell interfaces are registered with QAccessible once
 * and their ids kept in the ChartText, so repeated queries return the same objects until its
 * destructor deletes them.
 */
#include "ui/chart_access.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPointer>
#include <QtCharts/QChartView>
#include <algorithm>

namespace {

// Looked up at each call rather than stored, so a view whose interface was made before its
// ChartText still gains the table later. Null means the view has no text.
ChartText* text_of(QWidget* chart) {
  return chart->findChild<ChartText*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

// The view itself: a chart described by its text's summary, whose one child
// is the table. The view's viewport and scroll bars are nothing to read.
class ChartInterface : public QAccessibleWidget {
 public:
  explicit ChartInterface(QWidget* chart) : QAccessibleWidget(chart, QAccessible::Chart) {}

  QString text(QAccessible::Text kind) const override {
    const ChartText* text = text_of(widget());
    if (kind == QAccessible::Description && text != nullptr) return text->summary();
    return QAccessibleWidget::text(kind);
  }
  int childCount() const override { return text_of(widget()) != nullptr ? 1 : 0; }
  QAccessibleInterface* child(int index) const override;
  // Recognises the table by its role and its parent's object, so asking for an index never has to
  // create the table.
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child != nullptr && child->role() == QAccessible::Table && child->parent() != nullptr &&
                   child->parent()->object() == widget()
               ? 0
               : -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    return rect().contains(x, y) ? child(0) : nullptr;
  }
  QAccessibleInterface* focusChild() const override;
};

// The table of a chart's data; its object is the chart's text.
class ChartTableInterface : public QAccessibleInterface, public QAccessibleTableInterface {
 public:
  // The other methods use text_ unchecked, so they may be called only while isValid() holds; the
  // QPointer turns null when the text is destroyed.
  explicit ChartTableInterface(ChartText* text) : text_(text) {}

  bool isValid() const override { return text_ != nullptr; }
  QObject* object() const override { return text_; }
  QWindow* window() const override { return chart()->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(chart());
  }
  // Children are numbered row by row without the headers: with 3 columns, child 7 is row 7 / 3 =
  // 2, column 7 % 3 = 1. indexOfChild() is the inverse.
  QAccessibleInterface* child(int index) const override {
    const int columns = columnCount();
    if (columns == 0 || index < 0 || index >= rowCount() * columns) return nullptr;
    return cellAt(index / columns, index % columns);
  }
  int childCount() const override { return rowCount() * columnCount(); }
  int indexOfChild(const QAccessibleInterface* child) const override;
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return text_->table_name();
    if (kind == QAccessible::Description) return text_->summary();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return QRect(chart()->mapToGlobal(QPoint(0, 0)), chart()->size()); }
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !chart()->isVisible();
    return state;
  }
  // The cast must come before the conversion to void*: the table interface is a second base class,
  // so its address differs from that of this object.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                               : nullptr;
  }

  // The table interface.
  QAccessibleInterface* caption() const override { return nullptr; }
  QAccessibleInterface* summary() const override { return nullptr; }
  QAccessibleInterface* cellAt(int row, int column) const override;
  int selectedCellCount() const override { return 0; }
  QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  QString columnDescription(int column) const override { return text_->headers().value(column); }
  int columnCount() const override { return static_cast<int>(text_->headers().size()); }
  QString rowDescription(int) const override { return {}; }
  int rowCount() const override { return text_->rows(); }
  int selectedColumnCount() const override { return 0; }
  int selectedRowCount() const override { return 0; }
  QList<int> selectedColumns() const override { return {}; }
  QList<int> selectedRows() const override { return {}; }
  bool isColumnSelected(int) const override { return false; }
  bool isRowSelected(int) const override { return false; }
  bool selectRow(int) override { return false; }
  bool selectColumn(int) override { return false; }
  bool unselectRow(int) override { return false; }
  bool unselectColumn(int) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent*) override {}

 private:
  QChartView* chart() const { return &text_->chart(); }

  QPointer<ChartText> text_;
};

namespace {

// A cell of a chart's table, or with row -1 its column's header. A cell past
// the table's end, after the chart changed, reads as empty.
class ChartCellInterface : public QAccessibleInterface, public QAccessibleTableCellInterface {
 public:
  ChartCellInterface(ChartText* text, int row, int column)
      : text_(text), row_(row), column_(column) {}

  bool isValid() const override { return text_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return text_->chart().window()->windowHandle(); }
  QAccessibleInterface* parent() const override { return table(); }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Name) return {};
    if (row_ < 0) return text_->headers().value(column_);
    return row_ < text_->rows() ? text_->cell(row_, column_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  // No position is known for a single cell, so each one reports the whole chart's rectangle.
  QRect rect() const override { return table()->rect(); }
  QAccessible::Role role() const override {
    return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = !text_->chart().isVisible();
    // Worked out at each query from the text's current cell, so a step of walk() changes the old
    // and the new cell at once. Headers never take the focus, and no cell has it while the chart
    // itself lacks the keyboard focus.
    state.focusable = row_ >= 0;
    state.focused = row_ >= 0 && row_ == text_->current_row() &&
                    column_ == text_->current_column() && text_->chart().hasFocus();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::TableCellInterface
               ? static_cast<QAccessibleTableCellInterface*>(this)
               : nullptr;
  }

  // The cell interface.
  bool isSelected() const override { return false; }
  // Row -1 goes through cellAt() so that the header is the same registered object for all cells of
  // the column.
  QList<QAccessibleInterface*> columnHeaderCells() const override {
    return {table()->tableInterface()->cellAt(-1, column_)};
  }
  QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  int columnIndex() const override { return column_; }
  int rowIndex() const override { return row_; }
  int columnExtent() const override { return 1; }
  int rowExtent() const override { return 1; }
  // Reached through the view's interface, which yields the one registered table; indexOfChild()
  // relies on that when it compares this pointer with itself.
  QAccessibleInterface* table() const override {
    return QAccessible::queryAccessibleInterface(&text_->chart())->child(0);
  }

 private:
  QPointer<ChartText> text_;
  int row_;
  int column_;
};

// Qt asks a factory for each class name up the inheritance chain, so classes derived from
// QChartView get here too. Null lets Qt go on looking.
QAccessibleInterface* chart_interface(const QString& class_name, QObject* object) {
  if (class_name != QLatin1String("QChartView") || object == nullptr || !object->isWidgetType())
    return nullptr;
  return new ChartInterface(static_cast<QWidget*>(object));
}

}  // namespace

QAccessibleInterface* ChartInterface::focusChild() const {
  const ChartText* text = text_of(widget());
  if (text == nullptr || text->current_row() < 0 || !widget()->hasFocus()) return nullptr;
  return child(0)->tableInterface()->cellAt(text->current_row(), text->current_column());
}

// An id of 0 means that the table has not been made yet; from then on the stored id finds it
// again.
QAccessibleInterface* ChartInterface::child(int index) const {
  ChartText* text = text_of(widget());
  if (index != 0 || text == nullptr) return nullptr;
  if (text->table_ == 0)
    text->table_ = QAccessible::registerAccessibleInterface(new ChartTableInterface(text));
  return QAccessible::accessibleInterface(text->table_);
}

// Headers, cells of another table and interfaces that are no cells give -1. With 3 columns, row 2,
// column 1 gives 2 * 3 + 1 = 7.
int ChartTableInterface::indexOfChild(const QAccessibleInterface* child) const {
  const QAccessibleTableCellInterface* cell =
      child != nullptr ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
  if (cell == nullptr || cell->table() != this || cell->rowIndex() < 0) return -1;
  return cell->rowIndex() * columnCount() + cell->columnIndex();
}

QAccessibleInterface* ChartTableInterface::cellAt(int row, int column) const {
  if (row < -1 || row >= rowCount() || column < 0 || column >= columnCount()) return nullptr;
  // For a new place the map inserts 0, which marks the cell as not yet made; the reference then
  // stores its id in the map.
  unsigned& id = text_->cells_[{row, column}];
  if (id == 0)
    id = QAccessible::registerAccessibleInterface(new ChartCellInterface(text_, row, column));
  return QAccessible::accessibleInterface(id);
}

ChartText::ChartText(QChartView& chart, QString table_name)
    : QObject(&chart), chart_(chart), table_name_(std::move(table_name)) {
  static const bool interface_known = [] {
    QAccessible::installFactory(chart_interface);
    return true;
  }();
  Q_UNUSED(interface_known);
  // Being the chart's child is what lets text_of() find this object; the filter sees the chart's
  // keys before the chart does.
  chart.installEventFilter(this);
}

bool ChartText::eventFilter(QObject*, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  // Returning true consumes the key, so the chart does not act on it as well. Keys with a modifier
  // pass through.
  return key->modifiers() == Qt::NoModifier && walk(key->key());
}

// Moves to the cell the key leads to, within the table, and gives it the
// screen reader's focus; false for a key that walks nowhere.
bool ChartText::walk(int key) {
  const int last_row = rows() - 1;
  const int last_column = static_cast<int>(headers().size()) - 1;
  if (last_row < 0 || last_column < 0) return false;
  int row = std::clamp(current_row_, 0, last_row);
  int column = std::clamp(current_column_, 0, last_column);
  // With no current row, Down lands on row 0 instead of skipping to 1. If the table shrank to 5
  // rows while row 12 was current, Up lands on row 4, the last one, instead of 3.
  const bool first_step = current_row_ < 0 || current_row_ > last_row;
  switch (key) {
    case Qt::Key_Up:
      row -= first_step ? 0 : 1;
      break;
    case Qt::Key_Down:
      row += first_step ? 0 : 1;
      break;
    case Qt::Key_Left:
      column -= 1;
      break;
    case Qt::Key_Right:
      column += 1;
      break;
    case Qt::Key_PageUp:
      row -= 10;
      break;
    case Qt::Key_PageDown:
      row += 10;
      break;
    case Qt::Key_Home:
      row = 0;
      break;
    case Qt::Key_End:
      row = last_row;
      break;
    default:
      return false;
  }
  // Steps past an edge stop there: Page Down from row 3 of 8 gives 13, cut to 7. The key still
  // counts as taken, and the cell is announced again. The members are set before the event because
  // the cell's focused state is read from them.
  current_row_ = std::clamp(row, 0, last_row);
  current_column_ = std::clamp(column, 0, last_column);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&chart_)->child(0);
  // The event is built from the interface, as a cell has no QObject to name.
  QAccessibleEvent focused(table->tableInterface()->cellAt(current_row_, current_column_),
                           QAccessible::Focus);
  QAccessible::updateAccessibility(&focused);
  return true;
}

// Registered interfaces stay in Qt's cache until deleted by id, and the cells have no object whose
// end could remove them.
ChartText::~ChartText() {
  for (const auto& [place, id] : cells_) QAccessible::deleteAccessibleInterface(id);
  if (table_ != 0) QAccessible::deleteAccessibleInterface(table_);
}

// Replaces all three together but keeps the current cell, even if it now lies outside the table;
// walk() brings it back into range at the next key.
void FixedChartText::set(QString summary, QStringList headers, std::vector<QStringList> rows) {
  summary_ = std::move(summary);
  headers_ = std::move(headers);
  rows_ = std::move(rows);
}

QString FixedChartText::cell(int row, int column) const {
  // A row shorter than the headers reads as empty in its missing columns, since value() checks the
  // range.
  return row >= 0 && row < rows() ? rows_[static_cast<std::size_t>(row)].value(column) : QString();
}
