// The main window from the keyboard: the run controls' keys, the menu key
// and the page tabs.

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QtTest>

#include "evolution/evolution.h"
#include "tests/main_form_fixture.h"
#include "ui/MainUnit.h"
#include "ui/letter_row.h"
#include "ui_MainForm.h"

Q_DECLARE_METATYPE(Qt::Key)

class KeysTest : public QObject, MainFormFixture {
  Q_OBJECT

 private:
  // A key as a keyboard sends it, to the focused widget: pressed, or sent
  // again while held.
  static void press(Qt::Key key, bool held = false) {
    // simulateEvent takes the auto-repeat flag, which keyClick doesn't offer. The target is looked
    // up anew for each event, so a key follows the focus if an earlier one moved it.
    QTest::simulateEvent(QApplication::focusWidget(), true, key, Qt::NoModifier, QString(), held);
    QTest::qWait(150);  // a shortcut's click comes 100 ms after its key
  }
  static void release(Qt::Key key) {
    QTest::simulateEvent(QApplication::focusWidget(), false, key, Qt::NoModifier, QString(), false);
  }
  static void tap(Qt::Key key) {
    press(key);
    release(key);
  }
  // Counts the letters of the result row through its accessible text, as a screen reader would get
  // them; an empty row gives 0.
  int result_letters() const {
    return QAccessible::queryAccessibleInterface(form->tile_row(TileRow::result))
        ->textInterface()
        ->characterCount();
  }

 private slots:
  void init() {
    QVERIFY(open_form());
    form->activateWindow();
    // Without an active window, QApplication::focusWidget() could be null, and press and release
    // send their events there.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  void cleanup() { close_form(); }

  void run_controls_answer_their_keys_wherever_the_focus_is_even_in_a_field() {
    // The focus stays in this edit field for the whole sequence, so each key has to work from
    // inside it.
    ui().Mutations->setFocus();
    tap(Qt::Key_F6);
    QCOMPARE(run_state.generation, 1);
    tap(Qt::Key_F5);
    QVERIFY(form->timer().is_enabled());
    tap(Qt::Key_F7);
    QCOMPARE(ui().PauseButton->text(), QStringLiteral("Continue"));
    tap(Qt::Key_F7);
    QCOMPARE(ui().PauseButton->text(), QStringLiteral("Pause"));
    // Shows that there is something to clear, so that the 0 after F8 means the reset did it.
    QVERIFY(result_letters() > 0);
    tap(Qt::Key_F8);
    QCOMPARE(result_letters(), 0);
    QVERIFY(!form->timer().is_enabled());
    // The field's text and focus are as before: the function keys neither typed into it nor moved
    // the focus away.
    QCOMPARE(ui().Mutations->text(), QStringLiteral("5"));
    QVERIFY(ui().Mutations->hasFocus());
  }

  void run_control_keys_show_in_tooltips_and_as_key_bindings_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    QTest::newRow("Run") << "RunButton"
                         << "Run"
                         << "F5";
    QTest::newRow("Step") << "StepButton"
                          << "Step"
                          << "F6";
    QTest::newRow("Pause") << "PauseButton"
                           << "Pause"
                           << "F7";
    QTest::newRow("Reset") << "ResetButton"
                           << "Reset"
                           << "F8";
  }
  void run_control_keys_show_in_tooltips_and_as_key_bindings() {
    QFETCH(QString, button);
    QFETCH(QString, caption);
    QFETCH(QString, key);
    // The button column holds object names, and the caption is checked apart from them.
    auto* widget = form->findChild<QAbstractButton*>(button);
    QCOMPARE(widget->text(), caption);
    // The tooltip is the accessible description with the key added, so for Run it ends in " (F5)".
    QCOMPARE(widget->toolTip(), widget->accessibleDescription() + " (" + key + ")");
    QAccessibleActionInterface* actions =
        QAccessible::queryAccessibleInterface(widget)->actionInterface();
    // The list must hold exactly this one key, given for the press action.
    QCOMPARE(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
             QStringList{key});
  }

  // With the Offspring tab shown, a Step turns the repeat off, so that each
  // list can be read: a held Step key then steps once per press.
  void held_step_key_repeats_as_the_held_button_would() {
    ui().TrackBar1->setFocus();
    form->select_log_tab(offspring_tab);
    press(Qt::Key_F6);
    release(Qt::Key_F6);
    QCOMPARE(run_state.generation, 1);
    press(Qt::Key_F6);
    // The three repeats must add nothing: the first tap made generation 1 and this press makes 2,
    // where it stays.
    for (int i = 0; i < 3; ++i) press(Qt::Key_F6, true);
    release(Qt::Key_F6);
    QCOMPARE(run_state.generation, 2);

    form->select_log_tab(generations_tab);
    press(Qt::Key_F6);  // turns the repeat on again, for the next press
    release(Qt::Key_F6);
    press(Qt::Key_F6);
    for (int i = 0; i < 3; ++i) press(Qt::Key_F6, true);
    release(Qt::Key_F6);
    // From generation 2, the single tap gives 3, the next press 4, and its three repeats 5, 6 and
    // 7.
    QCOMPARE(run_state.generation, 7);
  }

  void f10_opens_the_menu_at_its_first_entry() {
    ui().RunButton->setFocus();
    QTest::keyClick(ui().RunButton, Qt::Key_F10);
    QMenu* menu = form->menuBar()->actions().front()->menu();
    // Polls while events are handled, as the menu need not be visible by the time keyClick
    // returns.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(menu->activeAction(), form->about_entry());
    // Closes the popup before the test ends, so that it doesn't stay open while the form is taken
    // down.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
  }

  void page_tabs_come_first_in_the_tab_order_and_switch_with_the_arrow_keys() {
    QTabBar* tabs = ui().TabControl1->tabBar();
    // Tab from the Exit button must come round to the page tabs, which puts them at the start of
    // the order.
    ui().ExitButton->setFocus();
    QTest::keyClick(ui().ExitButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tabs);
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(form->log_tab(), offspring_tab);
    QTest::keyClick(tabs, Qt::Key_Right);
    QCOMPARE(form->log_tab(), chart_tab);
    QTest::keyClick(tabs, Qt::Key_Tab);
    // With the chart page selected, the next stop after the tabs is that page's content, and
    // Shift+Tab leads back from it.
    QCOMPARE(QApplication::focusWidget(), ui().FitnessChart);
    QTest::keyClick(ui().FitnessChart, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), tabs);
    // Two steps left from the chart: first to the Offspring page, then to Generations.
    QTest::keyClick(tabs, Qt::Key_Left);
    QTest::keyClick(tabs, Qt::Key_Left);
    QCOMPARE(form->log_tab(), generations_tab);
  }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
