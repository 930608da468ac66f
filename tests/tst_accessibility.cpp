// What a screen reader learns about each control of the main window: its
// role, name, value and description, and the label that names it.

#include <QAccessible>
#include <QMenu>
#include <QtCharts/QLineSeries>
#include <QtTest>

#include "evolution/evolution.h"
#include "tests/accessibility_events.h"
#include "tests/main_form_fixture.h"
#include "ui/MainUnit.h"
#include "ui/letter_row.h"
#include "ui/letter_tile.h"
#include "ui/score_chart.h"
#include "ui_MainForm.h"

namespace {

// Reads the main window's controls through Qt's accessibility interfaces and compares what they
// report with literal texts or with the simulation's own state. A fresh form is opened before each
// test and closed after it, so one test's clicks do not reach the next through the window.
// Controls are found by object name and turned into interfaces by helpers that abort the program
// instead of returning null, so the tests use the results unchecked. Tests that need a finished
// run set the speed to 100, click Run and then read run_state, the shared result of the run, to
// work out the expected text.
QAccessibleInterface* accessible(const QWidget* widget) {
  QAccessibleInterface* interface =
      QAccessible::queryAccessibleInterface(const_cast<QWidget*>(widget));
  // qFatal ends the whole test program, so callers may use the returned pointer without a null
  // check.
  if (interface == nullptr)
    qFatal("%s has no accessible interface", qPrintable(widget->objectName()));
  return interface;
}

// Gives the object name of the label tied to a control, such as "Label4" for Offspring. Without a
// label relation the result is an empty string, which equals the "" in the data rows. If there are
// several labels, the first one counts.
QString labelled_by(QAccessibleInterface* interface) {
  const auto labels = interface->relations(QAccessible::Label);
  return labels.isEmpty() ? QString() : labels.first().first->object()->objectName();
}

}  // namespace

// Lets a role be stored in a QVariant, which is how addColumn and QFETCH carry it from the data
// rows to the test. The macro specialises a template in the global namespace, so it must stay
// outside any other one.
Q_DECLARE_METATYPE(QAccessible::Role)

class AccessibilityTest : public QObject, MainFormFixture {
  Q_OBJECT

 private:
  // Searches the whole tree of child widgets for the object name. A renamed control stops the
  // program here with its name in the message instead of failing later on a null pointer.
  QAccessibleInterface* control(const QString& name) const {
    auto* widget = form->findChild<QWidget*>(name);
    if (widget == nullptr) qFatal("The main window has no control %s", qPrintable(name));
    return accessible(widget);
  }

 private slots:
  // Runs before each test and before each data row. When the form does not open, QVERIFY fails and
  // Qt Test skips that test's body.
  void init() { QVERIFY(open_form()); }
  void cleanup() { close_form(); }

  // One row per control, with the texts it must report in a freshly opened form. An empty column
  // is checked too: the control must then report no value, no description or no label.
  void every_control_is_named_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("label");

    // The name is the readable caption, not the object name, and the value is the number the field
    // holds when the form opens. Changing a default setting means changing the row here.
    QTest::newRow("Offspring") << "Offspring" << QAccessible::EditableText << "Offspring"
                               << "100"
                               << ""
                               << "Label4";
    QTest::newRow("MaxGen") << "MaxGen" << QAccessible::EditableText << "Max Generations"
                            << "100"
                            << ""
                            << "Label3";
    QTest::newRow("Mutations") << "Mutations" << QAccessible::EditableText << "% Mutations"
                               << "5"
                               << ""
                               << "Label1";
    QTest::newRow("TrackBar1") << "TrackBar1" << QAccessible::Slider << "Speed"
                               << "50"
                               << "From slow (0) to fast (100); at 100 a run is computed at once"
                               << "Label8";
    QTest::newRow("HelpButton") << "HelpButton" << QAccessible::Button << "Help"
                                << ""
                                << "Opens the help document"
                                << "";
    QTest::newRow("RunButton") << "RunButton" << QAccessible::Button << "Run"
                               << ""
                               << "Starts a new run from the random start"
                               << "";
    QTest::newRow("StepButton") << "StepButton" << QAccessible::Button << "Step"
                                << ""
                                << "Computes one generation and lists its offspring"
                                << "";
    QTest::newRow("PauseButton") << "PauseButton" << QAccessible::Button << "Pause"
                                 << ""
                                 << "Pauses the run, or continues it"
                                 << "";
    QTest::newRow("ResetButton") << "ResetButton" << QAccessible::Button << "Reset"
                                 << ""
                                 << "Draws a new random start"
                                 << "";
    QTest::newRow("ExitButton") << "ExitButton" << QAccessible::Button << "Exit"
                                << ""
                                << "Ends the program"
                                << "";
    QTest::newRow("GenerationsMemo")
        << "GenerationsMemo" << QAccessible::EditableText << "Generations log"
        << ""
        << "One line per generation: its number and its current fittest"
        << "";
    QTest::newRow("OffspringMemo")
        << "OffspringMemo" << QAccessible::EditableText << "Offspring log"
        << ""
        << "While stepping, one line per offspring with its score"
        << "";
    // This one is named by the text it shows, "--" before any run, so its caption has to come from
    // the label relation.
    QTest::newRow("Generations") << "Generations" << QAccessible::StaticText << "--"
                                 << ""
                                 << ""
                                 << "Label2";
    QTest::newRow("TargetRow") << "TargetRow" << QAccessible::StaticText << "Target phrase"
                               << "METHINKS IT IS LIKE A VORLIX"
                               << ""
                               << "";
    // No run has filled this row yet, so its value is empty and its description says so in words.
    QTest::newRow("ResultRow") << "ResultRow" << QAccessible::StaticText << "Current fittest"
                               << ""
                               << "Empty"
                               << "";
  }
  void every_control_is_named() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(QString, description);
    QFETCH(QString, label);
    // QFETCH has just declared a local string called control, which hides the member function.
    // Without this-> the line would not compile.
    QAccessibleInterface* interface = this->control(control);
    QCOMPARE(interface->role(), role);
    QCOMPARE(interface->text(QAccessible::Name), name);
    QCOMPARE(interface->text(QAccessible::Value), value);
    QCOMPARE(interface->text(QAccessible::Description), description);
    QCOMPARE(labelled_by(interface), label);
  }

  void rows_are_texts_of_their_letters() {
    // Fills the result row, which is empty in a new form. The phrase differs from the target in
    // its last letter, so a row that read out the wrong phrase would be caught.
    put_in_result(make_phrase(u"METHINKS IT IS LIKE A VORLIQ"));
    // The start phrase is drawn at random, so its expected text is taken from run_state; the other
    // two are fixed.
    const std::pair<TileRow, QString> rows[] = {
        {TileRow::target, QStringLiteral("METHINKS IT IS LIKE A VORLIX")},
        {TileRow::start, to_qstring(run_state.random_start)},
        {TileRow::result, QStringLiteral("METHINKS IT IS LIKE A VORLIQ")}};
    for (const auto& [row, letters] : rows) {
      QAccessibleTextInterface* text = accessible(form->tile_row(row))->textInterface();
      QVERIFY(text != nullptr);
      QCOMPARE(text->characterCount(), phrase_length);
      QCOMPARE(text->text(0, phrase_length), letters);
      // The end offset is exclusive, as in Qt's text interface: 9 to 11 covers two characters, the
      // same as mid(9, 2). In the target phrase that is "IT".
      QCOMPARE(text->text(9, 11), letters.mid(9, 2));
      // First, middle and last tile. Tiles are counted from 1 and text offsets from 0, hence
      // position - 1 below.
      for (int position : {1, 14, 28}) {
        const LetterTile* tile = form->tile(row, position);
        // Accessibility rectangles are in screen coordinates, so the tile's own rectangle has to
        // be mapped before the two can be compared.
        const QRect on_screen(tile->mapToGlobal(QPoint(0, 0)), tile->size());
        QCOMPARE(text->characterRect(position - 1), on_screen);
        QCOMPARE(text->offsetAtPoint(on_screen.center()), position - 1);
      }
      // Where two tiles overlap, the one on top, the right one, is hit.
      const QRect first = text->characterRect(0);
      // right() is the last pixel column still inside the first rectangle, and the second tile
      // covers it, so the hit is offset 1 and not 0.
      QCOMPARE(text->offsetAtPoint(QPoint(first.right(), first.center().y())), 1);
      // Five pixels up and to the left of the first letter lies no letter, which the interface
      // reports as -1.
      QCOMPARE(text->offsetAtPoint(first.topLeft() - QPoint(5, 5)), -1);
    }
  }

  // An empty row still has a text interface, with zero characters; the state is told by the
  // description instead.
  void an_empty_row_has_no_text() {
    QAccessibleInterface* row = control("ResultRow");
    QCOMPARE(row->textInterface()->characterCount(), 0);
    QCOMPARE(row->text(QAccessible::Description), QStringLiteral("Empty"));
  }

  void rows_speak_for_their_tiles() {
    for (const char* row : {"TargetRow", "StartRow", "ResultRow"}) {
      QAccessibleInterface* interface = control(row);
      // The tiles are widgets of their own, yet the row reports no children, so a screen reader
      // meets one phrase instead of 28 separate letters.
      QCOMPARE(interface->childCount(), 0);
      const QPoint inside = form->tile_row(TileRow::target)->mapToGlobal(QPoint(30, 10));
      QCOMPARE(interface->childAt(inside.x(), inside.y()), nullptr);
    }
  }

  // Rows for the wording of the description. Positions count from 1 and include blanks. One
  // difference gives "position 28 differs", two or more give a plural list with "and" before the
  // last, and the list is left out both when all letters match and when none does.
  void current_fittest_says_how_many_letters_match_and_where_it_differs_data() {
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<QString>("description");
    QTest::newRow("every letter") << "METHINKS IT IS LIKE A VORLIX"
                                  << "28 of 28 match";
    QTest::newRow("all but the last") << "METHINKS IT IS LIKE A VORLIQ"
                                      << "27 of 28 match; position 28 differs";
    QTest::newRow("two") << "QETHINKS IT IS LIKE A VORLIQ"
                         << "26 of 28 match; positions 1 and 28 differ";
    // The Qs replace T at 3, the blank at 9, A at 21 and the blank at 22, so 28 - 4 = 24 match.
    QTest::newRow("four apart") << "MEQHINKSQIT IS LIKE QQVORLIX"
                                << "24 of 28 match; positions 3, 9, 21 and 22 differ";
    QTest::newRow("one letter") << "MQQQQQQQQQQQQQQQQQQQQQQQQQQQ"
                                << "1 of 28 match; positions 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, "
                                   "13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27 "
                                   "and 28 differ";
    // With nothing matching, a list would name all 28 positions, so the count stands alone.
    QTest::newRow("no letter") << "QQQQQQQQQQQQQQQQQQQQQQQQQQQQ"
                               << "0 of 28 match";
    QTest::newRow("a blank where a letter belongs") << "METHINKS  T IS LIKE A VORLIX"
                                                    << "27 of 28 match; position 10 differs";
  }
  void current_fittest_says_how_many_letters_match_and_where_it_differs() {
    QFETCH(QString, phrase);
    QFETCH(QString, description);
    put_in_result(make_phrase(phrase.toStdU16String()));
    QAccessibleInterface* row = control("ResultRow");
    QCOMPARE(row->text(QAccessible::Value), phrase);
    QCOMPARE(row->textInterface()->text(0, phrase_length), phrase);
    QCOMPARE(row->text(QAccessible::Description), description);
  }

  void current_fittest_reads_as_the_run_left_it() {
    // At 100 a run is computed at once, so the click below returns with the run finished and
    // run_state final.
    ui().TrackBar1->setValue(100);
    ui().MaxGen->setText("4");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QAccessibleInterface* row = control("ResultRow");
    QCOMPARE(row->textInterface()->text(0, phrase_length), to_qstring(run_state.current_fittest));
    // Works out the differing positions straight from the two phrases, so the description is
    // checked against a separate calculation.
    QStringList differing;
    for (int i = 0; i < phrase_length; ++i)
      if (run_state.current_fittest[i] != target_phrase[i]) differing << QString::number(i + 1);
    const QString description = row->text(QAccessible::Description);
    // The random start makes the count unknown beforehand. With 20 differing positions, for
    // example, the text must begin "8 of 28 match; positions ".
    QVERIFY2(description.startsWith(
                 QStringLiteral("%1 of 28 match; positions ").arg(28 - differing.size())),
             qPrintable(description));
    // Checks the end of the plural wording, which needs at least two differing positions; last()
    // must not be called on an empty list.
    QVERIFY2(description.endsWith(" and " + differing.last() + " differ"), qPrintable(description));
  }

  void score_chart_is_a_chart_that_says_what_it_shows() {
    QAccessibleInterface* chart = control("FitnessChart");
    QCOMPARE(chart->role(), QAccessible::Chart);
    QCOMPARE(chart->text(QAccessible::Name), QStringLiteral("Score chart"));
    // Kept for the whole test: both runs below begin from the same random start, so the score at
    // the start stays the same.
    const int start = get_fitness_value(run_state.random_start);
    // The verb follows the count: "1 of 28 letters matches", but "0 of 28 letters match".
    QCOMPARE(chart->text(QAccessible::Description),
             QStringLiteral("At the start %1 of 28 letters %2; no generation yet.")
                 .arg(start)
                 .arg(start == 1 ? QStringLiteral("matches") : QStringLiteral("match")));

    ui().TrackBar1->setValue(100);
    use_settings("1", "3", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    // The best score may belong to an earlier generation than the newest, so it is looked for in
    // all points held, the start included.
    int most = 0;
    for (const ScorePoint& point : form->controls().FitnessChart->series().points())
      most = std::max(most, point.score);
    QCOMPARE(chart->text(QAccessible::Description),
             QStringLiteral("Letters matching went from %1 at the start to %2 at generation 3, "
                            "the newest; the most was %3.")
                 .arg(start)
                 .arg(get_fitness_value(run_state.current_fittest))
                 .arg(most));

    // The limit of 100000 leaves the run room to reach the phrase first. It then ends at
    // run_state.generation and the description changes to its "all 28" form.
    use_settings("5", "100000", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(chart->text(QAccessible::Description),
             QStringLiteral("Letters matching went from %1 at the start to all 28 at generation "
                            "%2, where the phrase was reached.")
                 .arg(start)
                 .arg(run_state.generation));
  }

  // The table's cells against the points the chart draws.
  void score_chart_holds_its_points_as_a_table_named_score_data() {
    // The chart tab has to be showing, because a hidden chart does not bring its drawn line up to
    // date.
    form->select_log_tab(chart_tab);
    ui().TrackBar1->setValue(100);
    use_settings("5", "100000", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    const QLineSeries& drawn = ui().FitnessChart->drawn_line();
    // The line may be redrawn shortly after the run, so the count is polled. Generation 0 is the
    // start, which makes one point more than there are generations.
    QTRY_COMPARE(drawn.count(), run_state.generation + 1);

    QAccessibleInterface* chart = control("FitnessChart");
    QCOMPARE(chart->childCount(), 1);
    QAccessibleInterface* table = chart->child(0);
    QCOMPARE(table->role(), QAccessible::Table);
    QCOMPARE(table->text(QAccessible::Name), QStringLiteral("Score data"));
    // Parent and child must point at each other, since a screen reader walks the tree both ways.
    QCOMPARE(table->parent()->object(), ui().FitnessChart);
    QCOMPARE(chart->indexOfChild(table), 0);
    QAccessibleTableInterface* cells = table->tableInterface();
    QCOMPARE(cells->columnCount(), 2);
    QCOMPARE(cells->columnDescription(0), QStringLiteral("Generation"));
    QCOMPARE(cells->columnDescription(1), QStringLiteral("Letters matching"));
    QCOMPARE(cells->rowCount(), drawn.count());
    // Children are the data cells alone, row by row; the headers are not counted. The cell in row
    // 3, column 1 is child 2 * 3 + 1 = 7.
    QCOMPARE(table->childCount(), 2 * drawn.count());
    for (int row = 0; row < cells->rowCount(); ++row) {
      for (int column = 0; column < 2; ++column) {
        QAccessibleInterface* cell = cells->cellAt(row, column);
        const QPointF point = drawn.at(row);
        // The coordinates are whole numbers stored as qreal; QString::number prints 12.0 as "12",
        // which is the text expected in the cell.
        QCOMPARE(cell->text(QAccessible::Name),
                 QString::number(column == 0 ? point.x() : point.y()));
        QCOMPARE(cell->role(), QAccessible::Cell);
        QAccessibleTableCellInterface* place = cell->tableCellInterface();
        QCOMPARE(place->rowIndex(), row);
        QCOMPARE(place->columnIndex(), column);
        QCOMPARE(place->columnHeaderCells().front()->text(QAccessible::Name),
                 cells->columnDescription(column));
        QCOMPARE(table->indexOfChild(cell), 2 * row + column);
        // Compares pointers: asking by index and asking by row and column must give the same
        // interface object.
        QCOMPARE(table->child(2 * row + column), cell);
      }
    }

    // Holds on to a cell across the reset that removes its row. A screen reader may do the same,
    // so the old interface must still answer, with an empty name.
    QAccessibleInterface* old_last = cells->cellAt(cells->rowCount() - 1, 1);
    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QCOMPARE(cells->rowCount(), 1);  // the new start's score alone
    QCOMPARE(old_last->text(QAccessible::Name), QString());
  }

  // A screen reader follows the focus from cell to cell as the keys walk.
  void arrow_keys_walk_the_charts_cells_and_give_each_the_focus() {
    form->select_log_tab(chart_tab);
    ui().TrackBar1->setValue(100);
    use_settings("5", "100000", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    // A copy taken after the run, used below to name the cells the keys should reach.
    const std::vector<ScorePoint> points = ui().FitnessChart->series().points();
    // The walk uses row 11, and with more than 12 points the last row differs from it, so End has
    // somewhere to go.
    QVERIFY(points.size() > 12);
    const AccessibilityEvents events;
    ui().FitnessChart->setFocus();
    QAccessibleInterface* chart = control("FitnessChart");
    // Searches backwards for the newest focus event and gives the name it carried. "nothing" can
    // match no cell, so a missing event shows up in the failure message.
    const auto focused = [&] {
      for (auto event = events.events().rbegin(); event != events.events().rend(); ++event)
        if (event->type == QAccessible::Focus) return event->name;
      return QStringLiteral("nothing");
    };
    const auto number = [](int value) { return QString::number(value); };
    // No cell is current at first, so the first Down enters row 0 instead of moving to row 1. Page
    // Down goes ten rows, from 1 to 11, and keeps the column.
    const std::pair<Qt::Key, QString> walk[] = {
        {Qt::Key_Down, number(points[0].generation)},
        {Qt::Key_Down, number(points[1].generation)},
        {Qt::Key_Right, number(points[1].score)},
        {Qt::Key_Right, number(points[1].score)},  // the last column stays
        {Qt::Key_PageDown, number(points[11].score)},
        {Qt::Key_Left, number(points[11].generation)},
        {Qt::Key_Up, number(points[10].generation)},
        {Qt::Key_End, number(points.back().generation)},
        {Qt::Key_Home, number(points[0].generation)},
        {Qt::Key_Up, number(points[0].generation)},  // the first row stays
    };
    // When a key does not move, the newest focus event still names the same cell, so the rows that
    // stay put pass with or without a further event.
    for (const auto& [key, cell] : walk) {
      QTest::keyClick(ui().FitnessChart, key);
      QCOMPARE(focused(), cell);
      // The event alone is not enough: the chart must also name the cell as its focused child, and
      // the cell must carry the focused state.
      QAccessibleInterface* current = chart->focusChild();
      QVERIFY(current != nullptr && current->state().focused);
      QCOMPARE(current->text(QAccessible::Name), cell);
    }
  }

  // A keyboard opens the chart's menu as a right click does.
  void shift_f10_and_the_menu_key_open_the_charts_menu_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
  }
  void shift_f10_and_the_menu_key_open_the_charts_menu() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    form->select_log_tab(chart_tab);
    ui().FitnessChart->setFocus();
    QStringList entries;
    // Set before the key is sent, because an open menu may hold keyClick in an event loop of its
    // own; the timer fires inside that loop too.
    QTimer::singleShot(100, this, [&entries] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        // The texts are collected only if the first entry is already active. Otherwise the list
        // stays empty and the comparison below fails.
        if (menu->activeAction() == menu->actions().front())  // chosen, for the keys
          for (const QAction* action : menu->actions()) entries << action->text();
        menu->close();
      }
    });
    QTest::keyClick(ui().FitnessChart, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Polls, so the test also works when keyClick returns before the timer has fired.
    QTRY_COMPARE(entries, (QStringList{QStringLiteral("Save chart as PNG..."),
                                       QStringLiteral("Copy data")}));
  }

  void logs_tell_their_lines_once_the_events_are_handled() {
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    // The step's lines reach the logs through pending events, so these have to be handled before
    // the logs are read.
    QCoreApplication::processEvents();
    for (LogEdit* log : {ui().GenerationsMemo, ui().OffspringMemo}) {
      QVERIFY(!log->text().isEmpty());
      QCOMPARE(accessible(log)->text(QAccessible::Value), log->text());
    }
  }

  void pause_button_is_named_by_its_caption() {
    // At the opening speed of 50 the run goes on after the click, so there is something to pause.
    // The name must then follow the new caption instead of staying "Pause".
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
    QCOMPARE(control("PauseButton")->text(QAccessible::Name), QStringLiteral("Continue"));
  }
};

// Supplies main() with the application object the widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
