// Every control of every window shows where the keyboard focus is: a ring
// that stands out at 3:1 or more from what lies under it without the ring.

#include <QAbstractAnimation>
#include <QApplication>
#include <QPalette>
#include <QPushButton>
#include <QtTest>
#include <cmath>
#include <memory>

#include "about/AboutUnit.h"
#include "experiment_window/ExperimentsUnit.h"
#include "shell/focus_ring.h"
#include "tests/recording_shell.h"
#include "ui/MainUnit.h"

namespace {

double luminance(QRgb colour) {
  const auto linear = [](double channel) {
    channel /= 255;
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(qRed(colour)) + 0.7152 * linear(qGreen(colour)) +
         0.0722 * linear(qBlue(colour));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The band of the ring's width along the inner edge of `area`.
QList<QPoint> band(const QRect& area) {
  QList<QPoint> points;
  for (int x = area.left(); x <= area.right(); ++x)
    for (int y = area.top(); y <= area.bottom(); ++y)
      if (x - area.left() < FocusRing::width || area.right() - x < FocusRing::width ||
          y - area.top() < FocusRing::width || area.bottom() - y < FocusRing::width)
        points.append(QPoint(x, y));
  return points;
}

}  // namespace

class FocusRingTest : public QObject {
  Q_OBJECT

 private:
  // Tabs once round the window from the control that has the focus and checks
  // the ring of every control it reaches.
  void check_every_stop(QWidget& window) {
    show_active(window);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Shift);  // the keyboard is in use
    QList<QWidget*> stops;
    QList<QImage> pictures;  // the window with each stop focused
    for (QWidget* focus = QApplication::focusWidget();
         focus != nullptr && !stops.contains(focus) && stops.size() < 60;
         focus = QApplication::focusWidget()) {
      check_ring_is_on(*focus);
      stops << focus;
      pictures << window.grab().toImage();
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    QVERIFY(stops.size() > 3);
    QCOMPARE(QApplication::focusWidget(), stops.front());  // round, without a trap
    for (qsizetype i = 0; i < stops.size(); ++i)
      check_ring_stands_out(window, *stops[i], pictures[i],
                            pictures[(i + stops.size() - 1) % stops.size()]);
  }

  static void show_active(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
  }

  static QString name_of(const QWidget& widget) {
    return widget.objectName() + " (" + widget.metaObject()->className() + ")";
  }

  void check_ring_is_on(QWidget& focus) {
    QWidget* ring = rings->ring();
    QVERIFY2(ring != nullptr && ring->isVisible() && ring->parentWidget() == &focus,
             qPrintable(name_of(focus)));
    QCOMPARE(ring->geometry(), focus.rect());
  }

  // Where the ring lies, the focused control differs from the same control
  // unfocused by 3:1 or more (all but a few pixels where the ring's corners
  // meet a rounded frame's).
  static void check_ring_stands_out(QWidget& window, QWidget& focus, const QImage& focused,
                                    const QImage& unfocused) {
    const QRect area(focus.mapTo(&window, QPoint(0, 0)), focus.size());
    const QList<QPoint> points = band(area);
    qsizetype standing_out = 0;
    for (const QPoint& point : points)
      standing_out += contrast(focused.pixel(point), unfocused.pixel(point)) >= 3;
    QVERIFY2(standing_out >= points.size() * 95 / 100, qPrintable(QStringLiteral("%1: %2 of %3")
                                                                      .arg(name_of(focus))
                                                                      .arg(standing_out)
                                                                      .arg(points.size())));
  }

  std::unique_ptr<FocusRing> rings;
  RecordingShell shell;

 private slots:
  void init() { rings = std::make_unique<FocusRing>(); }
  void cleanup() { rings.reset(); }

  void every_control_of_the_main_window_data() {
    QTest::addColumn<int>("tab");
    QTest::newRow("with the Generations log") << generations_tab;
    QTest::newRow("with the Offspring log") << offspring_tab;
    QTest::newRow("with the chart") << chart_tab;
  }
  void every_control_of_the_main_window() {
    QFETCH(int, tab);
    TMainForm form(shell);
    form.select_log_tab(tab);
    check_every_stop(form);
  }

  void every_control_of_the_experiments_window() {
    TExperimentsForm form([](std::exception_ptr) {});
    check_every_stop(form);
  }

  // Its only control, once the text block with the button has slid in.
  void the_about_windows_close_button() {
    TAboutBox about;
    show_active(about);
    auto* sliding = about.findChild<QAbstractAnimation*>(QStringLiteral("FloatAnimation3"));
    QVERIFY(sliding != nullptr);
    sliding->setCurrentTime(sliding->totalDuration());
    auto* close = about.findChild<QPushButton*>(QStringLiteral("CloseButton"));
    QVERIFY(close != nullptr);
    close->clearFocus();
    const QImage unfocused = about.grab().toImage();
    close->setFocus(Qt::TabFocusReason);
    QTest::keyClick(close, Qt::Key_Shift);
    check_ring_is_on(*close);
    check_ring_stands_out(about, *close, about.grab().toImage(), unfocused);
  }

  void the_ring_shows_once_a_key_is_used_and_hides_on_a_click() {
    TMainForm form(shell);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(rings->ring() == nullptr || !rings->ring()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(rings->ring()->isVisible());
    QTest::mouseClick(QApplication::focusWidget(), Qt::LeftButton);
    QVERIFY(!rings->ring()->isVisible());
  }

  void the_ring_stands_out_on_a_dark_palette_too() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::Mid, QColor(80, 80, 84));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    const QRgb ring = FocusRing::colour(dark).rgb();
    for (const QPalette::ColorRole ground :
         {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Mid, QPalette::Highlight})
      QVERIFY(contrast(ring, dark.color(ground).rgb()) >= 3);
  }
};

QTEST_MAIN(FocusRingTest)
#include "tst_focus_ring.moc"
