#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

// A log: Qt's editable plain-text view, without word wrap, that leaves Tab and
// Shift+Tab to the window's focus chain and takes lines from the program.
//
// Appended lines are gathered and go into the document as one edit at the
// end of the event loop's turn, or 100 ms after the edit before when that came
// sooner, however fast a run goes: an eye follows no more, and a screen reader
// hears of every edit. They also go in before the view paints, before it
// handles a key, a click or a drop, when its text is read, and whenever some
// 40,000 characters wait. That edit, like a
// clear, is no undo step: it also ends the undo history of what the user typed
// before it. A hidden log, on a tab not selected, gathers its lines until it is
// shown.
//
// The caret follows the end of the text from construction or a clear until
// the user moves it (a click, a caret key, an edit). While it follows, the
// newest line is in view from its start: scrolled to the bottom and to the
// left. Once the user has moved it, each edit of the program moves it on by
// the length of the text added, keeps the anchor of a selection, and scrolls
// the caret into view.
class LogEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit LogEdit(QWidget* parent = nullptr);

  // Adds one line, which holds no line break, at the end: after a line break
  // unless the text is empty.
  void append_line(QStringView line);
  // Removes every line, the gathered ones too, and the undo history; the caret
  // follows the end again.
  void clear_lines();
  // Puts the gathered lines into the document now.
  void flush_lines();

  // The whole text, gathered lines included, lines joined by '\n'.
  QString text();
  // The caret as an offset into text(): 0 to text().size().
  int caret_position();

 protected:
  // Pasted or dropped data that offers no format is refused (ui/pasted_data.h).
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void post_flush();
  void show_end();
  void on_cursor_moved();

  QString gathered_;  // the text the next flush appends
  bool flush_posted_ = false;
  QElapsedTimer flushed_;
  bool follows_end_ = true;
  bool program_edit_ = false;  // caret moves now are the program's, not the user's
};
