// The log view: following the end, the caret after appends, typed text, the
// gathering of appends into one edit, undo, paste, the focus chain and a large
// batch of appends.

#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTest>
#include <QTextDocument>
#include <memory>

#include "ui/log_edit.h"

namespace {

// A generation log line of the usual width: 45 characters.
QString log_line(int n) {
  return QStringLiteral("%1  METHINKS IT IS LIKE A VORLIX  %2 of 28").arg(n, 4).arg(n % 29, 2);
}

// Runs the posted calls, among them the one that puts gathered lines in.
void settle() {
  QCoreApplication::processEvents();
}

qsizetype line_count(LogEdit* log) {
  const QString text = log->text();
  return text.isEmpty() ? 0 : text.count(u'\n') + 1;
}

}  // namespace

class TestLogView : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QWidget> window_;
  LogEdit* log_ = nullptr;
  QLineEdit* next_ = nullptr;

  void append(int lines) {
    for (int i = 1; i <= lines; ++i) log_->append_line(log_line(i));
  }
  bool at_bottom_left() const {
    const QScrollBar* v = log_->verticalScrollBar();
    return v->value() == v->maximum() && log_->horizontalScrollBar()->value() == 0;
  }
  bool caret_in_view() const { return log_->viewport()->rect().contains(log_->cursorRect()); }
  // While the caret follows the end, the view shows the newest line from its
  // start: the caret at its end is then in view only vertically.
  bool caret_line_in_view() const {
    const QRect caret = log_->cursorRect();
    return caret.top() >= 0 && caret.bottom() < log_->viewport()->height();
  }
  void type(const QString& keys) {
    for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts)) {
      QTest::keySequence(log_, QKeySequence(key));
    }
  }
  void click_centre() {
    QTest::mouseClick(log_->viewport(), Qt::LeftButton, {}, log_->viewport()->rect().center());
  }

 private slots:
  // A steady caret, so that pictures of the log taken at different times
  // differ only by what the test did, however slowly the machine runs.
  void initTestCase() { QGuiApplication::styleHints()->setCursorFlashTime(0); }

  // The main window's log: 365 x 118, "Courier New" 12, followed in the tab
  // order by another control.
  void init() {
    window_ = std::make_unique<QWidget>();
    window_->resize(400, 200);
    log_ = new LogEdit(window_.get());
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
    QCOMPARE(line_count(log_), 40);
  }

  // As on a tab that is not selected.
  void a_log_shown_after_appends_while_hidden_shows_the_newest_line() {
    log_->hide();
    append(40);
    settle();
    log_->show();
    settle();
    QVERIFY(at_bottom_left());
    QVERIFY(caret_line_in_view());
    QCOMPARE(log_->cursorForPosition(log_->viewport()->rect().bottomLeft()).blockNumber(), 39);
  }

  void a_hidden_log_keeps_its_lines_out_of_the_document_until_it_is_shown() {
    log_->hide();
    append(3);
    QTest::qWait(250);
    QVERIFY(log_->document()->isEmpty());
    log_->show();
    QCOMPARE(log_->document()->blockCount(), 3);
    QCOMPARE(line_count(log_), 3);
  }

  // Paints aside, which take in what waits whenever the view is drawn.
  void lines_that_keep_coming_go_in_at_most_ten_times_a_second() {
    log_->setUpdatesEnabled(false);
    int edits = 0;
    connect(log_->document(), &QTextDocument::contentsChange, log_, [&edits] { ++edits; });
    QElapsedTimer clock;
    clock.start();
    int appended = 0;
    while (clock.elapsed() < 600) {
      log_->append_line(log_line(++appended));
      QTest::qWait(1);
    }
    const qint64 elapsed = clock.elapsed();
    settle();
    QVERIFY2(edits <= elapsed / 100 + 2, qPrintable(QString::number(edits)));
    QVERIFY(appended > edits);
    QTRY_COMPARE(log_->document()->blockCount(), appended);
    QCOMPARE(line_count(log_), appended);
  }

  void appends_after_a_click_move_the_caret_on_by_the_added_length() {
    append(40);
    settle();
    click_centre();
    const int clicked = log_->caret_position();
    const int scrolled = log_->verticalScrollBar()->value();
    QVERIFY(clicked < log_->text().size());

    log_->append_line(u"abc");
    settle();
    QCOMPARE(log_->caret_position(), clicked + 4);  // the line break and "abc"
    QCOMPARE(log_->verticalScrollBar()->value(), scrolled);

    append(12);  // carries the caret a line down per append, below the view
    settle();
    QCOMPARE(log_->caret_position(), clicked + 4 + 12 * (log_line(1).size() + 1));
    QVERIFY(log_->verticalScrollBar()->value() > scrolled);
    QVERIFY(caret_in_view());
  }

  void appends_keep_the_anchor_of_a_selection() {
    log_->append_line(u"hello");
    settle();
    type(QStringLiteral("Shift+Left Shift+Left"));
    log_->append_line(u"world");
    settle();
    QCOMPARE(log_->textCursor().anchor(), 5);
    QCOMPARE(log_->textCursor().position(), 3 + 6);
  }

  void clear_returns_to_following_the_end() {
    append(40);
    settle();
    click_centre();
    log_->clear_lines();
    QCOMPARE(log_->text(), QString());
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

  void clear_drops_the_gathered_lines() {
    log_->append_line(u"old");
    settle();
    append(3);
    log_->clear_lines();
    log_->append_line(u"new");
    settle();
    QCOMPARE(log_->text(), QStringLiteral("new"));
  }

  void typed_text_stays_and_appends_start_a_new_line() {
    log_->append_line(u"ab");
    type(QStringLiteral("X Return"));
    log_->append_line(u"cd");
    QCOMPARE(log_->text(), QStringLiteral("abx\n\ncd"));
    QCOMPARE(log_->caret_position(), log_->text().size());
  }

  // The lines appended in one turn of the event loop reach the document as
  // one change, in the order appended.
  void appends_of_one_turn_go_in_as_one_edit() {
    QSignalSpy changes(log_->document(), &QTextDocument::contentsChange);
    append(800);  // below the characters that go in at once
    QVERIFY(log_->toPlainText().isEmpty());
    settle();
    QCOMPARE(changes.size(), 1);
    QStringList expected;
    for (int i = 1; i <= 800; ++i) expected << log_line(i);
    QCOMPARE(changes.at(0).at(2).toInt(), expected.join(u'\n').size());
    QCOMPARE(log_->toPlainText(), expected.join(u'\n'));
  }

  void appends_and_clears_are_no_undo_steps_but_typing_is() {
    append(3);
    settle();
    QVERIFY(!log_->document()->isUndoAvailable());

    const QString appended = log_->text();
    type(QStringLiteral("X Y"));
    QCOMPARE(log_->text(), appended + QStringLiteral("xy"));
    type(QStringLiteral("Ctrl+Z"));
    QCOMPARE(log_->text(), appended);
    type(QStringLiteral("Ctrl+Z"));
    QCOMPARE(log_->text(), appended);

    type(QStringLiteral("Z"));
    log_->clear_lines();
    type(QStringLiteral("Ctrl+Z"));
    QCOMPARE(log_->text(), QString());
  }

  // What the clipboard holds when no program owns it on X11, or nothing was
  // offered on Wayland: data of no format, which Qt's own text view cannot
  // take. Text is still pasted, by key and by middle click.
  void paste_of_data_without_a_format_changes_nothing_and_text_still_pastes() {
    append(2);
    settle();
    const QString before = log_->text();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(new QMimeData);
    QTest::keySequence(log_, QKeySequence::Paste);
    QCOMPARE(log_->text(), before);
    QVERIFY(!log_->canPaste());

    clipboard->setText(QStringLiteral(" pasted"));
    QTest::keySequence(log_, QKeySequence::Paste);
    QCOMPARE(log_->text(), before + QStringLiteral(" pasted"));
    clipboard->clear();
  }

  void tab_moves_the_focus_instead_of_typing() {
    log_->append_line(u"line");
    QVERIFY(log_->hasFocus());
    QTest::keyClick(log_, Qt::Key_Tab);
    QVERIFY(next_->hasFocus());
    QTest::keyClick(next_, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(log_->hasFocus());
    QCOMPARE(log_->text(), QStringLiteral("line"));
  }

  // An instant run appends without returning to the event loop; the first
  // paint must show the end of all of it.
  void hundred_thousand_appends_are_in_range_at_the_first_paint() {
    constexpr int lines = 100'000;
    append(lines);
    log_->viewport()->repaint();
    const QScrollBar* v = log_->verticalScrollBar();
    QVERIFY(v->maximum() + v->pageStep() >= lines);
    QVERIFY(at_bottom_left());
    QVERIFY(caret_line_in_view());

    settle();
    QVERIFY(at_bottom_left());
    QCOMPARE(line_count(log_), lines);
    QVERIFY(!log_->document()->isUndoAvailable());
  }
};

QTEST_MAIN(TestLogView)
#include "tst_logview.moc"
