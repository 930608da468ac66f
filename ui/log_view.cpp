/*
 * Draws and edits a log as a list of separate text lines, laying out just the lines it needs
 * instead of keeping one big document. Appended lines change the text and caret at once but leave
 * scroll ranges and scrolling to one later sync, run from a queued call or from the next paint,
 * whichever comes first. Keys and mouse events go through positions (line and column) to a caret
 * and an anchor, then sync immediately. The code relies on the list holding at least one line, so
 * empty text is one empty line. Scrolling sets the bars, and painting reads their values back.
 */
#include "ui/log_view.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <climits>
#include <cmath>

namespace {
constexpr int margin = 4;               // pixels around the text, as in other text views
constexpr int drag_scroll_period = 50;  // ms between scroll steps of a drag beyond the view
}  // namespace

// Where a caret key leads. The view does not wrap, so line_start and line_end refer to whole text
// lines, and the keys for blocks share them.
enum class LogView::Move {
  none,
  next_char,
  previous_char,
  next_word,
  previous_word,
  next_line,
  previous_line,
  next_page,
  previous_page,
  line_start,
  line_end,
  document_start,
  document_end,
};

// What a key does to the text or the clipboard. The removing kinds are turned into a Move by
// perform(), so that deleting a word and stepping over a word cover the same characters.
enum class LogView::Edit {
  none,
  copy,
  cut,
  paste,
  select_all,
  backspace,
  delete_next,
  delete_word_back,
  delete_word_forward,
  newline,
  type,
};

// The meaning of one key press. At most one of move and edit differs from none, and select counts
// just for a move; both none means that the view does not use the key.
struct LogView::KeyAction {
  Move move = Move::none;
  bool select = false;
  Edit edit = Edit::none;
};

// Finds a key's meaning without acting on it, so that event() can claim the key from shortcuts and
// keyPressEvent() can carry it out by the same rules. Editing keys are tried first, then caret
// keys, then typed text.
LogView::KeyAction LogView::key_action(const QKeyEvent* event) {
  using K = QKeySequence;
  static constexpr std::pair<K::StandardKey, Edit> edits[] = {
      {K::Copy, Edit::copy},
      {K::Cut, Edit::cut},
      {K::Paste, Edit::paste},
      {K::SelectAll, Edit::select_all},
      {K::Backspace, Edit::backspace},
      {K::Delete, Edit::delete_next},
      {K::DeleteStartOfWord, Edit::delete_word_back},
      {K::DeleteEndOfWord, Edit::delete_word_forward},
      {K::InsertParagraphSeparator, Edit::newline},
      {K::InsertLineSeparator, Edit::newline},
  };
  struct MoveKey {
    K::StandardKey key;
    Move move;
    bool select;
  };
  static constexpr MoveKey moves[] = {
      {K::MoveToNextChar, Move::next_char, false},
      {K::MoveToPreviousChar, Move::previous_char, false},
      {K::MoveToNextWord, Move::next_word, false},
      {K::MoveToPreviousWord, Move::previous_word, false},
      {K::MoveToNextLine, Move::next_line, false},
      {K::MoveToPreviousLine, Move::previous_line, false},
      {K::MoveToNextPage, Move::next_page, false},
      {K::MoveToPreviousPage, Move::previous_page, false},
      {K::MoveToStartOfLine, Move::line_start, false},
      {K::MoveToEndOfLine, Move::line_end, false},
      {K::MoveToStartOfBlock, Move::line_start, false},
      {K::MoveToEndOfBlock, Move::line_end, false},
      {K::MoveToStartOfDocument, Move::document_start, false},
      {K::MoveToEndOfDocument, Move::document_end, false},
      {K::SelectNextChar, Move::next_char, true},
      {K::SelectPreviousChar, Move::previous_char, true},
      {K::SelectNextWord, Move::next_word, true},
      {K::SelectPreviousWord, Move::previous_word, true},
      {K::SelectNextLine, Move::next_line, true},
      {K::SelectPreviousLine, Move::previous_line, true},
      {K::SelectNextPage, Move::next_page, true},
      {K::SelectPreviousPage, Move::previous_page, true},
      {K::SelectStartOfLine, Move::line_start, true},
      {K::SelectEndOfLine, Move::line_end, true},
      {K::SelectStartOfBlock, Move::line_start, true},
      {K::SelectEndOfBlock, Move::line_end, true},
      {K::SelectStartOfDocument, Move::document_start, true},
      {K::SelectEndOfDocument, Move::document_end, true},
  };

  for (const auto& [key, edit] : edits) {
    if (event->matches(key)) return {Move::none, false, edit};
  }
  for (const MoveKey& move : moves) {
    if (event->matches(move.key)) return {move.move, move.select, Edit::none};
  }
  const Qt::KeyboardModifiers modifiers = event->modifiers();
  // Backspace with Shift still held from typing capitals deletes as well, where the platform's own
  // bindings do not list it.
  if (event->key() == Qt::Key_Backspace && !(modifiers & ~Qt::ShiftModifier)) {
    return {Move::none, false, Edit::backspace};
  }
  const QString text = event->text();
  // Ctrl together with Alt is not taken as a command, because Windows reports AltGr that way and
  // some layouts need it to type signs such as @.
  const bool command = (modifiers & Qt::ControlModifier) && !(modifiers & Qt::AltModifier);
  // Keys such as Escape carry a control character as their text, and a modifier pressed alone
  // carries none; neither may get into the log.
  const bool printable = !text.isEmpty() && std::none_of(text.begin(), text.end(), [](QChar c) {
    return c.category() == QChar::Other_Control;
  });
  if (printable && !command) return {Move::none, false, Edit::type};
  return {};
}

LogView::LogView(QWidget* parent) : QAbstractScrollArea(parent), metrics_(font()) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  text_option_.setWrapMode(QTextOption::NoWrap);
  // Blanks at the end of a line count in its width, so the caret can stand after them and the
  // horizontal range reaches them.
  text_option_.setFlags(QTextOption::IncludeTrailingSpaces);
  // Sets the line height, by which later code divides, and schedules the first sync.
  font_changed();
}

void LogView::append_line(const QString& line) {
  Q_ASSERT(!line.contains(u'\n'));
  const bool selection = has_selection();
  qsizetype added = line.size();
  // The single empty line that stands for empty text is replaced, so the first line gets no line
  // break before it.
  if (is_empty()) {
    lines_.front() = Line{line};
  } else {
    lines_.push_back(Line{line});
    ++added;
  }
  caret_ = advanced(caret_, added);
  if (!selection) anchor_ = caret_;
  desired_x_ = -1;
  scroll_due_ = true;
  schedule_sync();
}

void LogView::clear_lines() {
  // Set before the early return, so that clearing an empty log also makes the view follow the end
  // again.
  follow_end_ = true;
  if (is_empty()) return;
  lines_.clear();
  lines_.push_back(Line{});
  caret_ = anchor_ = Pos{};
  desired_x_ = -1;
  max_width_ = 0;
  scroll_due_ = true;
  schedule_sync();
}

QString LogView::text() const {
  // One line break fewer than there are lines; reserving the full size spares the string from
  // growing again and again.
  qsizetype size = qsizetype(lines_.size()) - 1;
  for (const Line& line : lines_) size += line.text.size();
  QString joined;
  joined.reserve(size);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i > 0) joined += u'\n';
    joined += lines_[i].text;
  }
  return joined;
}

int LogView::line_count() const {
  return is_empty() ? 0 : int(lines_.size());
}

int LogView::caret_position() const {
  qsizetype offset = caret_.column;
  for (int i = 0; i < caret_.line; ++i) offset += lines_[i].text.size() + 1;
  return int(offset);
}

QString LogView::selected_text() const {
  return text_between(selection_start(), selection_end());
}

// The caret in viewport coordinates, which shift with both scroll bars; the blinking and the menu
// opened by key use it.
QRect LogView::caret_rect() const {
  const int x = margin + qRound(caret_x(caret_)) - horizontalScrollBar()->value();
  const int y = line_top(caret_.line) - verticalScrollBar()->value();
  return {x, y, caret_width(), line_height_};
}

// The caller owns the menu. Which entries are enabled is settled here from the selection and
// clipboard of this moment, so a menu is built for each use.
std::unique_ptr<QMenu> LogView::create_context_menu() {
  auto menu = std::make_unique<QMenu>();
  const auto add = [&](const QString& text, QKeySequence::StandardKey key, bool enabled,
                       auto slot) {
    QAction* action = menu->addAction(text);
    action->setShortcut(key);
    action->setEnabled(enabled);
    connect(action, &QAction::triggered, this, slot);
  };
  const bool can_paste = !QGuiApplication::clipboard()->text().isEmpty();
  add(tr("Cu&t"), QKeySequence::Cut, has_selection(), &LogView::cut);
  add(tr("&Copy"), QKeySequence::Copy, has_selection(), &LogView::copy);
  add(tr("&Paste"), QKeySequence::Paste, can_paste, &LogView::paste);
  add(tr("Delete"), QKeySequence::Delete, has_selection(), [this] {
    remove_selection();
    user_edit_done();
  });
  menu->addSeparator();
  add(tr("Select All"), QKeySequence::SelectAll, !is_empty(), &LogView::select_all);
  return menu;
}

void LogView::cut() {
  // Without a selection the clipboard keeps what it holds.
  if (!has_selection()) return;
  copy();
  remove_selection();
  user_edit_done();
}

void LogView::copy() {
  if (has_selection()) QGuiApplication::clipboard()->setText(selected_text());
}

void LogView::paste() {
  const QString pasted = QGuiApplication::clipboard()->text();
  // An empty clipboard must not go on to insert_text(), which would remove the selection.
  if (pasted.isEmpty()) return;
  insert_text(pasted);
  user_edit_done();
}

void LogView::select_all() {
  anchor_ = Pos{};
  caret_ = end_pos();
  // The caret now belongs to the user, so the view scrolls to its column rather than to the left
  // edge.
  follow_end_ = false;
  desired_x_ = -1;
  after_user_action();
}

LogView::Pos LogView::end_pos() const {
  return {int(lines_.size()) - 1, int(lines_.back().text.size())};
}

// Needs from at or before to. Lines are joined by '\n', as in text(), whatever the platform's line
// break.
QString LogView::text_between(Pos from, Pos to) const {
  if (from.line == to.line) return lines_[from.line].text.mid(from.column, to.column - from.column);
  QString between = lines_[from.line].text.mid(from.column);
  for (int i = from.line + 1; i < to.line; ++i) between += u'\n' + lines_[i].text;
  return between + u'\n' + lines_[to.line].text.left(to.column);
}

// Steps count characters forward, a line break counting as one, and stops at the end of the text
// when count reaches beyond it.
LogView::Pos LogView::advanced(Pos pos, qsizetype count) const {
  while (count > 0) {
    const qsizetype room = lines_[pos.line].text.size() - pos.column;
    if (count <= room) return {pos.line, int(pos.column + count)};
    if (pos.line + 1 == int(lines_.size())) return end_pos();
    count -= room + 1;  // the rest of the line and its line break
    pos = {pos.line + 1, 0};
  }
  return pos;
}

// Shapes one text line as one layout line, which callers read as lineAt(0). Measuring, hit testing
// and painting share the font and options set here, so that a click lands on the character drawn
// there.
void LogView::lay_out(QTextLayout& layout, int line) const {
  layout.setText(lines_[line].text);
  layout.setFont(font());
  layout.setTextOption(text_option_);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
}

int LogView::caret_width() const {
  return std::max(1, style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, this));
}

int LogView::line_top(int line) const {
  return margin + line * line_height_;
}

// The scroll value counts from above the top margin, so the margin is taken off before dividing.
// The result is held to an existing line, also when the text is shorter than the view.
int LogView::first_visible_line() const {
  const int y = std::max(0, verticalScrollBar()->value() - margin);
  return std::min(y / line_height_, int(lines_.size()) - 1);
}

int LogView::last_visible_line() const {
  const int y = std::max(0, verticalScrollBar()->value() + viewport()->height() - 1 - margin);
  return std::min(y / line_height_, int(lines_.size()) - 1);
}

// The distance from the start of the text, without margin or scrolling; moved() compares it across
// lines as desired_x_.
qreal LogView::caret_x(Pos pos) const {
  QTextLayout layout;
  lay_out(layout, pos.line);
  return layout.lineAt(0).cursorToX(pos.column);
}

// A point outside the viewport is allowed: it gives a line beyond the visible ones, or the first
// or last line, and this is what makes a drag scroll.
LogView::Pos LogView::pos_at(QPoint viewport_point) const {
  const int y = viewport_point.y() + verticalScrollBar()->value() - margin;
  const int line = std::clamp(y < 0 ? 0 : y / line_height_, 0, int(lines_.size()) - 1);
  QTextLayout layout;
  lay_out(layout, line);
  const qreal x = viewport_point.x() + horizontalScrollBar()->value() - margin;
  return {line, layout.lineAt(0).xToCursor(x)};
}

// Measures a line once and keeps the result; a negative width means not measured yet, so any
// change to a line's text must set it to -1. max_width_ only grows here and returns to 0 on a
// clear or a font change, so the horizontal range covers the widest line met since then.
int LogView::line_width(int line) {
  Line& measured = lines_[line];
  if (measured.width < 0) {
    measured.width = int(std::ceil(metrics_.horizontalAdvance(measured.text, text_option_)));
    max_width_ = std::max(max_width_, measured.width);
  }
  return measured.width;
}

// Limits measuring to the lines in view, so that a long log costs no more per sync than a short
// one.
void LogView::measure_visible_lines() {
  for (int i = first_visible_line(), last = last_visible_line(); i <= last; ++i) line_width(i);
}

// However many lines arrive in one turn of the event loop, one sync serves them all. The repaint
// asked for here may come before the queued call and then does the sync itself.
void LogView::schedule_sync() {
  if (sync_due_) return;
  sync_due_ = true;
  QMetaObject::invokeMethod(this, &LogView::sync_if_due, Qt::QueuedConnection);
  viewport()->update();
}

void LogView::sync_if_due() {
  // A paint or a user action may have synced in the meantime; then there is nothing left to do.
  if (sync_due_) sync(true);
}

// Brings scroll ranges and position in line with text and caret. The vertical part goes first,
// because it decides which lines are visible and get measured, and their widths set the horizontal
// range in which the column can then be scrolled. Pass relayout as false while painting or
// resizing, when the viewport must not be resized from here.
void LogView::sync(bool relayout) {
  // Setting a bar or requesting a layout calls scrollContentsBy() and resizeEvent() from inside
  // this method; the flag keeps them from starting over.
  if (in_sync_) return;
  in_sync_ = true;
  sync_due_ = false;
  // Showing one scroll bar narrows the viewport, which can call for the other.
  for (int pass = 0; pass < 3; ++pass) {
    const QSize before = viewport()->size();
    update_vertical_range();
    if (scroll_due_) scroll_caret_line_into_view();
    measure_visible_lines();
    update_horizontal_range();
    if (scroll_due_) scroll_caret_column_into_view();
    if (!relayout || !scroll_bars_need_relayout()) break;
    // The scroll area would show or hide its bars only in a queued call, after
    // a paint with the wrong viewport; a layout request does it now.
    QEvent request(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &request);
    // With the viewport unchanged, the ranges just computed still hold; otherwise another pass
    // works with the new size.
    if (viewport()->size() == before) break;
  }
  scroll_due_ = false;
  in_sync_ = false;
}

void LogView::update_vertical_range() {
  const int view = viewport()->height();
  // Computed in 64 bits, as many lines times their height can exceed an int. For example, 50 lines
  // of 16 pixels make 808 pixels with the margins, and a view 300 high gets the range 0 to 508.
  const qint64 content = qint64(lines_.size()) * line_height_ + 2 * margin;
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(line_height_);
  bar->setPageStep(view);
  bar->setRange(0, int(std::clamp<qint64>(content - view, 0, INT_MAX)));
}

void LogView::update_horizontal_range() {
  const int view = viewport()->width();
  // The caret's width is included so that a caret after the last character of the widest line can
  // be scrolled fully into view.
  const int content = max_width_ + 2 * margin + caret_width();
  QScrollBar* bar = horizontalScrollBar();
  bar->setSingleStep(std::max(1, qRound(metrics_.averageCharWidth())));
  bar->setPageStep(view);
  bar->setRange(0, std::max(0, content - view));
}

void LogView::scroll_caret_line_into_view() {
  // The margins belong to the first and the last line, so that showing the
  // last line scrolls to the very bottom.
  const int last = int(lines_.size()) - 1;
  const int top = caret_.line == 0 ? 0 : line_top(caret_.line);
  const int bottom = line_top(caret_.line) + line_height_ + (caret_.line == last ? margin : 0);
  QScrollBar* bar = verticalScrollBar();
  // The top is checked after the bottom, so in a view lower than one line the top wins. With 50
  // lines of 16 pixels and a view of 300, the last line has its bottom at 808 and scrolls to 508,
  // the end of the range.
  if (bottom - bar->value() > viewport()->height()) bar->setValue(bottom - viewport()->height());
  if (top < bar->value()) bar->setValue(top);
}

void LogView::scroll_caret_column_into_view() {
  QScrollBar* bar = horizontalScrollBar();
  // Following shows the newest line from its start, although the caret stands at its end.
  if (follow_end_) {
    bar->setValue(0);
    return;
  }
  const int x = margin + qRound(caret_x(caret_));
  const int left = caret_.column == 0 ? 0 : x;
  const int right = x + caret_width() + margin;
  if (right - bar->value() > viewport()->width()) bar->setValue(right - viewport()->width());
  if (left < bar->value()) bar->setValue(left);
}

// Tells whether a bar is shown without need or needed but not shown. isVisibleTo() is asked so
// that the answer also holds while the view itself is hidden.
bool LogView::scroll_bars_need_relayout() const {
  const auto stale = [this](const QScrollBar* bar) {
    return (bar->minimum() < bar->maximum()) != bar->isVisibleTo(this);
  };
  return stale(horizontalScrollBar()) || stale(verticalScrollBar());
}

bool LogView::event(QEvent* event) {
  // Keys this view handles win over window shortcuts while it has the focus;
  // text typed with Alt or Ctrl is left to mnemonics and shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    const KeyAction action = key_action(key);
    const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
    // Accepting the override makes Qt send the key on as an ordinary key press, which then reaches
    // keyPressEvent().
    if (action.move != Move::none ||
        (action.edit != Edit::none && (action.edit != Edit::type || plain))) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void LogView::paintEvent(QPaintEvent* event) {
  in_paint_ = true;
  // Uses the ranges for the current text before drawing, but without a layout request, which could
  // resize the viewport in the middle of the paint.
  if (sync_due_) sync(false);

  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const QBrush highlight = palette().brush(QPalette::Highlight);
  QTextCharFormat selected;
  selected.setForeground(palette().brush(QPalette::HighlightedText));
  const Pos start = selection_start();
  const Pos end = selection_end();
  const bool show_caret = hasFocus() && caret_on_;
  const int x0 = margin - horizontalScrollBar()->value();
  const int y0 = -verticalScrollBar()->value();
  const int bottom = event->rect().bottom() - y0 - margin;
  // Only lines touching the exposed area are laid out. Scrolled to 508 with lines of 16 pixels,
  // the top row gives (508 - 4) / 16 = 31, whose lower part is still in view.
  const int first = std::max(0, (event->rect().top() - y0 - margin) / line_height_);
  const int last = std::min(std::max(0, bottom) / line_height_, int(lines_.size()) - 1);

  for (int i = first; i <= last; ++i) {
    QTextLayout layout;
    lay_out(layout, i);
    const QTextLine line = layout.lineAt(0);
    const QPointF origin(x0, y0 + line_top(i));
    QList<QTextLayout::FormatRange> selection;
    if (has_selection() && start.line <= i && i <= end.line) {
      const int from = i == start.line ? start.column : 0;
      const int to = i == end.line ? end.column : int(lines_[i].text.size());
      // A selected line break shows as a selected blank after the line.
      const qreal line_break = i < end.line ? metrics_.horizontalAdvance(u' ') : 0;
      const qreal left = line.cursorToX(from);
      const qreal right = line.cursorToX(to) + line_break;
      // The highlight is filled before the layout is drawn, or it would cover the text.
      painter.fillRect(QRectF(origin.x() + left, origin.y(), right - left, line_height_),
                       highlight);
      selection.append({from, to - from, selected});
    }
    layout.draw(&painter, origin, selection);
    if (show_caret && caret_.line == i) {
      layout.drawCursor(&painter, origin, caret_.column, caret_width());
    }
  }
  in_paint_ = false;
}

void LogView::resizeEvent(QResizeEvent*) {
  // The resize came from the layout request in sync(), whose next pass takes up the new size.
  if (in_sync_) return;
  // While following, the newest line stays in view; otherwise a resize does not pull the view back
  // to the caret from where the user has scrolled.
  scroll_due_ = scroll_due_ || follow_end_;
  sync(false);
}

void LogView::scrollContentsBy(int, int) {
  if (!in_sync_) {
    // Scrolling brings unmeasured lines into view, and a wider one among them must extend the
    // horizontal range. During a sync these steps follow there anyway.
    measure_visible_lines();
    update_horizontal_range();
  }
  // The paint under way already draws at the new scroll values, so it needs no further one.
  if (!in_paint_) viewport()->update();
}

void LogView::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) font_changed();
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
    viewport()->update();
  }
  QAbstractScrollArea::changeEvent(event);
}

// Drops every cached width, since all were measured in the old font. The line height is rounded up
// to whole pixels and kept at 1 or more, as it serves as a divisor.
void LogView::font_changed() {
  metrics_ = QFontMetricsF(font());
  line_height_ = std::max(1, int(std::ceil(metrics_.lineSpacing())));
  for (Line& line : lines_) line.width = -1;
  max_width_ = 0;
  desired_x_ = -1;
  scroll_due_ = scroll_due_ || follow_end_;
  schedule_sync();
}

void LogView::keyPressEvent(QKeyEvent* event) {
  const KeyAction action = key_action(event);
  if (action.edit != Edit::none) {
    perform(action.edit, event->text());
    return;
  }
  if (action.move == Move::none) {
    event->ignore();
    return;
  }
  const bool vertical = action.move == Move::next_line || action.move == Move::previous_line ||
                        action.move == Move::next_page || action.move == Move::previous_page;
  // Moves up and down keep the x they began with; any other move forgets it.
  if (!vertical) desired_x_ = -1;
  Pos target = moved(caret_, action.move);
  // An arrow without Shift leaves a selection at its end in that direction.
  if (!action.select && has_selection() && action.move == Move::next_char) target = selection_end();
  if (!action.select && has_selection() && action.move == Move::previous_char) {
    target = selection_start();
  }
  if (action.move == Move::next_page || action.move == Move::previous_page) {
    // The view scrolls by as many lines as the caret moves, so the caret keeps its height in the
    // view where the range allows.
    const int lines = target.line - caret_.line;
    verticalScrollBar()->setValue(verticalScrollBar()->value() + lines * line_height_);
  }
  move_caret(target, action.select);
  after_user_action();
}

void LogView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  desired_x_ = -1;
  selecting_ = true;
  word_selecting_ = false;
  move_caret(pos_at(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
  after_user_action();
}

void LogView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  desired_x_ = -1;
  selecting_ = true;
  word_selecting_ = true;
  // The word is remembered so that a drag that follows can extend the selection by whole words
  // from it.
  std::tie(word_start_, word_end_) = word_at(pos_at(event->position().toPoint()));
  anchor_ = word_start_;
  move_caret(word_end_, true);
  after_user_action();
}

void LogView::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  drag_point_ = event->position().toPoint();
  drag_to(drag_point_);
  if (viewport()->rect().contains(drag_point_)) {
    drag_timer_.stop();
  } else if (!drag_timer_.isActive()) {
    drag_timer_.start(drag_scroll_period, this);
  }
}

void LogView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  selecting_ = false;
  word_selecting_ = false;
  drag_timer_.stop();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
  // A menu opened by key has no useful mouse position, so it appears below the caret.
  const bool by_key = event->reason() == QContextMenuEvent::Keyboard;
  create_context_menu()->exec(by_key ? viewport()->mapToGlobal(caret_rect().bottomLeft())
                                     : event->globalPos());
}

void LogView::focusInEvent(QFocusEvent* event) {
  restart_blink();
  viewport()->update();
  QAbstractScrollArea::focusInEvent(event);
}

void LogView::focusOutEvent(QFocusEvent* event) {
  blink_timer_.stop();
  viewport()->update();
  QAbstractScrollArea::focusOutEvent(event);
}

void LogView::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blink_timer_.timerId()) {
    caret_on_ = !caret_on_;
    // Repaints only the caret, with a pixel to spare on either side because its x was rounded.
    viewport()->update(caret_rect().adjusted(-1, 0, 1, 0));
  } else if (event->timerId() == drag_timer_.timerId()) {
    drag_to(drag_point_);
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

// Returns the target without moving the caret; deletions use it as well. Besides reading, it sets
// desired_x_ on the first vertical move, so that going down through a short line into a long one
// comes back to the old x.
LogView::Pos LogView::moved(Pos pos, Move move) {
  const int last = int(lines_.size()) - 1;
  const int length = int(lines_[pos.line].text.size());
  const auto within_line = [&](QTextLayout::CursorMode mode, bool forward) {
    QTextLayout layout;
    lay_out(layout, pos.line);
    return Pos{pos.line, forward ? layout.nextCursorPosition(pos.column, mode)
                                 : layout.previousCursorPosition(pos.column, mode)};
  };
  const auto vertical = [&](int lines) {
    if (desired_x_ < 0) desired_x_ = caret_x(pos);
    const int line = std::clamp(pos.line + lines, 0, last);
    QTextLayout layout;
    lay_out(layout, line);
    return Pos{line, layout.lineAt(0).xToCursor(desired_x_)};
  };
  const int page = std::max(1, viewport()->height() / line_height_);
  // At the end of the last line this is the same position again, so a move or a deletion there
  // changes nothing; previous_line_end does the same at the start of the text.
  const Pos next_line_start{std::min(pos.line + 1, last), pos.line < last ? 0 : length};
  const Pos previous_line_end{std::max(pos.line - 1, 0),
                              pos.line > 0 ? int(lines_[pos.line - 1].text.size()) : 0};

  switch (move) {
    case Move::next_char:
      return pos.column < length ? within_line(QTextLayout::SkipCharacters, true) : next_line_start;
    case Move::previous_char:
      return pos.column > 0 ? within_line(QTextLayout::SkipCharacters, false) : previous_line_end;
    case Move::next_word:
      return pos.column < length ? within_line(QTextLayout::SkipWords, true) : next_line_start;
    case Move::previous_word:
      return pos.column > 0 ? within_line(QTextLayout::SkipWords, false) : previous_line_end;
    case Move::next_line:
      return vertical(1);
    case Move::previous_line:
      return vertical(-1);
    case Move::next_page:
      return vertical(page);
    case Move::previous_page:
      return vertical(-page);
    case Move::line_start:
      return {pos.line, 0};
    case Move::line_end:
      return {pos.line, length};
    case Move::document_start:
      return {};
    case Move::document_end:
      return end_pos();
    case Move::none:
      break;
  }
  return pos;
}

// Extends both ways over letters, digits and underscores. In "foo_bar = 1", columns 0 to 7 all
// give 0 to 7, and column 8 gives just the equals sign, 8 to 9.
std::pair<LogView::Pos, LogView::Pos> LogView::word_at(Pos pos) const {
  const QString& text = lines_[pos.line].text;
  const auto in_word = [](QChar c) { return c.isLetterOrNumber() || c == u'_'; };
  int start = pos.column;
  int end = pos.column;
  while (start > 0 && in_word(text[start - 1])) --start;
  while (end < text.size() && in_word(text[end])) ++end;
  if (start == end && end < text.size()) ++end;  // a blank or sign is a word of its own
  return {{pos.line, start}, {pos.line, end}};
}

void LogView::drag_to(QPoint viewport_point) {
  const Pos pos = pos_at(viewport_point);
  if (word_selecting_) {
    // Whole words, keeping the double-clicked one selected.
    const auto [start, end] = word_at(pos);
    // The anchor changes sides when the drag goes before the first word. With the word at 4 to 7
    // and a drag back to one at 0 to 3, the anchor is 7 and the caret 0, so both words are
    // selected.
    anchor_ = pos < word_start_ ? word_end_ : word_start_;
    move_caret(pos < word_start_ ? start : std::max(end, word_end_), true);
  } else {
    move_caret(pos, true);
  }
  after_user_action();
}

// Any move by the user ends the following, even one to the end of the text. Appended lines still
// carry the caret on, but the view then scrolls to its column instead of to the left edge.
void LogView::move_caret(Pos pos, bool keep_anchor) {
  caret_ = pos;
  if (!keep_anchor) anchor_ = pos;
  follow_end_ = false;
}

// Unlike an append, a user action syncs at once, and the caret is shown solid so that it can be
// seen where it went.
void LogView::after_user_action() {
  restart_blink();
  scroll_due_ = true;
  sync(true);
  viewport()->update();
}

void LogView::user_edit_done() {
  follow_end_ = false;
  desired_x_ = -1;
  after_user_action();
}

// Copy, cut, paste and select_all finish their own work and return. The others change the text and
// need user_edit_done() to scroll and repaint.
void LogView::perform(Edit edit, const QString& typed) {
  switch (edit) {
    case Edit::copy:
      copy();
      return;
    case Edit::cut:
      cut();
      return;
    case Edit::paste:
      paste();
      return;
    case Edit::select_all:
      select_all();
      return;
    case Edit::backspace:
      remove_towards(Move::previous_char);
      break;
    case Edit::delete_next:
      remove_towards(Move::next_char);
      break;
    case Edit::delete_word_back:
      remove_towards(Move::previous_word);
      break;
    case Edit::delete_word_forward:
      remove_towards(Move::next_word);
      break;
    case Edit::newline:
      insert_text(QStringLiteral("\n"));
      break;
    case Edit::type:
      insert_text(typed);
      break;
    case Edit::none:
      return;
  }
  user_edit_done();
}

// Replaces the selection with the text and leaves the caret after it. Inserting "x\ny" into "abcd"
// at column 2 gives "abx" and "ycd" with the caret before the "c". The caller must call
// user_edit_done() afterwards.
void LogView::insert_text(const QString& typed) {
  remove_selection();
  QString text = typed;
  // Replaced before the single '\r', or each pair would become two line breaks.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (QChar line_break :
       {QChar(u'\r'), QChar(QChar::ParagraphSeparator), QChar(QChar::LineSeparator)}) {
    text.replace(line_break, u'\n');
  }
  const QStringList parts = text.split(u'\n');

  Line& current = lines_[caret_.line];
  const QString tail = current.text.mid(caret_.column);
  current.text.truncate(caret_.column);
  current.text += parts.front();
  current.width = -1;
  std::vector<Line> added;
  for (qsizetype i = 1; i < parts.size(); ++i) added.push_back(Line{parts[i]});
  QString& last = added.empty() ? current.text : added.back().text;
  // Taken before the tail is added, so that the caret stands between the inserted text and what
  // followed it.
  caret_ = {caret_.line + int(added.size()), int(last.size())};
  // Must come before the insert below, which moves the added lines away and may invalidate
  // references into lines_.
  last += tail;
  const auto after = lines_.begin() + (caret_.line - int(added.size())) + 1;
  lines_.insert(after, std::make_move_iterator(added.begin()),
                std::make_move_iterator(added.end()));
  anchor_ = caret_;
}

void LogView::remove_range(Pos from, Pos to) {
  // Copied first, because both ends may lie in the same line, which is cut short next.
  const QString tail = lines_[to.line].text.mid(to.column);
  Line& first = lines_[from.line];
  first.text.truncate(from.column);
  first.text += tail;
  first.width = -1;
  lines_.erase(lines_.begin() + from.line + 1, lines_.begin() + to.line + 1);
  caret_ = anchor_ = from;
}

void LogView::remove_selection() {
  if (has_selection()) remove_range(selection_start(), selection_end());
}

// A selection is removed by itself, whatever the move. Otherwise the text between the caret and
// the move's target goes, so Backspace at the start of a line joins it to the one above.
void LogView::remove_towards(Move move) {
  if (has_selection()) {
    remove_selection();
    return;
  }
  const Pos other = moved(caret_, move);
  remove_range(std::min(other, caret_), std::max(other, caret_));
}

// Starts each blink period with the caret on. A flash time of 0 or less means no blinking: the
// timer stops and the caret stays on.
void LogView::restart_blink() {
  caret_on_ = true;
  const int flash_time = QApplication::cursorFlashTime();
  if (hasFocus() && flash_time > 0) {
    blink_timer_.start(flash_time / 2, this);
  } else {
    blink_timer_.stop();
  }
}
