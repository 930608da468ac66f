// A seeded, bounded stream of random clicks, drags, wheel turns, held buttons,
// keys and field texts on the real main window, with the program's own error
// report, About window and help. Modal windows and menus are closed as they
// come; a watchdog ends the test when the window stops answering or memory
// grows past a bound. The window's controls are found by type and at random
// points, so that the stream does not depend on the window's layout.
//
// VORLIX_MONKEY_SEED and VORLIX_MONKEY_EVENTS replace the fixed seed and the
// number of events, for longer runs by hand.

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <random>

#include "about/AboutUnit.h"
#include "evolution/evolution.h"
#include "shell/error_report.h"
#include "shell/help.h"
#include "tests/watchdog.h"
#include "ui/MainUnit.h"

namespace {

// Larger generation limits and offspring counts are brought down to this
// before every event, so that no run or step takes long.
constexpr std::int32_t count_bound = 400;

// The real shell's reports and windows, counted; only the conversion error is
// an expected exception.
class MonkeyShell : public IMainFormShell {
 public:
  int rejections = 0;
  int about_showings = 0;
  int experiments_showings = 0;
  int help_openings = 0;
  int endings = 0;
  QStringList unexpected;

  void show_about_box() override {
    ++about_showings;
    about_box_.exec();
  }
  void show_experiments() override { ++experiments_showings; }
  void show_help_file() override {
    ++help_openings;
    ::show_help_file();
  }
  void report_exception(std::exception_ptr error) noexcept override {
    try {
      std::rethrow_exception(error);
    } catch (const ConversionError&) {
      ++rejections;
    } catch (const std::exception& e) {
      unexpected << QString::fromUtf8(e.what());
    } catch (...) {
      unexpected << QStringLiteral("an exception of unknown type");
    }
    report_error(error);
  }
  void end_application() override { ++endings; }
  bool is_ending() const override { return endings > 0; }

 private:
  TAboutBox about_box_;
};

// Passes each distinct Qt message on once; the offscreen platform repeats its
// notes on what it does not support at every window it shows.
QtMessageHandler test_handler = nullptr;
QSet<QString> messages_seen;
void each_message_once(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg || !messages_seen.contains(text)) test_handler(type, context, text);
  messages_seen.insert(text);
}

std::uint64_t environment_number(const char* name, std::uint64_t fallback) {
  bool ok = false;
  const std::uint64_t value = qEnvironmentVariable(name).toULongLong(&ok);
  return ok ? value : fallback;
}

}  // namespace

class MonkeyTest : public QObject {
  Q_OBJECT

 private:
  // The events' draws, and apart from them the closer's: the closer runs
  // whenever its timer comes due, so its draws taken from the events'
  // generator would shift theirs with the machine's speed, and a seed would
  // not replay.
  std::mt19937_64 random_;
  std::mt19937_64 answers_;
  std::unique_ptr<MonkeyShell> shell_;
  std::unique_ptr<TMainForm> form_;
  std::map<QString, int> counts_;

  static int pick_from(std::mt19937_64& random, int n) {
    return static_cast<int>(random() % static_cast<std::uint64_t>(n));
  }
  int pick(int n) { return pick_from(random_, n); }
  bool chance(int percent) { return pick(100) < percent; }
  QWindow* window() const { return form_->windowHandle(); }

  template <class T>
  T* any_visible(bool (*wanted)(const T*) = [](const T*) { return true; }) {
    QList<T*> found;
    for (T* widget : form_->findChildren<T*>())
      if (widget->isVisible() && wanted(widget)) found << widget;
    return found.isEmpty() ? nullptr : found[pick(static_cast<int>(found.size()))];
  }

  static bool is_control(const QWidget* widget) {
    return widget->focusPolicy() != Qt::NoFocus || qobject_cast<const QTabBar*>(widget);
  }

  // A point in the window: anywhere, inside any of its visible widgets, or
  // mostly inside one of its controls, so that small controls are hit often.
  QPoint random_point() {
    const int where = pick(100);
    if (where < 25) return {pick(form_->width()), pick(form_->height())};
    QWidget* widget = where < 45 ? any_visible<QWidget>() : any_visible<QWidget>(is_control);
    if (widget == nullptr || widget->width() < 1 || widget->height() < 1) return {1, 1};
    return widget->mapTo(form_.get(), QPoint(pick(widget->width()), pick(widget->height())));
  }

  // Mostly a number in one of the forms the fields read, else a mix of
  // digits, signs, prefixes, blanks, letters and other characters, now and
  // then a long one.
  QString random_text() {
    static const QStringList numbers = {
        "1",   "5",   "007",  "  42", "+7",        "-3",         "100",         "250",
        "$1F", "x10", "0X20", "0",    "$FFFFFFFF", "2147483647", "-2147483648", "$7FFFFFFF"};
    static const QStringList pieces = {
        "0",   "1",      "5",          "7",          "42",         "100",
        "101", "-",      "+",          "$",          "x",          "X",
        "0x",  " ",      "  ",         "a",          "Z",          "e",
        "F",   "ff",     "2147483647", "2147483648", "4294967296", "99999999999999999999",
        "\t",  "\u00e9", "\u0661",     "\uFF15",     "%",          "."};
    if (chance(50)) return numbers[pick(static_cast<int>(numbers.size()))];
    QString text;
    const int count = chance(5) ? 200 + pick(3000) : pick(6);
    for (int i = 0; i < count; ++i) text += pieces[pick(static_cast<int>(pieces.size()))];
    return text;
  }

  // Keeps runs short and possible: a generation limit or offspring count
  // above count_bound becomes a smaller one, and a field that would be
  // rejected is now and then corrected, as a user would after the message.
  void keep_runs_short() {
    for (const char* name : {"Mutations", "MaxGen", "Offspring"}) {
      auto* field = form_->findChild<QLineEdit*>(name);
      if (field == nullptr) continue;
      const bool count = name != std::string_view("Mutations");
      try {
        if (count && integer_from_text(field->text().toStdU16String()) > count_bound)
          field->setText(QString::number(1 + pick(count_bound)));
      } catch (const ConversionError&) {
        if (chance(30)) field->setText(QString::number(1 + pick(count ? count_bound : 100)));
      }
    }
  }

  // A click anywhere, or on one of the buttons, which start and stop runs.
  void click() {
    QAbstractButton* target = chance(25) ? any_visible<QAbstractButton>() : nullptr;
    const QPoint point =
        target ? target->mapTo(form_.get(), target->rect().center()) : random_point();
    const Qt::MouseButton button = chance(85) ? Qt::LeftButton : Qt::RightButton;
    if (chance(10))
      QTest::mouseDClick(window(), button, {}, point);
    else
      QTest::mouseClick(window(), button, chance(90) ? Qt::NoModifier : Qt::ShiftModifier, point);
  }

  void drag() {
    QPoint point = random_point();
    QTest::mousePress(window(), Qt::LeftButton, {}, point);
    for (int moves = 1 + pick(6); moves > 0; --moves) {
      point += QPoint(pick(121) - 60, pick(41) - 20);
      point = {std::clamp(point.x(), 0, form_->width() - 1),
               std::clamp(point.y(), 0, form_->height() - 1)};
      QTest::mouseMove(window(), point);
    }
    QTest::mouseRelease(window(), Qt::LeftButton, {}, point);
  }

  void wheel() {
    const QPoint point = random_point();
    QWidget* target = form_->childAt(point);
    if (target == nullptr) target = form_.get();
    const QPointF local = target->mapFrom(form_.get(), point);
    QWheelEvent event(local, target->mapToGlobal(local), {}, {0, (pick(2) ? 120 : -120)},
                      Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
  }

  // Holds a button down for up to a second: the Step button repeats.
  void hold() {
    QAbstractButton* button = any_visible<QAbstractButton>();
    if (button == nullptr) return;
    const QPoint point = button->mapTo(form_.get(), button->rect().center());
    QTest::mousePress(window(), Qt::LeftButton, {}, point);
    QTest::qWait(pick(900));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, chance(80) ? point : random_point());
  }

  void key() {
    static const std::vector<std::pair<int, Qt::KeyboardModifiers>> keys = {
        {Qt::Key_Tab, {}},
        {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Left, {}},
        {Qt::Key_Right, {}},
        {Qt::Key_Up, {}},
        {Qt::Key_Down, {}},
        {Qt::Key_Home, {}},
        {Qt::Key_End, {}},
        {Qt::Key_PageUp, {}},
        {Qt::Key_PageDown, {}},
        {Qt::Key_Space, {}},
        {Qt::Key_Return, {}},
        {Qt::Key_Enter, {}},
        {Qt::Key_Escape, {}},
        {Qt::Key_Backspace, {}},
        {Qt::Key_Delete, {}},
        {Qt::Key_Menu, {}},
        {Qt::Key_F10, Qt::ShiftModifier},
        {Qt::Key_A, Qt::ControlModifier},
        {Qt::Key_C, Qt::ControlModifier},
        {Qt::Key_V, Qt::ControlModifier},
        {Qt::Key_X, Qt::ControlModifier},
        {Qt::Key_Z, Qt::ControlModifier},
        {Qt::Key_O, Qt::ControlModifier},
        {Qt::Key_R, Qt::AltModifier},
        {Qt::Key_S, Qt::AltModifier},
        {Qt::Key_0, {}},
        {Qt::Key_5, {}},
        {Qt::Key_Dollar, {}},
        {Qt::Key_X, {}},
        {Qt::Key_Minus, {}},
        {Qt::Key_Plus, {}},
        {Qt::Key_Q, {}},
        {Qt::Key_F1, {}},
    };
    // Now and then one of the codes the window takes for itself.
    if (chance(5)) {
      QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
      const int code = 11024 + pick(10);
      QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(code)));
      QApplication::sendEvent(focus, &press);
      return;
    }
    const auto& [code, modifiers] = keys[pick(static_cast<int>(keys.size()))];
    QTest::keyClick(window(), static_cast<Qt::Key>(code), modifiers);
  }

  // Moves a slider with its keys, End and Home included.
  void slide() {
    auto* slider = any_visible<QAbstractSlider>();
    if (slider == nullptr) return;
    QTest::mouseClick(window(), Qt::LeftButton, {},
                      slider->mapTo(form_.get(), slider->rect().center()));
    static const Qt::Key keys[] = {Qt::Key_End, Qt::Key_Home, Qt::Key_Left, Qt::Key_Right};
    for (int presses = 1 + pick(3); presses > 0; --presses)
      QTest::keyClick(window(), keys[pick(4)]);
  }

  // Types a random text into a field, or pastes it.
  void type_text() {
    QLineEdit* field = any_visible<QLineEdit>();
    if (field == nullptr) return;
    const QString text = random_text();
    QTest::mouseClick(window(), Qt::LeftButton, {}, field->mapTo(form_.get(), QPoint(3, 3)));
    if (chance(70)) field->selectAll();
    // QTest types ASCII only; other texts arrive as a paste would.
    const bool ascii =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii && text.size() <= 40)
      QTest::keyClicks(field, text);
    else
      field->insert(text);
  }

  // Closes the modal window or menu that is open, or answers it: a message
  // box by its default button, a menu by a click at a random point of it.
  // Runs on its own, so that a window the answer opens is closed in turn.
  void close_what_is_open() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      ++counts_["menus"];
      const QPoint point(pick_from(answers_, popup->width()), pick_from(answers_, popup->height()));
      if (pick_from(answers_, 100) < 50 && popup->windowHandle())
        QTimer::singleShot(0, popup, [popup, point] {
          QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, point);
        });
      else
        popup->close();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      ++counts_["message boxes"];
      box->defaultButton()->click();
    } else {
      ++counts_["other modal windows"];
      if (pick_from(answers_, 100) < 50)
        modal->close();
      else
        QTest::keyClick(modal, Qt::Key_Escape);
    }
  }

  void wait() { QTest::qWait(pick(15)); }

  // One event of a kind drawn by weight, counted under the kind's name.
  void random_event() {
    struct Kind {
      int weight;
      const char* name;
      void (MonkeyTest::*act)();
    };
    static constexpr Kind kinds[] = {
        {320, "clicks", &MonkeyTest::click},          {50, "drags", &MonkeyTest::drag},
        {40, "wheel turns", &MonkeyTest::wheel},      {3, "held buttons", &MonkeyTest::hold},
        {30, "slider moves", &MonkeyTest::slide},     {280, "keys", &MonkeyTest::key},
        {200, "field texts", &MonkeyTest::type_text}, {77, "waits", &MonkeyTest::wait},
    };
    int draw = pick(1000);
    for (const Kind& kind : kinds) {
      if (draw < kind.weight) {
        ++counts_[kind.name];
        return (this->*kind.act)();
      }
      draw -= kind.weight;
    }
  }

 private slots:
  void initTestCase() {
    test_handler = qInstallMessageHandler(each_message_once);
    QApplication::setQuitOnLastWindowClosed(false);
    set_document_opener(QStringLiteral("true"));  // never a browser
  }

  void random_events_leave_the_window_answering_with_bounded_memory() {
    const std::uint64_t seed = environment_number("VORLIX_MONKEY_SEED", 20261218);
    const auto events = static_cast<int>(environment_number("VORLIX_MONKEY_EVENTS", 3000));
    random_.seed(seed);
    answers_.seed(seed + 1);
    qInfo("monkey seed %llu, %d events", static_cast<unsigned long long>(seed), events);

    run_state = RunState{};
    shell_ = std::make_unique<MonkeyShell>();
    form_ = std::make_unique<TMainForm>(*shell_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    Watchdog watchdog(std::chrono::seconds(60), resident_mib() + 1024);
    QTimer closer;
    // Only the events beat, so that a modal window nothing closes is a hang.
    QObject::connect(&closer, &QTimer::timeout, [&] { close_what_is_open(); });
    closer.start(5);

    for (int event = 1; event <= events; ++event) {
      watchdog.beat("event " + std::to_string(event) + " of seed " + std::to_string(seed));
      if (!form_->isVisible()) {
        ++counts_["reopenings"];
        form_->show();
        form_->activateWindow();
      }
      keep_runs_short();
      random_event();
      QCoreApplication::processEvents();
      QVERIFY2(!run_state.in_generation && !run_state.is_stepping,
               "a generation is still in progress between events");
      QVERIFY2(shell_->unexpected.isEmpty(), qPrintable(shell_->unexpected.join('\n')));
    }
    closer.stop();

    QString summary;
    for (const auto& [what, count] : counts_)
      summary += QStringLiteral(", %1 %2").arg(count).arg(what);
    qInfo(
        "monkey: %d events%s, %d settings rejected, %d About showings, %d help openings, "
        "%d window closings, generation label %s, peak memory %ld MiB",
        events, qPrintable(summary), shell_->rejections, shell_->about_showings,
        shell_->help_openings, shell_->endings,
        qPrintable(form_->findChild<QLabel*>("Generations")->text()), watchdog.peak_mib());
    form_.reset();
    shell_.reset();
  }
};

QTEST_MAIN(MonkeyTest)
#include "tst_monkey.moc"
