// The main window's zoom: every control scales with the window, 100 % is
// the window's own layout, and the window never grows beyond its screen.
// The screens are a 1280 x 800 one and one of 640 x 400, as 1280 x 800 at
// twice the normal scale is.

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QtTest>
#include <map>

#include "tests/main_form_fixture.h"
#include "ui/fitting_label.h"
#include "ui/letter_row.h"
#include "ui/letter_tile.h"
#include "ui/main_zoom.h"
#include "ui/number_field.h"
#include "ui/picture_button.h"
#include "ui/zoom_steps.h"
#include "ui_MainForm.h"

namespace {

struct Look {
  QRect rect;  // in the client area's coordinates
  int font_pixels = 0;
};

// Every widget shown in the window's client area.
std::map<QWidget*, Look> looks_of(QWidget& client_area) {
  std::map<QWidget*, Look> looks;
  for (QWidget* widget : client_area.findChildren<QWidget*>()) {
    if (widget->isWindow() || !widget->isVisibleTo(&client_area)) continue;
    looks[widget] = {QRect(widget->mapTo(&client_area, QPoint(0, 0)), widget->size()),
                     QFontInfo(widget->font()).pixelSize()};
  }
  return looks;
}

QRect caret(const QLineEdit& field) {
  return field.inputMethodQuery(Qt::ImCursorRectangle).toRect();
}

QScreen* screen_named(const QString& name) {
  for (QScreen* screen : QGuiApplication::screens())
    if (screen->name() == name) return screen;
  return nullptr;
}

}  // namespace

class TestZoom : public QObject, MainFormFixture {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(open_form()); }
  void cleanup() { close_form(); }

  // The controls that the window places itself scale by their edges; those
  // that a control or a layout places follow within a pixel or two; fonts
  // scale with them.
  void every_control_scales_with_each_step_and_100_gives_the_layout_back() {
    QWidget& client = *ui().ClientArea;
    const std::map<QWidget*, Look> at_100 = looks_of(client);
    ZoomedLayout& layout = form->zoom().layout();
    for (const int step : zoom_steps) {
      const double zoom = step / 100.0;
      layout.apply(zoom);
      QCOMPARE(client.size(), zoomed_size(QSize(752, 341), zoom));
      for (const auto& [widget, look] : looks_of(client)) {
        const Look& base = at_100.at(widget);
        const QRect expected = zoomed_rect(base.rect, zoom);
        // A row of tiles shapes itself around their looks, shadows included.
        const bool placed_by_the_window =
            (widget->parentWidget() == &client && !qobject_cast<LetterRow*>(widget)) ||
            qobject_cast<LetterTile*>(widget);
        const int slack = placed_by_the_window ? 0 : 2 + step / 50;
        const QString what =
            QStringLiteral("%1 %2 at %3 %").arg(widget->metaObject()->className(),
                                                widget->objectName(), QString::number(step));
        if (qobject_cast<QLabel*>(widget) || placed_by_the_window)
          QVERIFY2((look.rect.topLeft() - expected.topLeft()).manhattanLength() <= slack &&
                       std::abs(look.rect.width() - expected.width()) <= slack &&
                       std::abs(look.rect.height() - expected.height()) <= slack,
                   qPrintable(what + QStringLiteral(": %1,%2 %3x%4")
                                         .arg(look.rect.x())
                                         .arg(look.rect.y())
                                         .arg(look.rect.width())
                                         .arg(look.rect.height())));
        QVERIFY2(std::abs(look.font_pixels - base.font_pixels * zoom) <= 1.5, qPrintable(what));
      }
    }
    layout.apply(1);
    for (const auto& [widget, look] : looks_of(client)) {
      QCOMPARE(look.rect, at_100.at(widget).rect);
      QCOMPARE(look.font_pixels, at_100.at(widget).font_pixels);
    }
  }

  void view_menu_holds_the_zoom_and_full_screen() {
    const QList<QAction*> menus = form->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[1]->text(), QStringLiteral("View"));
    QStringList entries;
    for (const QAction* entry : menus[1]->menu()->actions())
      entries << entry->text() + u'\t' + QKeySequence::listToString(entry->shortcuts());
    QCOMPARE(entries, QStringList({QStringLiteral("Zoom In\tCtrl++; Ctrl+="),
                                   QStringLiteral("Zoom Out\tCtrl+-"),
                                   QStringLiteral("Actual Size\tCtrl+0"), QStringLiteral("\t"),
                                   QStringLiteral("Full Screen\tF11")}));
  }

  void fields_show_the_whole_number_up_to_seven_digits_at_every_zoom_data() {
    QTest::addColumn<int>("digits");
    for (int digits = 1; digits <= 10; ++digits)
      QTest::addRow("%d digits", digits) << digits;
  }

  // The field's own caret tells what is in view: the line edit scrolls a
  // text that is not all in view, when it paints, so that the caret at the
  // last digit shows. A field that shows its whole text is never scrolled;
  // one that does not shows the first digits and an ellipsis, and the whole
  // number in its tooltip; the accessible value is the whole number always.
  void fields_show_the_whole_number_up_to_seven_digits_at_every_zoom() {
    QFETCH(int, digits);
    const QString number = QStringLiteral("8765432109").left(digits);
    ui().RunButton->setFocus();
    for (const int step : zoom_steps) {
      form->zoom().layout().apply(step / 100.0);
      for (NumberField* field : {ui().Mutations, ui().MaxGen, ui().Offspring}) {
        const QString what = QStringLiteral("%1 at %2 %").arg(field->objectName()).arg(step);
        const QRect place = field->geometry();
        field->setText(number);
        QCOMPARE(field->geometry(), place);
        const bool whole = field->shows_whole_text();
        const QString shown = field->shown_text();
        QVERIFY2(whole ? shown == number
                       : shown.endsWith(u'\u2026') && shown.size() > 3 &&
                             number.startsWith(shown.chopped(1)),
                 qPrintable(what + u' ' + shown));
        const auto caret_at = [field](int position) {
          field->setCursorPosition(position);
          field->repaint();
          return caret(*field).center().x();
        };
        const int span = caret_at(digits) - caret_at(0);
        const bool scrolled = span < QFontMetrics(field->font()).horizontalAdvance(number) - 1;
        if (whole) QVERIFY2(!scrolled, qPrintable(what));
        if (digits <= 7) QVERIFY2(whole, qPrintable(what));
        QCOMPARE(field->toolTip(),
                 field->font() == field->natural_font() && whole ? QString() : number);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(accessible->text(QAccessible::Value), number);
      }
    }
  }

  void texts_stay_whole_with_a_large_system_font_data() {
    QTest::addColumn<double>("points");
    for (const double points : {9.0, 10.0, 11.0, 12.0})
      QTest::addRow("%g pt", points) << points;
  }

  // Labels, tabs, captions and fields keep their places; their texts are
  // drawn smaller where the system's font would not fit them.
  void texts_stay_whole_with_a_large_system_font() {
    QFETCH(double, points);
    close_form();
    const QFont system_font = QApplication::font();
    QFont large = system_font;
    large.setPointSizeF(points);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&] { QApplication::setFont(system_font); });
    QVERIFY(open_form());
    for (const int step : {100, 150, 200, 300}) {
      form->zoom().layout().apply(step / 100.0);
      const QString at = QStringLiteral(" at %1 %").arg(step);
      for (FittingLabel* label : ui().ClientArea->findChildren<FittingLabel*>())
        QVERIFY2(QFontMetricsF(label->fitted_font()).horizontalAdvance(label->text()) <=
                     label->contentsRect().width(),
                 qPrintable(label->objectName() + at));
      const QTabBar* tabs = ui().TabControl1->tabBar();
      for (int i = 0; i < tabs->count(); ++i)
        QVERIFY2(QFontMetricsF(tabs->font()).horizontalAdvance(tabs->tabText(i)) <
                     tabs->tabRect(i).width(),
                 qPrintable(tabs->tabText(i) + at));
      for (PictureButton* button : ui().ClientArea->findChildren<PictureButton*>())
        QVERIFY2(QFontMetricsF(button->caption_font()).horizontalAdvance(button->text()) <=
                     button->caption_room().width(),
                 qPrintable(button->objectName() + at));
      for (NumberField* field : {ui().Mutations, ui().MaxGen, ui().Offspring})
        QVERIFY2(field->shows_whole_text(), qPrintable(field->objectName() + at));
    }
  }

  // Ctrl++ and Ctrl+= zoom in up to what fits the 1280 x 800 screen (150 %),
  // Ctrl+- back, Ctrl+0 to 100 %.
  void keys_step_the_zoom_within_the_screen() {
    form->windowHandle()->setScreen(screen_named(QStringLiteral("plain")));
    form->move(0, 0);
    MainZoom& zoom = form->zoom();
    const std::pair<QKeySequence, int> presses[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), 125},  {QKeySequence(Qt::CTRL | Qt::Key_Equal), 150},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), 150},  {QKeySequence(Qt::CTRL | Qt::Key_Minus), 125},
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), 150}, {QKeySequence(Qt::CTRL | Qt::Key_0), 100},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), 100},
    };
    for (const auto& [keys, percent] : presses) {
      QTest::keySequence(form.get(), keys);
      QCOMPARE(qRound(zoom.zoom() * 100), percent);
      QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
    }
    QVERIFY(!zoom.zoom_out_entry().isEnabled());
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QTest::keySequence(form.get(), QKeySequence(Qt::CTRL | Qt::Key_Plus));
    QVERIFY(!zoom.zoom_in_entry().isEnabled());
    QVERIFY(zoom.zoom_out_entry().isEnabled());
  }

  // On a screen where even 100 % does not fit, the largest zoom that fits is
  // used; back on a larger one, the step chosen.
  void a_window_too_large_for_its_screen_takes_the_largest_zoom_that_fits() {
    MainZoom& zoom = form->zoom();
    form->windowHandle()->setScreen(screen_named(QStringLiteral("plain")));
    zoom.zoom_in();
    QCOMPARE(zoom.zoom(), 1.25);
    QScreen* half = screen_named(QStringLiteral("half"));
    form->windowHandle()->setScreen(half);
    form->move(half->geometry().topLeft());
    QTRY_VERIFY(zoom.zoom() < 1);
    QVERIFY(half->availableGeometry().contains(form->frameGeometry()));
    QVERIFY(form->width() > 600);
    form->windowHandle()->setScreen(screen_named(QStringLiteral("plain")));
    form->move(0, 0);
    QTRY_COMPARE(zoom.zoom(), 1.25);
  }

  // In full screen the client area stands in the middle at the zoom chosen,
  // which may then grow to what the whole screen holds.
  void full_screen_centres_the_window_and_gives_its_fixed_size_back_after() {
    MainZoom& zoom = form->zoom();
    const QSize normal = form->size();
    QTest::keySequence(form.get(), QKeySequence(Qt::Key_F11));
    QTRY_VERIFY(form->isFullScreen());
    QTRY_COMPARE(form->size(), form->screen()->geometry().size());
    QCOMPARE(ui().ClientArea->size(), QSize(752, 341));
    const QRect client(ui().ClientArea->mapTo(form.get(), QPoint(0, 0)), ui().ClientArea->size());
    const QPoint off_centre = client.center() - form->centralWidget()->geometry().center();
    QVERIFY(off_centre.manhattanLength() <= 2);
    QVERIFY(zoom.full_screen_entry().isChecked());
    QTest::keySequence(form.get(), QKeySequence(Qt::Key_F11));
    QTRY_VERIFY(!form->isFullScreen());
    QTRY_COMPARE(form->size(), normal);
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(!zoom.full_screen_entry().isChecked());
  }
};

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VORLIX_ZOOM_SCREENS);
  QApplication application(argc, argv);
  TestZoom test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_zoom.moc"
