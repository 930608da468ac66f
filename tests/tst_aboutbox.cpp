/*
 * Drives the About window through its named child elements and compares what it shows, as labels,
 * geometry, pixels and animated values. The tests do not wait for time to pass: they set an
 * animation's current time and read the resulting angle, blur or text position at once. Three
 * animations share the window's life: the picture turns from creation, while the text slide and
 * the blur start with a showing. Closing brings each to a defined resting value, from which the
 * next showing starts, so the order of show, set time and close matters in every such test.
 */
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>

#include "about/AboutUnit.h"
#include "about/about_elements.h"
#include "about/float_animation.h"
#include "about/regtypes.h"

// Lets a VersionProvider travel through the columns of a data table as a QVariant. The macro has
// to stand at global scope.
Q_DECLARE_METATYPE(VersionProvider)

namespace {

// Ends the whole test program if no child has both this name and this type, so callers use the
// result without a null check. The element still belongs to the box.
template <class T>
T* element(const QObject& box, const char* name) {
  T* found = box.findChild<T*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("The About window has no element %s", name);
  return found;
}

// The About window as start-up creates it, and the elements the tests drive.
struct AboutBox {
  explicit AboutBox(VersionProvider version = bundle_version, QWidget* parent = nullptr)
      : box(parent, std::move(version)) {}

  double text_top() const { return text_block->box_top(); }
  double angle() const { return picture->angle(); }
  double blur() const { return blur_effect->amount(); }
  // grab() paints the window into an image even while it is hidden, which lets the picture be
  // checked without a showing.
  QImage screen() { return box.grab().toImage(); }

  // Must be declared before the pointers below: members are initialised in order of declaration,
  // and each pointer is looked up inside this box.
  TAboutBox box;
  OverhangBox* text_block = element<OverhangBox>(box, "Layout2");
  TurningImage* picture = element<TurningImage>(box, "ImageControl1");
  GaussianBlurEffect* blur_effect = element<GaussianBlurEffect>(box, "GaussianBlurEffect1");
  FloatAnimation* turning = element<FloatAnimation>(box, "FloatAnimation1");
  FloatAnimation* blurring = element<FloatAnimation>(box, "FloatAnimation2");
  FloatAnimation* sliding = element<FloatAnimation>(box, "FloatAnimation3");
  QPushButton* close_button = element<QPushButton>(box, "CloseButton");
};

// Blur amount after t of the 4 s sine ease-in from 0 to 3.
double eased_blur(double t_ms) {
  // After 1000 ms this gives 3 * (1 - cos 22.5°), about 0.23, and after 3000 ms about 1.85: the
  // blur grows slowly at first.
  return 3 * (1 - std::cos(std::numbers::pi / 2 * t_ms / 4000));
}

// Wide limits instead of exact colours, since smoothing while the picture turns can shift a
// pixel's shade.
bool is_yellow(QColor c) {
  return c.red() > 200 && c.green() > 200 && c.blue() < 60;
}
bool is_black(QColor c) {
  return c.red() < 40 && c.green() < 40 && c.blue() < 40;
}

}  // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// its namesake, which then runs once per row.
class TestAboutBox : public QObject {
  Q_OBJECT

 private slots:
  void shows_the_product_information() {
    AboutBox about;
    QCOMPARE(element<QLabel>(about.box, "Label1")->text(), product_name);
    QCOMPARE(element<QLabel>(about.box, "Label2")->text(), publisher_line);
    QCOMPARE(element<QLabel>(about.box, "Label3")->text(), notice_line);
    QCOMPARE(element<QLabel>(about.box, "Label6")->text(), web_address);
    QCOMPARE(element<QLabel>(about.box, "Label7")->text(), QString());
    QCOMPARE(product_name, QStringLiteral("Vorlix"));
    QCOMPARE(product_version, QStringLiteral(VORLIX_VERSION));
  }

  void version_line_data() {
    QTest::addColumn<VersionProvider>("read_version");
    QTest::addColumn<QString>("line");
    QTest::newRow("stamped by the build")
        << VersionProvider(bundle_version) << QStringLiteral("Ver.  " VORLIX_VERSION);
    QTest::newRow("stated by the bundle")
        << VersionProvider([] { return QStringLiteral("2.7.0.15"); }) << "Ver.  2.7.0.15";
    // An empty string means the bundle states no version, and the line falls back to
    // product_version. A provider that throws is a separate case, shown as 0.0.0.0.
    QTest::newRow("no entry: product_version")
        << VersionProvider([] { return QString(); }) << QStringLiteral("Ver.  " VORLIX_VERSION);
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    QTest::newRow("failure") << VersionProvider([]() -> QString {
      throw std::runtime_error("unreadable bundle");
    }) << "Ver.  0.0.0.0";
  }
  void version_line() {
    QFETCH(VersionProvider, read_version);
    QFETCH(QString, line);
    AboutBox about(read_version);
    QCOMPARE(element<QLabel>(about.box, "Label4")->text(), line);
  }

  void build_stamps_the_project_version() {
    QCOMPARE(bundle_version(), QStringLiteral(VORLIX_VERSION));
  }

  // Each showing opens it over the middle of the main window, wherever that
  // stands, and within the screen.
  void opens_centred_on_the_main_window() {
    QWidget main_window;
    main_window.setGeometry(40, 120, 500, 341);
    main_window.show();
    AboutBox about(bundle_version, &main_window);
    // Two places, so that the second showing has to follow the main window instead of reusing the
    // first position.
    for (const QPoint place : {QPoint(40, 120), QPoint(200, 60)}) {
      main_window.move(place);
      about.box.show();
      const QPoint off_centre =
          about.box.frameGeometry().center() - main_window.frameGeometry().center();
      // Centres are whole pixels, and halving odd sizes such as 341 and 273 rounds, so an exact
      // match is not required.
      QVERIFY2(off_centre.manhattanLength() <= 2, qPrintable(QStringLiteral("%1, %2").arg(
                                                      off_centre.x()).arg(off_centre.y())));
      // Closes the box so that the next pass is a new showing, which is when the position is
      // worked out.
      about.box.done(0);
    }
    // The main window now spans about -400 to 100, with its middle near -150. A box 305 wide
    // centred there would begin near -302, off a screen that starts at 0, so it has to be moved
    // inwards.
    main_window.move(-400, 300);
    about.box.show();
    QVERIFY(about.box.screen()->availableGeometry().contains(about.box.frameGeometry()));
  }

  void window_is_a_fixed_black_box_on_top() {
    AboutBox about;
    QVERIFY(!about.box.isVisible());
    QCOMPARE(about.box.windowTitle(), QStringLiteral("About"));
    const Qt::WindowFlags flags = about.box.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    about.box.show();
    QCOMPARE(about.box.size(), QSize(305, 273));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(about.box.minimumSize(), QSize(305, 273));
    QCOMPARE(about.box.maximumSize(), QSize(305, 273));

    // Ends the slide and hides the ring, so that the corners show the background alone.
    about.sliding->setCurrentTime(4000);
    about.picture->hide();
    const QImage screen = about.screen();
    for (const QPoint p : {QPoint(2, 2), QPoint(302, 2), QPoint(2, 270), QPoint(302, 270)})
      QVERIFY2(is_black(screen.pixelColor(p)), qPrintable(screen.pixelColor(p).name()));
  }

  void elements_stand_where_the_description_puts_them_data() {
    QTest::addColumn<QRect>("on_screen");
    QTest::addColumn<int>("pixel_size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QColor>("text_colour");
    const QColor red(0xFF, 0, 0);
    const QColor aqua(0, 0xFF, 0xFF);
    // With the slide ended, Layout2 stands at 50, 50.
    QTest::newRow("Label1") << QRect(21, 38, 275, 39) << 20 << true << red;
    QTest::newRow("Label2") << QRect(17, 64, 275, 35) << 20 << true << red;
    QTest::newRow("Label3") << QRect(9, 94, 275, 25) << 16 << true << red;
    QTest::newRow("Label4") << QRect(15, 119, 275, 15) << 12 << false << aqua;
    QTest::newRow("Label6") << QRect(15, 149, 275, 15) << 12 << false << aqua;
    QTest::newRow("Label7") << QRect(15, 164, 275, 15) << 12 << false << aqua;
    // The invalid colour only fills the column: text colour is compared for labels, and this is a
    // button.
    QTest::newRow("CloseButton") << QRect(112, 200, 80, 22) << 12 << false << QColor();
  }
  void elements_stand_where_the_description_puts_them() {
    QFETCH(QRect, on_screen);
    QFETCH(int, pixel_size);
    QFETCH(bool, bold);
    QFETCH(QColor, text_colour);
    AboutBox about;
    about.box.show();
    about.sliding->setCurrentTime(4000);
    // The row's tag doubles as the object name, so a new row needs the exact name of an element.
    const auto* widget = element<QWidget>(about.box, QTest::currentDataTag());
    QCOMPARE(QRect(widget->mapTo(&about.box, QPoint(0, 0)), widget->size()), on_screen);
    // Label1 begins at 21, 38, left of and above the text block's corner at 50, 50, so this also
    // shows that the block does not cut off what reaches past its edge.
    QCOMPARE(widget->visibleRegion(), QRegion(widget->rect()));  // nothing clipped
    QCOMPARE(widget->font().pixelSize(), pixel_size);
    QCOMPARE(widget->font().bold(), bold);
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
      QCOMPARE(label->alignment(), Qt::AlignCenter);
      QCOMPARE(label->palette().color(QPalette::WindowText), text_colour);
    }
  }

  void picture_is_a_ring_of_stars_turning_about_its_centre() {
    AboutBox about;  // hidden: no blur, the text out of sight
    // The picture's centre stands at 155, 140; the star centres 129 pixels from it.
    const QPoint top_star(155, 11), right_star(284, 140), ring_centre(155, 140);
    // 129 pixels from the centre at 15 degrees: 155 + 129 * sin 15° is about 188, and 140 - 129 *
    // cos 15° about 15.
    const QPoint turned_15(188, 15);  // halfway from the top star to the next
    // The turning began when the box was created, so it is set back to a known angle first.
    about.turning->setCurrentTime(0);
    QImage screen = about.screen();
    QVERIFY(is_yellow(screen.pixelColor(top_star)));
    QVERIFY(is_yellow(screen.pixelColor(right_star)));
    QVERIFY(is_black(screen.pixelColor(ring_centre)));
    QVERIFY(is_black(screen.pixelColor(turned_15)));

    about.turning->setCurrentTime(500);  // 15 degrees clockwise
    screen = about.screen();
    QVERIFY(is_black(screen.pixelColor(top_star)));
    QVERIFY(is_yellow(screen.pixelColor(turned_15)));
  }

  void picture_turns_from_creation_and_rests_at_a_full_turn_when_closed() {
    AboutBox about;
    QVERIFY(about.turning->state() == QAbstractAnimation::Running);
    // A turn of 360 degrees takes 12 s, so 3000 ms stand for 90 degrees.
    about.turning->setCurrentTime(3000);
    QCOMPARE(about.angle(), 90.0);  // turning while hidden

    about.box.show();
    QCOMPARE(about.angle(), 90.0);  // the first showing keeps the angle reached
    about.turning->setCurrentTime(4500);
    QCOMPARE(about.angle(), 135.0);

    about.box.close();
    QCOMPARE(about.angle(), 360.0);
    // Moving the animation's time must no longer reach the picture once the window is closed.
    about.turning->setCurrentTime(6000);
    QCOMPARE(about.angle(), 360.0);  // stands still while closed

    about.box.show();
    // Drawn the same as 360, but the value has to start again from 0 for the new turn.
    QCOMPARE(about.angle(), 0.0);
    about.turning->setCurrentTime(15000);
    QCOMPARE(about.angle(), 90.0);  // a new turn every 12 s
  }

  void text_block_slides_up_on_every_showing() {
    AboutBox about;
    QCOMPARE(about.text_top(), 280.0);  // below the window's lower edge at 273

    about.box.show();
    QCOMPARE(about.text_top(), 280.0);
    about.sliding->setCurrentTime(2000);
    // The slide is linear: halfway in time is halfway from 280 to 50, a distance of 230, so 280 -
    // 115 = 165.
    QCOMPARE(about.text_top(), 165.0);
    about.sliding->setCurrentTime(4000);
    QCOMPARE(about.text_top(), 50.0);
    QVERIFY(about.sliding->state() == QAbstractAnimation::Stopped);  // slid once, stays

    about.box.close();
    about.box.show();
    QCOMPARE(about.text_top(), 280.0);
    // A quarter of the way the block stands at 222.5, well short of its end, so the 50 after
    // closing can only come from the jump.
    about.sliding->setCurrentTime(1000);
    about.box.close();  // mid-slide: jumps to its end
    QCOMPARE(about.text_top(), 50.0);

    about.box.show();
    QCOMPARE(about.text_top(), 280.0);
  }

  void activating_again_changes_nothing() {
    AboutBox about;
    about.box.show();
    about.sliding->setCurrentTime(4000);  // the slide has ended
    about.turning->setCurrentTime(5000);
    about.blurring->setCurrentTime(1000);
    // Taken at three different stages, with the slide finished and the other two under way, so a
    // restart of any of them would change a value.
    const double top = about.text_top(), angle = about.angle(), blur = about.blur();

    QEvent deactivate(QEvent::WindowDeactivate), activate(QEvent::WindowActivate);
    // sendEvent delivers at once, so both events have been handled before the comparisons below.
    QCoreApplication::sendEvent(&about.box, &deactivate);
    QCoreApplication::sendEvent(&about.box, &activate);

    QCOMPARE(about.text_top(), top);
    QCOMPARE(about.angle(), angle);
    QCOMPARE(about.blur(), blur);
    QCOMPARE(about.sliding->currentTime(), 4000);
    QCOMPARE(about.turning->currentTime(), 5000);
    QCOMPARE(about.blurring->currentTime(), 1000);
  }

  void blur_stops_at_the_end_of_its_half_data() {
    QTest::addColumn<int>("closed_at");
    QTest::addColumn<double>("blur_when_closed");
    QTest::addColumn<double>("stop_position");
    QTest::addColumn<double>("blur_next_showing");
    QTest::addColumn<double>("blur_a_second_later");
    // Blur rises for 4 s and falls for 4 s along the same curve. One second into the fall equals
    // three seconds into the rise, hence eased_blur(3000).
    const double up_1s = eased_blur(1000), down_1s = eased_blur(3000);
    QTest::newRow("swelling") << 1000 << up_1s << 3.0 << 0.0 << up_1s;
    // Closed at 5000 ms the blur is falling, so it drops to 0. The next showing keeps that
    // direction: it starts at 3 and fades again, instead of swelling from 0.
    QTest::newRow("fading") << 5000 << down_1s << 0.0 << 3.0 << down_1s;
    // 9000 ms is one second into the second cycle of 8 s, so this row expects the same as the
    // first.
    QTest::newRow("swelling again") << 9000 << up_1s << 3.0 << 0.0 << up_1s;
  }
  void blur_stops_at_the_end_of_its_half() {
    QFETCH(int, closed_at);
    QFETCH(double, blur_when_closed);
    QFETCH(double, stop_position);
    QFETCH(double, blur_next_showing);
    QFETCH(double, blur_a_second_later);
    AboutBox about;
    QVERIFY(!about.blur_effect->isEnabled());
    QCOMPARE(about.picture->graphicsEffect(), about.blur_effect);

    about.box.show();
    QVERIFY(about.blur_effect->isEnabled());
    QCOMPARE(about.blur(), 0.0);
    about.blurring->setCurrentTime(closed_at);
    QCOMPARE(about.blur(), blur_when_closed);

    about.box.close();
    // The effect is switched off while closed, yet its amount still moves to the end of the half,
    // ready for the next showing.
    QVERIFY(!about.blur_effect->isEnabled());
    QCOMPARE(about.blur(), stop_position);

    about.box.show();
    QCOMPARE(about.blur(), blur_next_showing);
    // Counted from the new showing, in the direction the last one was closed in: a second of
    // swelling or a second of fading.
    about.blurring->setCurrentTime(1000);
    QCOMPARE(about.blur(), blur_a_second_later);
  }

  void back_and_forth_runs_back_along_the_same_curve_data() {
    QTest::addColumn<QEasingCurve::Type>("curve");
    QTest::newRow("Linear") << QEasingCurve::Linear;
    QTest::newRow("InQuad") << QEasingCurve::InQuad;
    QTest::newRow("OutCubic") << QEasingCurve::OutCubic;
    QTest::newRow("InOutSine") << QEasingCurve::InOutSine;
    QTest::newRow("OutInCirc") << QEasingCurve::OutInCirc;
  }
  void back_and_forth_runs_back_along_the_same_curve() {
    QFETCH(QEasingCurve::Type, curve);
    TurningImage image;
    // Goes from 10 to 50 in 1000 ms and back in another 1000.
    FloatAnimation animation(&image, "angle",
                             {10, 50, 1000, curve, FloatAnimation::Repeat::back_and_forth});
    const QEasingCurve there(curve);
    animation.switch_on();
    for (const int t : {0, 150, 500, 900, 1000}) {
      // With InQuad, 500 ms gives 10 + 40 * 0.25 = 20, and 1500 ms must give 20 as well. Easing
      // the way back afresh from 50 would give 40 there, which is why the table includes curves
      // that are not symmetric.
      const double expected = 10 + 40 * there.valueForProgress(t / 1000.0);
      animation.setCurrentTime(t);
      QCOMPARE(image.angle(), expected);
      // The mirrored moment on the way back. For 0 it is 2000, the end of the cycle, where the
      // value is 10 again.
      animation.setCurrentTime(2000 - t);
      QCOMPARE(image.angle(), expected);
    }
  }

  void every_way_of_closing_ends_the_modal_showing_data() {
    QTest::addColumn<std::function<void(AboutBox&)>>("close");
    QTest::newRow("Close button") << std::function<void(AboutBox&)>(
        [](AboutBox& about) { QTest::mouseClick(about.close_button, Qt::LeftButton); });
    QTest::newRow("title bar") << std::function<void(AboutBox&)>(
        [](AboutBox& about) { about.box.close(); });
    QTest::newRow("Escape key") << std::function<void(AboutBox&)>(
        [](AboutBox& about) { QTest::keyClick(&about.box, Qt::Key_Escape); });
  }
  void every_way_of_closing_ends_the_modal_showing() {
    QFETCH(std::function<void(AboutBox&)>, close);
    AboutBox about;
    // Queued before exec(), which blocks in an event loop of its own: the timer fires inside that
    // loop, once the window is up. The captured references stay valid because exec() returns
    // before they go out of scope.
    QTimer::singleShot(0, &about.box, [&] { close(about); });
    about.box.exec();

    QVERIFY(!about.box.isVisible());
    QVERIFY(!about.blur_effect->isEnabled());
    // The close comes right after the showing, with the block still near 280, so 50 shows that the
    // slide was taken to its end.
    QCOMPARE(about.text_top(), 50.0);  // closed during the slide
    QCOMPARE(about.angle(), 360.0);
  }
};

// Supplies main(), which creates the application object the widgets need and runs the slots above.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
