#pragma once

// An editable multi-line plain-text view for logs that grow by many lines at
// a time. It keeps its lines itself and paints only the visible ones.
//
// Appending costs O(1): the text is stored and one sync is posted. Measuring,
// the scroll bar ranges and the scroll to the caret wait for that sync, which
// runs once before the view is next painted.
//
// The caret follows the end of the text from construction or a clear until
// the user moves it (a click, a caret key, an edit). While it follows, the
// newest line is in view from its start: scrolled to the bottom and
// horizontally to the left. Once the user has moved it, appends still move it
// on by the length of the appended text, and the view scrolls to show it.
//
// Line widths are measured when their lines come into view, so the
// horizontal scroll range covers the widest line that has been shown; it
// shrinks only on a clear.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QFontMetricsF>
#include <QString>
#include <QTextOption>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

class QMenu;
class QTextLayout;

class LogView : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit LogView(QWidget* parent = nullptr);

  // Adds one line, which holds no line break, at the end. The caret moves on
  // by the length of the text added (the line, after a line break unless the
  // text was empty); the anchor of a selection stays.
  void append_line(const QString& line);
  // Removes every line; the caret follows the end again. Changes nothing
  // visible when the text is already empty.
  void clear_lines();
  // The whole text, lines joined by '\n'.
  QString text() const;
  // The number of lines of text(); 0 when it is empty.
  int line_count() const;

  // The caret as an offset into text(): 0 to text().size(). O(lines).
  int caret_position() const;
  // The selected text, lines joined by '\n'; empty when nothing is selected.
  QString selected_text() const;
  // The caret's rectangle in viewport coordinates.
  QRect caret_rect() const;
  // A menu of Cut, Copy, Paste, Delete and Select All, enabled as they apply.
  std::unique_ptr<QMenu> create_context_menu();

 public slots:
  void cut();
  void copy();
  void paste();
  void select_all();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // A place between characters: a line index and a UTF-16 column in it.
  struct Pos {
    int line = 0;
    int column = 0;
    auto operator<=>(const Pos&) const = default;
  };
  struct Line {
    QString text;
    int width = -1;  // pixels, -1 until measured
  };
  enum class Move;
  enum class Edit;
  struct KeyAction;

  static KeyAction key_action(const QKeyEvent* event);

  bool is_empty() const { return lines_.size() == 1 && lines_.front().text.isEmpty(); }
  Pos end_pos() const;
  bool has_selection() const { return anchor_ != caret_; }
  Pos selection_start() const { return std::min(anchor_, caret_); }
  Pos selection_end() const { return std::max(anchor_, caret_); }
  QString text_between(Pos from, Pos to) const;
  Pos advanced(Pos pos, qsizetype count) const;

  // Layout and geometry. Content coordinates start at the top left corner of
  // the text's margin; the scroll bar values are in pixels of them.
  void lay_out(QTextLayout& layout, int line) const;
  int caret_width() const;
  int line_top(int line) const;
  int first_visible_line() const;
  int last_visible_line() const;
  qreal caret_x(Pos pos) const;
  Pos pos_at(QPoint viewport_point) const;
  int line_width(int line);
  void measure_visible_lines();

  // Brings scroll ranges, measured widths and (when due) the scroll to the
  // caret up to date. relayout lets it show or hide the scroll bars at once;
  // paintEvent must not.
  void sync(bool relayout);
  void schedule_sync();
  void sync_if_due();
  void update_vertical_range();
  void update_horizontal_range();
  void scroll_caret_line_into_view();
  void scroll_caret_column_into_view();
  bool scroll_bars_need_relayout() const;

  // Caret movement and editing on behalf of the user.
  Pos moved(Pos pos, Move move);
  void move_caret(Pos pos, bool keep_anchor);
  void after_user_action();
  void perform(Edit edit, const QString& typed);
  void insert_text(const QString& typed);
  void remove_range(Pos from, Pos to);
  void remove_selection();
  void remove_towards(Move move);
  void user_edit_done();
  std::pair<Pos, Pos> word_at(Pos pos) const;
  void drag_to(QPoint viewport_point);
  void restart_blink();
  void font_changed();

  std::vector<Line> lines_{Line{}};
  Pos caret_;
  Pos anchor_;
  bool follow_end_ = true;
  qreal desired_x_ = -1;  // x the caret keeps on vertical moves; -1 when unset

  QFontMetricsF metrics_;
  QTextOption text_option_;
  int line_height_ = 1;
  int max_width_ = 0;

  bool sync_due_ = false;
  bool scroll_due_ = false;
  bool in_sync_ = false;
  bool in_paint_ = false;

  bool caret_on_ = true;
  QBasicTimer blink_timer_;
  bool selecting_ = false;
  bool word_selecting_ = false;
  Pos word_start_;
  Pos word_end_;
  QPoint drag_point_;
  QBasicTimer drag_timer_;
};
