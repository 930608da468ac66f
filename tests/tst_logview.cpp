// The log view: following the end, the caret after appends, editing by key,
// mouse and clipboard, the focus chain and a large batch of appends.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "ui/log_view.h"

namespace {

// A generation log line of the usual width: 45 characters.
QString log_line(int n) {
  return QStringLiteral("%1  METHINKS IT IS LIKE A VORLIX  %2 of 28").arg(n, 4).arg(n % 29, 2);
}

void send_mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// Runs the posted calls that bring the view up to date before it paints.
void settle() {
  QCoreApplication::processEvents();
}

}  // namespace

class TestLogView : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  LogView* log_ = nullptr;
  QLineEdit* next_ = nullptr;

  void append(int lines) {
    for (int i = 1; i <= lines; ++i) log_->append_line(log_line(i));
  }
  bool at_bottom_left() const {
    const QScrollBar* v = log_->verticalScrollBar();
    return v->value() == v->maximum() && log_->horizontalScrollBar()->value() == 0;
  }
  bool caret_in_view() const { return log_->viewport()->rect().contains(log_->caret_rect()); }
  // While the caret follows the end, the view shows the newest line from its
  // start: the caret at its end is then in view only vertically.
  bool caret_line_in_view() const {
    const QRect caret = log_->caret_rect();
    return caret.top() >= 0 && caret.bottom() < log_->viewport()->height();
  }
  void type(const QString& keys) {
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
      QTest::keySequence(log_, QKeySequence(key));
    }
  }

 private slots:
  // The main window's log: 365 x 118, "Courier New" 12, followed in the tab
  // order by another control.
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 200);
    log_ = new LogView(window_.get());
    log_->setFont(QFont(QStringLiteral("Courier New"), 12));
    log_->setGeometry(10, 10, 365, 118);
    next_ = new QLineEdit(window_.get());
    next_->setGeometry(10, 150, 100, 24);
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    log_->setFocus();
  }
  void cleanup() { window_.reset(); }

  void appends_keep_the_newest_line_in_view_from_its_start() {
    append(40);
    settle();
    QVERIFY(log_->verticalScrollBar()->maximum() > 0);
    QVERIFY2(log_->horizontalScrollBar()->maximum() > 0, "the lines are wider than the view");
    QVERIFY(at_bottom_left());
    QVERIFY(caret_line_in_view());
    QCOMPARE(log_->caret_position(), log_->text().size());
    QCOMPARE(log_->line_count(), 40);
  }

  void appends_after_a_click_move_the_caret_on_by_the_added_length() {
    append(40);
    settle();
    QTest::mouseClick(log_->viewport(), Qt::LeftButton, {}, log_->viewport()->rect().center());
    const int clicked = log_->caret_position();
    const int scrolled = log_->verticalScrollBar()->value();
    QVERIFY(clicked < log_->text().size());

    log_->append_line(QStringLiteral("abc"));
    settle();
    QCOMPARE(log_->caret_position(), clicked + 4);  // the line break and "abc"
    QCOMPARE(log_->verticalScrollBar()->value(), scrolled);

    append(12);  // carries the caret a line down per append, below the view
    settle();
    QCOMPARE(log_->caret_position(), clicked + 4 + 12 * (log_line(1).size() + 1));
    QVERIFY(log_->verticalScrollBar()->value() > scrolled);
    QVERIFY(caret_in_view());
  }

  void clear_returns_to_following_the_end() {
    append(40);
    settle();
    QTest::mouseClick(log_->viewport(), Qt::LeftButton, {}, log_->viewport()->rect().center());
    log_->clear_lines();
    QCOMPARE(log_->text(), QString());
    QCOMPARE(log_->line_count(), 0);
    append(30);
    settle();
    QVERIFY(at_bottom_left());
    QCOMPARE(log_->caret_position(), log_->text().size());
  }

  void clear_of_an_empty_log_changes_nothing_visible() {
    append(40);
    log_->clear_lines();
    settle();
    const QImage before = log_->grab().toImage();
    log_->clear_lines();
    settle();
    QCOMPARE(log_->grab().toImage(), before);
  }

  void editing_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("keys");  // key sequences between blanks, from the caret at the end
    QTest::addColumn<QString>("expected");
    const auto row = [](const char* name, const QStringList& lines, const char* keys,
                        const char* expected) {
      QTest::newRow(name) << lines << QString(keys) << QString(expected);
    };

    const QStringList one{"abcd"};
    const QStringList two{"ab", "cd"};
    row("typing goes in at the caret", one, "Left X Y", "abcxyd");
    row("Return splits a line", one, "Left Left Return", "ab\ncd");
    row("Backspace and Delete in a line", one, "Left Left Backspace Delete", "ad");
    row("Backspace at a line start joins", two, "Home Backspace", "abcd");
    row("Delete at a line end joins", two, "Up End Delete", "abcd");
    row("Backspace at the start does nothing", two, "Ctrl+Home Backspace", "ab\ncd");
    row("Delete at the end does nothing", two, "Delete", "ab\ncd");
    row("typing replaces a selection", one, "Shift+Left Shift+Left X", "abx");
    row("a selection over a line end goes as one", two, "Left Shift+Up Backspace", "ad");
    row("an arrow ends a selection at its side", one, "Shift+Home Right X", "abcdx");
    row("select all then typing replaces all", two, "Ctrl+A Z", "z");
    row("the ends of the text", two, "Ctrl+Home X Ctrl+End Y", "xab\ncdy");
    row("page keys stop at the ends", two, "PgUp X PgDown Y", "abx\ncdy");
    row("Up and Down keep the column", {"abcd", "e", "fghi"}, "Up Up X Down Down Y",
        "abcdx\ne\nfghiy");
  }
  void editing() {
    QFETCH(QStringList, lines);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    for (const QString& line : lines) log_->append_line(line);
    type(keys);
    QCOMPARE(log_->text(), expected);
    QVERIFY(caret_in_view());
  }

  void appends_after_typing_start_a_new_line() {
    log_->append_line(QStringLiteral("ab"));
    type(QStringLiteral("X Return"));
    log_->append_line(QStringLiteral("cd"));
    QCOMPARE(log_->text(), QStringLiteral("abx\n\ncd"));
    QCOMPARE(log_->caret_position(), log_->text().size());
  }

  void cut_copy_and_paste_go_through_the_clipboard() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    log_->append_line(QStringLiteral("hello"));
    log_->append_line(QStringLiteral("world"));
    type(QStringLiteral("Shift+Up Shift+Home Ctrl+C"));
    QCOMPARE(clipboard->text(), QStringLiteral("hello\nworld"));

    type(QStringLiteral("Ctrl+End Return Ctrl+V"));
    QCOMPARE(log_->text(), QStringLiteral("hello\nworld\nhello\nworld"));
    QCOMPARE(log_->line_count(), 4);

    clipboard->setText(QStringLiteral("one\r\ntwo"));
    type(QStringLiteral("Ctrl+A Ctrl+V"));
    QCOMPARE(log_->text(), QStringLiteral("one\ntwo"));

    type(QStringLiteral("Ctrl+A Ctrl+X"));
    QCOMPARE(log_->text(), QString());
    QCOMPARE(clipboard->text(), QStringLiteral("one\ntwo"));
  }

  void context_menu_offers_the_edit_commands() {
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    log_->append_line(QStringLiteral("line"));
    const std::unique_ptr<QMenu> menu = log_->create_context_menu();
    QStringList enabled;
    for (const QAction* action : menu->actions()) {
      if (!action->isSeparator() && action->isEnabled()) enabled << action->text().remove(u'&');
    }
    QCOMPARE(enabled, (QStringList{"Paste", "Select All"}));

    menu->actions().at(2)->trigger();
    QCOMPARE(log_->text(), QStringLiteral("linepasted"));
  }

  void mouse_selects_by_drag_and_by_double_click() {
    log_->append_line(QStringLiteral("hello world"));
    settle();
    type(QStringLiteral("Home"));
    const QPoint start = log_->caret_rect().center();
    type(QStringLiteral("End"));
    const QPoint end = log_->caret_rect().center();
    QWidget* viewport = log_->viewport();

    send_mouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    send_mouse(viewport, QEvent::MouseMove, end, Qt::LeftButton);
    send_mouse(viewport, QEvent::MouseButtonRelease, end, Qt::NoButton);
    QCOMPARE(log_->selected_text(), QStringLiteral("hello world"));

    const QPoint in_world = start + (end - start) * 0.8;
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, in_world);
    QCOMPARE(log_->selected_text(), QStringLiteral("world"));
  }

  void tab_moves_the_focus_instead_of_typing() {
    log_->append_line(QStringLiteral("line"));
    QVERIFY(log_->hasFocus());
    QTest::keyClick(log_, Qt::Key_Tab);
    QVERIFY(next_->hasFocus());
    QTest::keyClick(next_, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(log_->hasFocus());
    QCOMPARE(log_->text(), QStringLiteral("line"));
  }

  // An instant run appends without returning to the event loop; the first
  // paint must find the whole range, even before any posted call has run.
  void hundred_thousand_appends_are_in_range_at_the_first_paint() {
    constexpr int lines = 100'000;
    append(lines);
    log_->viewport()->repaint();
    const QScrollBar* v = log_->verticalScrollBar();
    QVERIFY(v->maximum() + v->pageStep() >= lines * QFontMetrics(log_->font()).height());
    QVERIFY(at_bottom_left());

    settle();
    QVERIFY(at_bottom_left());
    QVERIFY(caret_line_in_view());
    QCOMPARE(log_->line_count(), lines);
  }
};

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
