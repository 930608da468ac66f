// The period timer, the picture button, the repeating button and the speed
// slider. Time never passes here: presses are timed by a fake clock, and
// repeats and ticks are driven by sending the timer events that Qt's event
// dispatcher would send.

#include <QAbstractEventDispatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <chrono>

#include "ui/period_timer.h"
#include "ui/picture_button.h"
#include "ui/repeat_button.h"
#include "ui/speed_slider.h"

// Tests the window's controls one at a time, without a main form and without waiting for real
// time. Two helper classes do the driving: one wraps a repeating button with a clock moved by hand
// and can deliver its repeat timer at will, the other is a slider that turns positions into mouse
// points and records the speeds it reports. Events are sent straight to the widget, so their
// effects can be checked on the next line. Button tests are run once for a mouse press and once
// for the space key, and the slider's rounding rows serve both values set in code and presses on
// the groove.
enum class PressBy { mouse, space };
Q_DECLARE_METATYPE(PressBy)

namespace {

// Sends a left-button event at once, bypassing the event queue. buttons is the state after the
// event, so a release passes NoButton while a press and a drag pass LeftButton.
void send_mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons) {
  QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), Qt::LeftButton, buttons,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &event);
}

// A RepeatButton whose presses are timed by a clock that moves only when told.
class HeldButton {
 public:
  HeldButton() {
    button.resize(89, 30);
    // Both this clock and the click counter below capture this, so a HeldButton must stay where it
    // was made for as long as its button lives.
    button.set_clock([this] { return now_; });
    QObject::connect(&button, &QAbstractButton::clicked, [this] { ++clicks; });
  }

  void press(PressBy by) {
    if (by == PressBy::mouse) {
      send_mouse(&button, QEvent::MouseButtonPress, button.rect().center(), Qt::LeftButton);
    } else {
      QTest::keyPress(&button, Qt::Key_Space);
    }
  }

  void release(PressBy by) {
    if (by == PressBy::mouse) {
      send_mouse(&button, QEvent::MouseButtonRelease, button.rect().center(), Qt::NoButton);
    } else {
      QTest::keyRelease(&button, Qt::Key_Space);
    }
  }

  // One whole press of the given length on the fake clock. Real timers get no chance to run in
  // between, so the press brings no repeats, just the click of its release.
  void hold(PressBy by, int milliseconds) {
    press(by);
    now_ += std::chrono::milliseconds(milliseconds);
    release(by);
  }

  // Milliseconds until the next repeated click falls due, or -1 when none will.
  int next_repeat_in() {
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&button);
    return timers.isEmpty() ? -1 : timers.first().interval;
  }

  // Delivers the repeat that has fallen due, as the event loop would.
  void fire_repeat() {
    // Exactly one timer must be running. If not, QCOMPARE records the failure and leaves this
    // helper, but the calling test goes on.
    const auto timers = QAbstractEventDispatcher::instance()->registeredTimers(&button);
    QCOMPARE(timers.size(), 1);
    // Carries the id of the real timer, so a handler that compares ids accepts the event as its
    // own.
    QTimerEvent event(timers.first().timerId);
    QCoreApplication::sendEvent(&button, &event);
  }

  RepeatButton button;
  int clicks = 0;

 private:
  // Starts at the clock's zero and moves in hold() alone, so a press made with press() and
  // release() lasts 0 ms.
  RepeatButton::TimePoint now_{};
};

// Lets the tests read the geometry the slider's style gives it.
class ProbedSlider : public SpeedSlider {
 public:
  // A fixed size keeps the style's geometry the same for each test. Recording starts after the
  // base class has set the slider up, so the opening value of 50 is not in the list.
  ProbedSlider() {
    resize(171, 15);
    connect(this, &SpeedSlider::speed_changed, [this] { reported.append(speed_value()); });
  }

  // The point a press or drag must reach for QSlider to take position.
  QPoint point_for(int position) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    // The handle's left edge can travel the groove's width less its own. With a groove of 171 at x
    // 0 and a handle of 11, the span is 160; position 50 gives 80, and half the handle adds 5, so
    // x is 85.
    const int span = groove.width() - handle.width();
    // QSlider takes off half the handle's width again when it turns a pointer position into a
    // value, so it is added here. Without it the presses would land on values that are too low.
    const int x = groove.x() + QStyle::sliderPositionFromValue(0, 100, position, span) +
                  (handle.center() - handle.topLeft()).x();
    return {x, height() / 2};
  }

  void press_at(int position) {
    send_mouse(this, QEvent::MouseButtonPress, point_for(position), Qt::LeftButton);
  }
  void drag_to(int position) {
    send_mouse(this, QEvent::MouseMove, point_for(position), Qt::LeftButton);
  }
  void release_at(int position) {
    send_mouse(this, QEvent::MouseButtonRelease, point_for(position), Qt::NoButton);
  }

  // Returns whether the slider took the key.
  bool key(Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(this, &event);
    return event.isAccepted();
  }

  // The angle is in eighths of a degree, where 120 is one notch of a usual wheel. The pixel delta
  // is left empty, so the slider has the angle to go by.
  void wheel(int delta) {
    const QPointF centre = rect().center();
    QWheelEvent event(centre, mapToGlobal(centre), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(this, &event);
  }

  // speed_value() at every speed_changed.
  QList<double> reported;
};

// Called from the data slots of several button tests, so that a rule proved for the mouse is
// proved for the space key as well.
void add_press_kinds() {
  QTest::addColumn<PressBy>("by");
  QTest::newRow("mouse") << PressBy::mouse;
  QTest::newRow("space") << PressBy::space;
}

}  // namespace

class ControlsTest : public QObject {
  Q_OBJECT

 private slots:
  void timer_period_is_one_second_until_set();
  void timer_restarts_its_period_only_for_a_new_one_data();
  void timer_restarts_its_period_only_for_a_new_one();
  void timer_ticks_at_each_period();

  void button_caption_never_reaches_over_its_picture_data();
  void button_caption_never_reaches_over_its_picture();

  // Qt Test finds a test's rows by the name of the test with _data added, so the two names must be
  // changed together.
  void button_repeats_every_100_ms_until_released_data() { add_press_kinds(); }
  void button_repeats_every_100_ms_until_released();
  void button_first_repeat_comes_sooner_after_a_long_repeating_press_data();
  void button_first_repeat_comes_sooner_after_a_long_repeating_press();
  void button_switched_off_by_its_own_click_repeats_until_released_data() { add_press_kinds(); }
  void button_switched_off_by_its_own_click_repeats_until_released();
  void button_switched_on_during_a_press_repeats_from_the_next_data() { add_press_kinds(); }
  void button_switched_on_during_a_press_repeats_from_the_next();

  void slider_starts_at_50_of_0_to_100();
  void slider_snaps_a_value_set_in_code_data() { add_snapping_rows(); }
  void slider_snaps_a_value_set_in_code();
  void slider_snaps_a_press_on_the_groove_data() { add_snapping_rows(); }
  void slider_snaps_a_press_on_the_groove();
  void slider_drag_reports_each_new_multiple_of_10_once();
  void slider_keys_data();
  void slider_keys();
  void slider_wheel_moves_one_step_per_notch_data();
  void slider_wheel_moves_one_step_per_notch();

 private:
  // Kept out of the private slots, because Qt Test would otherwise run it as a test of its own.
  static void add_snapping_rows();
};

void ControlsTest::timer_period_is_one_second_until_set() {
  PeriodTimer timer;
  QCOMPARE(timer.interval(), 1000);
  QVERIFY(!timer.is_enabled());

  timer.set_enabled(true);
  // The timer inside is reached as a child object, so this works as long as the QTimer has the
  // PeriodTimer as its parent.
  const auto* qt_timer = timer.findChild<QTimer*>();
  QVERIFY(qt_timer);
  QCOMPARE(qt_timer->interval(), 1000);
  QVERIFY(qt_timer->isActive());
  // A precise timer keeps to the millisecond where it can; Qt's default coarse type may be off by
  // 5 percent, or 50 ms in a period of 1000.
  QCOMPARE(qt_timer->timerType(), Qt::PreciseTimer);
}

void ControlsTest::button_caption_never_reaches_over_its_picture_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<int>("font_pixels");  // 0 for the button's own font
  for (const char* caption : {"Run", "Step", "Pause", "Continue", "Reset", "Exit"})
    QTest::newRow(caption) << caption << 0;
  // The longest of the real captions in a larger font, which leaves it less room beside the
  // picture.
  QTest::newRow("Continue in a large font") << "Continue" << 16;
  // Does not fit even when shrunk, so this row shows that the picture stays clear then too.
  QTest::newRow("a caption too long for any size") << "Continue the run" << 0;
}

// The button with and without its caption must look alike over the picture
// and the gap beside it; the caption must still show.
void ControlsTest::button_caption_never_reaches_over_its_picture() {
  QFETCH(QString, caption);
  QFETCH(int, font_pixels);
  PictureButton captioned, bare;
  // Both buttons get the same size, picture and font, so any pixel that differs is due to the
  // caption.
  for (PictureButton* button : {&captioned, &bare}) {
    button->resize(89, 30);
    button->set_picture(QStringLiteral(":/pictures/pause.svg"));
    if (font_pixels > 0) {
      QFont font = button->font();
      font.setPixelSize(font_pixels);
      button->setFont(font);
    }
  }
  captioned.setText(caption);
  // Both are rendered without being shown on the screen.
  const QImage with = captioned.grab().toImage(), without = bare.grab().toImage();

  // 35 pixels wide and 30 high. right() and bottom() are the last pixels inside, 34 and 29, so the
  // loops include them.
  const QRect picture_and_gap(0, 0, 7 + 26 + 2, 30);
  for (int y = picture_and_gap.top(); y <= picture_and_gap.bottom(); ++y)
    for (int x = picture_and_gap.left(); x <= picture_and_gap.right(); ++x)
      QVERIFY2(with.pixel(x, y) == without.pixel(x, y),
               qPrintable(QStringLiteral("at %1, %2").arg(x).arg(y)));
  // Guards against passing for the wrong reason: a caption that was not drawn at all would also
  // leave the picture untouched.
  QVERIFY(with != without);
}

// steps: "on", "off", or a number of milliseconds for set_interval.
void ControlsTest::timer_restarts_its_period_only_for_a_new_one_data() {
  QTest::addColumn<QString>("steps");
  QTest::addColumn<int>("period_starts");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<int>("interval");

  // period_starts is how often a period was begun, so it tells a timer that was left running from
  // one that was started afresh with the same settings.
  QTest::newRow("enabling begins a period") << "on" << 1 << true << 1000;
  QTest::newRow("enabling a running timer") << "on on" << 1 << true << 1000;
  // Setting 400 again must not restart the period, or a caller that repeats its setting often
  // could hold off the tick for good.
  QTest::newRow("same interval while running") << "400 on 400" << 1 << true << 400;
  // One start for "on" and one for the new interval while running, so 2.
  QTest::newRow("new interval while running") << "400 on 300" << 2 << true << 300;
  // A stopped timer takes the new interval but begins no period, so the count stays at the 1 from
  // "on".
  QTest::newRow("new interval while stopped") << "on off 300" << 1 << false << 300;
  QTest::newRow("enabling after disabling") << "on off on" << 2 << true << 1000;
  QTest::newRow("disabling a stopped timer") << "off" << 0 << false << 1000;
}

void ControlsTest::timer_restarts_its_period_only_for_a_new_one() {
  QFETCH(QString, steps);
  QFETCH(int, period_starts);
  QFETCH(bool, enabled);
  QFETCH(int, interval);

  PeriodTimer timer;
  // The steps are applied in order, separated by single spaces; whatever is neither "on" nor "off"
  // is read as a number.
  for (const QString& step : steps.split(' ')) {
    if (step == "on") {
      timer.set_enabled(true);
    } else if (step == "off") {
      timer.set_enabled(false);
    } else {
      timer.set_interval(step.toInt());
    }
  }

  QCOMPARE(timer.period_starts(), period_starts);
  QCOMPARE(timer.is_enabled(), enabled);
  QCOMPARE(timer.interval(), interval);
  const auto* qt_timer = timer.findChild<QTimer*>();
  QCOMPARE(qt_timer->isActive(), enabled);
  // The inner timer must carry the new interval as well, even while it is stopped.
  QCOMPARE(qt_timer->interval(), interval);
  // With 300 set over a running 400, a remaining time above 300 would mean that the old period was
  // still running.
  if (enabled) QVERIFY(qt_timer->remainingTime() <= interval);
}

void ControlsTest::timer_ticks_at_each_period() {
  PeriodTimer timer;
  QSignalSpy ticks(&timer, &PeriodTimer::tick);
  timer.set_interval(100);
  timer.set_enabled(true);

  auto* qt_timer = timer.findChild<QTimer*>();
  // A QTimer reacts to events with its own id, and it has a valid id only while it runs, so the
  // timer is enabled first.
  QTimerEvent period_over(qt_timer->timerId());
  // Each event stands for one period gone by, so two of them must give two ticks although no time
  // has passed.
  QCoreApplication::sendEvent(qt_timer, &period_over);
  QCoreApplication::sendEvent(qt_timer, &period_over);
  QCOMPARE(ticks.size(), 2);
}

void ControlsTest::button_repeats_every_100_ms_until_released() {
  QFETCH(PressBy, by);
  HeldButton held;
  QVERIFY(held.button.repeats_on_press());

  held.press(by);
  // The first repeat waits 600 ms, so a short press does not repeat; from then on they come every
  // 100 ms.
  QCOMPARE(held.next_repeat_in(), 600);
  // Pressing alone is no click: the first comes with the first repeat or with the release.
  QCOMPARE(held.clicks, 0);
  held.fire_repeat();
  QCOMPARE(held.clicks, 1);
  QCOMPARE(held.next_repeat_in(), 100);
  held.fire_repeat();
  QCOMPARE(held.clicks, 2);
  QCOMPARE(held.next_repeat_in(), 100);

  held.release(by);
  // Two repeats and the release itself, which clicks as on an ordinary button.
  QCOMPARE(held.clicks, 3);
  // The timer must be gone after the release, or the button would go on clicking by itself.
  QCOMPARE(held.next_repeat_in(), -1);
}

// earlier: the durations of the presses before the one looked at, all with
// repeating as in the repeating column; the press looked at repeats.
void ControlsTest::button_first_repeat_comes_sooner_after_a_long_repeating_press_data() {
  QTest::addColumn<PressBy>("by");
  QTest::addColumn<QList<int>>("earlier");
  QTest::addColumn<bool>("repeating");
  QTest::addColumn<int>("first_repeat");

  // The limit is 500 ms: a press of 499 ms leaves the first delay at 600, and one of 500 ms
  // shortens it to 200.
  QTest::newRow("after 499 ms") << PressBy::mouse << QList{499} << true << 600;
  QTest::newRow("after 500 ms") << PressBy::mouse << QList{500} << true << 200;
  // Once shortened, the delay stays short; a brief press afterwards does not bring 600 back.
  QTest::newRow("after 500 ms, then 100 ms") << PressBy::mouse << QList{500, 100} << true << 200;
  // Presses are not added up: twice 499 is 998 ms in all, but neither reaches 500.
  QTest::newRow("after twice 499 ms") << PressBy::mouse << QList{499, 499} << true << 600;
  // A long press counts only if it was made with repeating on.
  QTest::newRow("after 900 ms not repeating") << PressBy::mouse << QList{900} << false << 600;
  QTest::newRow("space, after 499 ms") << PressBy::space << QList{499} << true << 600;
  QTest::newRow("space, after 500 ms") << PressBy::space << QList{500} << true << 200;
  QTest::newRow("space, after 900 ms not repeating")
      << PressBy::space << QList{900} << false << 600;
}

void ControlsTest::button_first_repeat_comes_sooner_after_a_long_repeating_press() {
  QFETCH(PressBy, by);
  QFETCH(QList<int>, earlier);
  QFETCH(bool, repeating);
  QFETCH(int, first_repeat);

  HeldButton held;
  held.button.set_repeat_on_press(repeating);
  for (int milliseconds : earlier) held.hold(by, milliseconds);
  // Switched on for the press under test in all rows, so that a timer exists even where the
  // earlier presses did not repeat.
  held.button.set_repeat_on_press(true);

  held.press(by);
  QCOMPARE(held.next_repeat_in(), first_repeat);
  held.fire_repeat();
  // The earlier presses change the first delay alone; the later ones stay at 100 ms.
  QCOMPARE(held.next_repeat_in(), 100);
}

void ControlsTest::button_switched_off_by_its_own_click_repeats_until_released() {
  QFETCH(PressBy, by);
  HeldButton held;
  // The first repeated click switches repeating off while the button is still held. The press
  // under way must go on as it began.
  QObject::connect(&held.button, &QAbstractButton::clicked,
                   [&held] { held.button.set_repeat_on_press(false); });

  held.press(by);
  held.fire_repeat();
  QCOMPARE(held.next_repeat_in(), 100);
  held.fire_repeat();
  held.release(by);
  // Two repeats and the release, although the setting has been off since the first of them.
  QCOMPARE(held.clicks, 3);

  held.press(by);
  // The setting is looked at when a press begins, so the next one starts no timer and gives a
  // single click, the fourth.
  QCOMPARE(held.next_repeat_in(), -1);
  held.release(by);
  QCOMPARE(held.clicks, 4);
}

void ControlsTest::button_switched_on_during_a_press_repeats_from_the_next() {
  QFETCH(PressBy, by);
  HeldButton held;
  held.button.set_repeat_on_press(false);

  held.press(by);
  held.button.set_repeat_on_press(true);
  // The same rule the other way round: a press that began without repeating does not gain it
  // halfway.
  QCOMPARE(held.next_repeat_in(), -1);
  held.release(by);
  QCOMPARE(held.clicks, 1);

  held.press(by);
  // The earlier press did not repeat and took no time on the fake clock, so the full first delay
  // applies.
  QCOMPARE(held.next_repeat_in(), 600);
}

void ControlsTest::slider_starts_at_50_of_0_to_100() {
  SpeedSlider slider;
  QCOMPARE(slider.orientation(), Qt::Horizontal);
  QCOMPARE(slider.minimum(), 0);
  QCOMPARE(slider.maximum(), 100);
  QCOMPARE(slider.speed_value(), 50.0);
}

// Positions and the speeds they snap to, the nearest multiple of 10.
void ControlsTest::add_snapping_rows() {
  QTest::addColumn<int>("position");
  QTest::addColumn<double>("speed");

  // A position halfway between goes to the even multiple: 45 is 4.5 tens and becomes 40, while 55
  // is 5.5 tens and becomes 60. Plain rounding up would fail at 5, 25, 45 and 85.
  const QList<QPair<int, int>> rows = {{0, 0},   {4, 0},   {5, 0},    {6, 10},   {15, 20},
                                       {25, 20}, {44, 40}, {45, 40},  {47, 50},  {50, 50},
                                       {55, 60}, {85, 80}, {95, 100}, {100, 100}};
  for (const auto& [position, speed] : rows) {
    QTest::addRow("%d to %d", position, speed) << position << double(speed);
  }
}

void ControlsTest::slider_snaps_a_value_set_in_code() {
  QFETCH(int, position);
  QFETCH(double, speed);
  ProbedSlider slider;

  slider.setValue(position);
  QCOMPARE(slider.speed_value(), speed);
  // The handle must sit on the snapped value too, not where it was put.
  QCOMPARE(slider.sliderPosition(), int(speed));
  // The slider starts at 50, so a row that snaps to 50, such as 47, is no change and must report
  // nothing.
  QCOMPARE(slider.reported, speed == 50 ? QList<double>{} : QList{speed});
}

void ControlsTest::slider_snaps_a_press_on_the_groove() {
  QFETCH(int, position);
  QFETCH(double, speed);
  ProbedSlider slider;

  // The press must take the handle straight to the point instead of moving it by a page towards
  // it.
  slider.press_at(position);
  QCOMPARE(slider.speed_value(), speed);
  slider.release_at(position);
  QCOMPARE(slider.speed_value(), speed);
  // Read after the release, so a second report of the same speed at that moment would be caught.
  QCOMPARE(slider.reported, speed == 50 ? QList<double>{} : QList{speed});
}

void ControlsTest::slider_drag_reports_each_new_multiple_of_10_once() {
  ProbedSlider slider;
  QList<int> values;
  // Listens to QSlider's own signal beside speed_changed, to see whether an unsnapped value slips
  // out.
  connect(&slider, &QAbstractSlider::valueChanged, [&values](int value) { values.append(value); });

  slider.press_at(50);
  // One position at a time, so most moves stay within the same multiple and must report nothing.
  // On the way up 55 gives 60, 56 to 65 add nothing, and 66 gives 70.
  for (int position = 51; position <= 100; ++position) slider.drag_to(position);
  for (int position = 99; position >= 0; --position) slider.drag_to(position);
  slider.release_at(0);

  // The press at 50 changes nothing, so the list begins at 60. 50 turns up once, on the way back
  // down, and the turn at 100 is reported once.
  const QList<double> expected = {60, 70, 80, 90, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10, 0};
  QCOMPARE(slider.reported, expected);
  for (int value : values) QCOMPARE(value % 10, 0);
}

void ControlsTest::slider_keys_data() {
  QTest::addColumn<int>("start");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<bool>("taken");
  QTest::addColumn<double>("speed");

  QTest::newRow("Left lowers") << 50 << Qt::Key_Left << true << 40.0;
  // Up lowers and Down raises here, the reverse of a plain QSlider, so the key handling cannot be
  // left to the base class.
  QTest::newRow("Up lowers") << 50 << Qt::Key_Up << true << 40.0;
  QTest::newRow("Right raises") << 50 << Qt::Key_Right << true << 60.0;
  QTest::newRow("Down raises") << 50 << Qt::Key_Down << true << 60.0;
  QTest::newRow("Home") << 50 << Qt::Key_Home << true << 0.0;
  QTest::newRow("End") << 50 << Qt::Key_End << true << 100.0;
  // At the end of the range the key changes nothing but is still taken, so it does not wander off
  // to a parent widget.
  QTest::newRow("Left at 0") << 0 << Qt::Key_Left << true << 0.0;
  QTest::newRow("Up at 0") << 0 << Qt::Key_Up << true << 0.0;
  QTest::newRow("Home at 0") << 0 << Qt::Key_Home << true << 0.0;
  QTest::newRow("Right at 100") << 100 << Qt::Key_Right << true << 100.0;
  QTest::newRow("Down at 100") << 100 << Qt::Key_Down << true << 100.0;
  QTest::newRow("End at 100") << 100 << Qt::Key_End << true << 100.0;
  // The page keys must be left unaccepted, so that a parent can use them.
  QTest::newRow("Page Up goes to the parent") << 50 << Qt::Key_PageUp << false << 50.0;
  QTest::newRow("Page Down goes to the parent") << 50 << Qt::Key_PageDown << false << 50.0;
}

void ControlsTest::slider_keys() {
  QFETCH(int, start);
  QFETCH(Qt::Key, key);
  QFETCH(bool, taken);
  QFETCH(double, speed);
  ProbedSlider slider;
  slider.setValue(start);
  // Forgets the report of the starting value, so that only the key's own effect is compared.
  slider.reported.clear();

  QCOMPARE(slider.key(key), taken);
  QCOMPARE(slider.speed_value(), speed);
  // A key that leaves the speed alone must not report it again.
  QCOMPARE(slider.reported, speed == start ? QList<double>{} : QList{speed});
}

void ControlsTest::slider_wheel_moves_one_step_per_notch_data() {
  QTest::addColumn<QList<int>>("deltas");
  QTest::addColumn<QList<double>>("reported");

  QTest::newRow("a notch up") << QList{120} << QList<double>{60};
  QTest::newRow("a notch down") << QList{-120} << QList<double>{40};
  // Half a notch is kept, not rounded up to a step; the next row supplies the other half.
  QTest::newRow("half a notch") << QList{60} << QList<double>{};
  QTest::newRow("two halves") << QList{60, 60} << QList<double>{60};
  // Four quarters of 30 make 120 and thus one step; the fifth leaves 30 waiting.
  QTest::newRow("touchpad quarters") << QList{30, 30, 30, 30, 30} << QList<double>{60};
  // Two steps from one event are a single change: 70 is reported, with no 60 before it.
  QTest::newRow("two notches at once") << QList{240} << QList<double>{70};
  QTest::newRow("up and back") << QList{120, -120} << QList<double>{60, 50};
}

void ControlsTest::slider_wheel_moves_one_step_per_notch() {
  QFETCH(QList<int>, deltas);
  QFETCH(QList<double>, reported);
  ProbedSlider slider;

  // All turns go to the same slider, because parts of a notch have to carry over from one event to
  // the next.
  for (int delta : deltas) slider.wheel(delta);
  QCOMPARE(slider.reported, reported);
}

// Provides main() and a QApplication, without which no widget can be made.
QTEST_MAIN(ControlsTest)
#include "tst_controls.moc"
