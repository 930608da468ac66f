#include "ui/log_edit.h"

#include <QMouseEvent>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "ui/pasted_data.h"

namespace {

// UTF-16 units gathered at most before they go in, some 850 offspring lines:
// a long Step then holds its lines only once, in the document, and no single
// insertion keeps the window from its events for more than a few
// milliseconds (3,000 lines took 13 ms, 30 on a busy machine, 20,000 lines
// 50 to 80). A full generation log, 1001 lines, stays below it, so that the
// many clears of a long instant run find the document empty.
constexpr qsizetype max_gathered = 40000;

// Between two edits of gathered lines.
constexpr qint64 edit_gap_ms = 100;

// Events that paint the view or let the user act on its text: the gathered
// lines go in before them.
bool needs_gathered_lines(QEvent::Type type) {
  switch (type) {
    case QEvent::Paint:
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

LogEdit::LogEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(NoWrap);
  setTabChangesFocus(true);
  // Every line starts at the left edge, whatever its writing direction, so
  // that no line's layout depends on the width of the view.
  QTextOption option = document()->defaultTextOption();
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  document()->setDefaultTextOption(option);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &LogEdit::on_cursor_moved);
}

bool LogEdit::canInsertFromMimeData(const QMimeData* source) const {
  return offers_any_format(source) && QPlainTextEdit::canInsertFromMimeData(source);
}

void LogEdit::insertFromMimeData(const QMimeData* source) {
  if (offers_any_format(source)) QPlainTextEdit::insertFromMimeData(source);
}

void LogEdit::append_line(QStringView line) {
  if (!gathered_.isEmpty() || !document()->isEmpty()) gathered_ += u'\n';
  gathered_ += line;
  if (gathered_.size() >= max_gathered) flush_lines();
  post_flush();
}

void LogEdit::clear_lines() {
  gathered_.clear();
  follows_end_ = true;
  if (document()->isEmpty()) {
    // Cheap for the many clears of a long instant run, which leave the
    // document empty; what the user may have typed and deleted goes too.
    document()->clearUndoRedoStacks();
    return;
  }
  const QScopedValueRollback program(program_edit_, true);
  clear();
}

void LogEdit::flush_lines() {
  if (gathered_.isEmpty()) return;
  flushed_.start();
  const QString added = std::exchange(gathered_, QString());
  QTextCursor caret = textCursor();
  const int anchor = caret.anchor();
  const int moved_on = caret.position() + static_cast<int>(added.size());
  const QScopedValueRollback program(program_edit_, true);

  // With the undo stack off the insertion leaves no undo command behind.
  QTextDocument* log = document();
  const bool undo_on = log->isUndoRedoEnabled();
  log->setUndoRedoEnabled(false);
  QTextCursor end(log);
  end.movePosition(QTextCursor::End);
  end.insertText(added);
  log->setUndoRedoEnabled(undo_on);

  if (follows_end_) {
    // Scrolled first, placing the caret lays out only the lines in view; it
    // also scrolls to the caret's column, which following does not.
    show_end();
    setTextCursor(end);
    show_end();
  } else {
    caret.setPosition(anchor);
    caret.setPosition(moved_on, QTextCursor::KeepAnchor);
    setTextCursor(caret);
    ensureCursorVisible();
  }
}

// With the view's updates off, Qt jumps to the new top line without laying
// out every line on the way to work out a scroll distance; the view is then
// repainted whole.
void LogEdit::show_end() {
  viewport()->setUpdatesEnabled(false);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  viewport()->setUpdatesEnabled(true);
  horizontalScrollBar()->setValue(0);
}

QString LogEdit::text() {
  flush_lines();
  return toPlainText();
}

int LogEdit::caret_position() {
  flush_lines();
  return textCursor().position();
}

void LogEdit::post_flush() {
  if (flush_posted_) return;
  flush_posted_ = true;
  const qint64 since = flushed_.isValid() ? flushed_.elapsed() : edit_gap_ms;
  QTimer::singleShot(static_cast<int>(std::max<qint64>(0, edit_gap_ms - since)), this, [this] {
    flush_posted_ = false;
    if (isVisible()) flush_lines();
  });
}

void LogEdit::on_cursor_moved() {
  if (!program_edit_) follows_end_ = false;
}

bool LogEdit::event(QEvent* event) {
  if (needs_gathered_lines(event->type())) flush_lines();
  return QPlainTextEdit::event(event);
}

void LogEdit::showEvent(QShowEvent* event) {
  flush_lines();
  QPlainTextEdit::showEvent(event);
}

bool LogEdit::viewportEvent(QEvent* event) {
  if (needs_gathered_lines(event->type())) flush_lines();
  // A click into the log ends following even where it leaves the caret.
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    follows_end_ = false;
  }
  return QPlainTextEdit::viewportEvent(event);
}

// On a new width Qt lays out every line again and keeps a layout for each:
// a scroll bar that appears, or a log shown after it grew while hidden, would
// cost time and memory in proportion to all its lines. The layouts here do
// not depend on the width, so Qt learns of the new height only.
//
// Qt keeps the top line on a resize; a log that follows the end keeps its
// newest line in view instead.
void LogEdit::resizeEvent(QResizeEvent* event) {
  QResizeEvent height_only(event->size(), {event->size().width(), event->oldSize().height()});
  QPlainTextEdit::resizeEvent(&height_only);
  if (follows_end_) show_end();
}
