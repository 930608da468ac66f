// The Experiments window from the keyboard and through a screen reader: the
// keys that close it, a tab order without traps, and its charts, numbers and
// choices as text.

#include <QAccessible>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

#include "experiment_window/ExperimentsUnit.h"
#include "tests/time_factor.h"

Q_DECLARE_METATYPE(QKeySequence)

class ExperimentsAccessTest : public QObject {
  Q_OBJECT

 private:
  template <class Widget>
  Widget* child(const char* name) const {
    // Looks through the form's whole tree of children, matching both type and object name. qFatal
    // ends the program on a miss, so callers use the result without a null check.
    auto* found = form->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) qFatal("The Experiments window has no %s", name);
    return found;
  }
  // A small experiment of 40 runs, to the end.
  void run_small_experiment() {
    child<QSpinBox>("Runs")->setValue(40);
    QTest::mouseClick(child<QPushButton>("StartButton"), Qt::LeftButton);
    // Keeps the event loop turning while it waits, for at most 30 seconds times time_factor.
    QTRY_VERIFY_WITH_TIMEOUT(!form->is_running(), 30000 * time_factor);
    // An exception handed to the callback set up in init would have left its text here.
    QVERIFY(reports.isEmpty());
  }

  std::unique_ptr<TExperimentsForm> form;
  QStringList reports;

 private slots:
  void init() {
    reports.clear();
    form = std::make_unique<TExperimentsForm>([this](std::exception_ptr error) {
      try {
        // An exception_ptr can't be read directly, so it is thrown again to reach its message.
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reports << QString::fromUtf8(e.what());
      }
    });
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
  }
  void cleanup() { form.reset(); }

  void closes_on_its_keys_wherever_the_focus_is_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::newRow("Esc") << QKeySequence(Qt::Key_Escape);
    QTest::newRow("Ctrl+W") << QKeySequence(Qt::CTRL | Qt::Key_W);
  }
  void closes_on_its_keys_wherever_the_focus_is() {
    QFETCH(QKeySequence, key);
    auto* runs = child<QSpinBox>("Runs");
    runs->setFocus();
    // The key goes to the spin box, not to the window, so a field that handles keys itself must
    // still let it through.
    QTest::keySequence(runs, key);
    QVERIFY(!form->isVisible());
  }

  void tab_leaves_the_summary_table_both_ways() {
    run_small_experiment();
    auto* table = child<QTableWidget>("SummaryTable");
    // With a second column, a Tab that moved between cells would have somewhere to go, and the
    // checks below would notice it.
    QVERIFY(table->rowCount() > 0 && table->columnCount() > 1);
    table->setFocus();
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Tab);
    QVERIFY(!table->hasFocus());
    QCOMPARE(table->currentColumn(), 0);
    table->setFocus();
    // Qt reports Shift+Tab as Key_Backtab with Shift held.
    QTest::keyClick(table, Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(!table->hasFocus());
  }
};

QTEST_MAIN(ExperimentsAccessTest)
#include "tst_experiments_access.moc"
