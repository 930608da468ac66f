// The main window through its widgets: start-up state, tiles, clicks, keys,
// tab order and menu.

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include "evolution/evolution.h"
#include "tests/recording_shell.h"
#include "ui/MainUnit.h"
#include "ui/letter_tile.h"
#include "ui/log_edit.h"

namespace {

QString row_letters(const TMainForm& form, TileRow row) {
  QString letters;
  for (int position = 1; position <= phrase_length; ++position) {
    const StylePart* part = form.tile(row, position)->find_bound_part(u"MyText");
    letters += part->text.isEmpty() ? QStringLiteral("_") : part->text;
  }
  return letters;
}

QColor tile_fill(const TMainForm& form, TileRow row, int position) {
  return QColor::fromRgba(form.tile(row, position)->find_bound_part(u"MyRect")->fill);
}

QString to_qstring(const Phrase& phrase) {
  return QString::fromUtf16(phrase.data(), phrase_length);
}

QStringList log_lines(LogEdit* log) {
  const QString text = log->text();
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

}  // namespace

class MainFormTest : public QObject {
  Q_OBJECT

 private:
  RecordingShell shell;
  std::unique_ptr<TMainForm> form;
  const Ui::TMainForm& ui() const { return form->controls(); }
  void tick() { QMetaObject::invokeMethod(&form->timer(), "tick"); }

 private slots:
  void init() {
    shell = RecordingShell{};
    run_state = RunState{};
    form = std::make_unique<TMainForm>(shell);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void starts_with_the_target_a_random_start_and_an_empty_result_row() {
    QCOMPARE(row_letters(*form, TileRow::target), QStringLiteral("METHINKS IT IS LIKE A VORLIX"));
    QCOMPARE(row_letters(*form, TileRow::start), to_qstring(run_state.random_start));
    QCOMPARE(row_letters(*form, TileRow::result), QString(28, u'_'));
    for (int position = 1; position <= phrase_length; ++position) {
      QCOMPARE(tile_fill(*form, TileRow::target, position), QColor::fromRgba(match_colour));
      QCOMPARE(tile_fill(*form, TileRow::start, position), QColor::fromRgba(start_colour));
      QCOMPARE(tile_fill(*form, TileRow::result, position), QColor::fromRgba(mismatch_colour));
    }
    QCOMPARE(ui().Generations->text(), QStringLiteral("--"));
    for (LogEdit* log : {ui().GenerationsMemo, ui().OffspringMemo}) {
      QVERIFY(log->text().isEmpty());
      QVERIFY(!log->isReadOnly());
      QCOMPARE(log->lineWrapMode(), QPlainTextEdit::NoWrap);
      const QFontInfo font(log->font());
      QCOMPARE(font.pixelSize(), 12);
      QVERIFY(font.fixedPitch());
    }
    QCOMPARE(ui().TabControl1->currentIndex(), generations_tab);
    QCOMPARE(ui().Mutations->text(), QStringLiteral("5"));
    QCOMPARE(ui().MaxGen->text(), QStringLiteral("100"));
    QCOMPARE(ui().Offspring->text(), QStringLiteral("100"));
    QCOMPARE(ui().PauseButton->text(), QStringLiteral("Pause"));
    QCOMPARE(form->timer().is_enabled(), false);
    QCOMPARE(form->windowTitle(), QStringLiteral("Vorlix"));
    QCOMPARE(form->centralWidget()->size(), QSize(752, 341));
    QCOMPARE(form->minimumSize(), form->maximumSize());
  }

  void tiles_are_26_by_30_with_a_25_unit_square_and_overlap_their_right_neighbour() {
    const std::pair<TileRow, int> rows[] = {
        {TileRow::target, 24}, {TileRow::start, 74}, {TileRow::result, 124}};
    for (const auto& [row, y] : rows) {
      for (int position = 1; position <= phrase_length; ++position) {
        LetterTile* tile = form->tile(row, position);
        QCOMPARE(tile->geometry(), QRect(25 * position, y, 26, 30));
        QCOMPARE(tile->find_bound_part(u"myrect")->rect.size(), QSizeF(25, 25));
        QCOMPARE(tile->find_bound_part(u"MYTEXT")->rect.size(), QSizeF(26, 26));
      }
      const QObjectList& siblings = form->centralWidget()->children();
      QVERIFY(siblings.indexOf(form->tile(row, 2)) > siblings.indexOf(form->tile(row, 1)));
    }
    QCOMPARE(form->tile(TileRow::target, 1)->badge_text(), QStringLiteral("M"));
  }

  void bound_parts_are_found_depth_first_without_regard_to_case() {
    StylePart deep_letter;
    deep_letter.binding = "mytext";
    StylePart first;
    first.children = {deep_letter};
    StylePart shallow_letter;
    shallow_letter.binding = "MyText";
    TileStyle style{"Nested", StylePart{}};
    style.root.children = {first, shallow_letter};
    LetterTile tile;
    tile.apply_style(style);
    QCOMPARE(tile.find_bound_part(u"MYTEXT")->binding, QStringLiteral("mytext"));
    QCOMPARE(tile.find_bound_part(u"MyRect"), nullptr);
  }

  void run_step_and_reset_show_the_run_in_the_window() {
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QVERIFY(form->timer().is_enabled());
    QCOMPARE(form->timer().interval(), 400);
    tick();
    tick();
    QCOMPARE(ui().Generations->text(), QStringLiteral("2"));
    QCOMPARE(log_lines(ui().GenerationsMemo).size(), 2);
    QCOMPARE(log_lines(ui().GenerationsMemo).last(),
             QStringLiteral("   2: ") + to_qstring(run_state.current_fittest));
    QCOMPARE(row_letters(*form, TileRow::result), to_qstring(run_state.current_fittest));

    ui().Offspring->setText(QStringLiteral("  12"));
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QVERIFY(!form->timer().is_enabled());
    QCOMPARE(ui().Generations->text(), QStringLiteral("3"));
    QCOMPARE(ui().Offspring->text(), QStringLiteral("12"));
    QCOMPARE(log_lines(ui().OffspringMemo).size(), 12);
    QVERIFY(log_lines(ui().GenerationsMemo).last().contains(QStringLiteral(" (child=")));

    const QString old_start = row_letters(*form, TileRow::start);
    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QVERIFY(row_letters(*form, TileRow::start) != old_start);
    QCOMPARE(row_letters(*form, TileRow::result), QString(28, u'_'));
    QCOMPARE(tile_fill(*form, TileRow::result, 1), QColor::fromRgba(mismatch_colour));
    QCOMPARE(ui().Generations->text(), QStringLiteral("3"));
  }

  // A screen reader finds each log by its name and reads its text.
  void logs_expose_their_names_and_text_to_assistive_technology() {
    ui().Offspring->setText(QStringLiteral("3"));
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCoreApplication::processEvents();
    const std::pair<LogEdit*, QString> logs[] = {{ui().GenerationsMemo, "Generations log"},
                                                 {ui().OffspringMemo, "Offspring log"}};
    for (const auto& [log, name] : logs) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(log);
      QVERIFY(accessible);
      QCOMPARE(accessible->text(QAccessible::Name), name);
      QAccessibleTextInterface* text = accessible->textInterface();
      QVERIFY(text);
      QCOMPARE(text->text(0, text->characterCount()), log->text());
    }
    QCOMPARE(log_lines(ui().OffspringMemo).size(), 3);
  }

  void instant_run_from_the_top_of_the_slider_finishes_inside_the_click() {
    ui().TrackBar1->setFocus();
    QTest::keyClick(ui().TrackBar1, Qt::Key_End);
    QCOMPARE(form->timer().interval(), 1);
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QVERIFY(run_state.run_finished);
    QVERIFY(!form->timer().is_enabled());
    QCOMPARE(ui().Generations->text(), QString::number(run_state.generation));
    QCOMPARE(log_lines(ui().GenerationsMemo).size(), run_state.generation);
  }

  void rejected_setting_is_reported_and_a_rejected_step_releases_the_button() {
    ui().MaxGen->setText(QStringLiteral("abc"));
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(shell.reports, QStringList{QStringLiteral("''abc'' is not a valid integer value")});

    ui().StepButton->setDown(true);  // as while the button is held and repeating
    QMetaObject::invokeMethod(ui().StepButton, "clicked");
    QCOMPARE(shell.reports.size(), 2);
    QVERIFY(!ui().StepButton->isDown());

    ui().MaxGen->setText(QStringLiteral("100"));
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCOMPARE(ui().Generations->text(), QStringLiteral("1"));
  }

  void tab_visits_the_controls_in_the_window_order_and_wraps() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ui().GenerationsMemo->setFocus();
    const QStringList expected = {"Mutations",   "MaxGen",     "Offspring",      "TrackBar1",
                                  "HelpButton",  "RunButton",  "StepButton",     "PauseButton",
                                  "ResetButton", "ExitButton", "GenerationsMemo"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ExitButton"));
  }

  void key_codes_11024_to_11033_are_taken_by_the_window_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("changed_to");
    QTest::addColumn<int>("about_showings");
    QTest::newRow("11023 passes") << 11023 << 11023 << 0;
    QTest::newRow("11024 shows About") << 11024 << 1025 << 1;
    QTest::newRow("11025") << 11025 << 1026 << 0;
    QTest::newRow("11026") << 11026 << 1027 << 0;
    QTest::newRow("11027") << 11027 << 1028 << 0;
    QTest::newRow("11028") << 11028 << 1029 << 0;
    QTest::newRow("11029") << 11029 << 1030 << 0;
    QTest::newRow("11030") << 11030 << 1031 << 0;
    QTest::newRow("11031") << 11031 << 1032 << 0;
    QTest::newRow("11032") << 11032 << 1033 << 0;
    QTest::newRow("11033") << 11033 << 1034 << 0;
    QTest::newRow("11034 passes") << 11034 << 11034 << 0;
  }
  void key_codes_11024_to_11033_are_taken_by_the_window() {
    QFETCH(int, code);
    QFETCH(int, changed_to);
    QFETCH(int, about_showings);

    auto key = static_cast<quint16>(code);
    QChar key_char(code);
    const bool taken = form->KeyDown(key, key_char, Qt::ControlModifier);
    QCOMPARE(int{key}, changed_to);
    QCOMPARE(taken, code != changed_to);
    QCOMPARE(shell.about_showings, about_showings);

    // Typed into a focused field, a taken key goes no further than the window.
    QSignalSpy edits(ui().Mutations, &QLineEdit::textEdited);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(code)));
    QApplication::sendEvent(ui().Mutations, &press);
    QCOMPARE(edits.size(), taken ? 0 : 1);
    QCOMPARE(shell.about_showings, 2 * about_showings);
  }

  void menu_holds_about_and_quit_and_quit_ends_the_application() {
    const QList<QAction*> menus = form->menuBar()->actions();
    QCOMPARE(menus.size(), 1);
    QCOMPARE(menus[0]->text(), QStringLiteral("Vorlix"));
    const QList<QAction*> entries = menus[0]->menu()->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0]->text(), QStringLiteral("About"));
    QVERIFY(entries[0]->shortcut().isEmpty());
    QCOMPARE(entries[1]->text(), QStringLiteral("Quit "));
    QCOMPARE(entries[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    entries[0]->trigger();
    QCOMPARE(shell.about_showings, 1);
    entries[1]->trigger();
    QCOMPARE(shell.endings, 1);
    QVERIFY(!form->isVisible());
  }

  void exit_button_and_help_button_go_to_the_shell() {
    QTest::mouseClick(ui().HelpButton, Qt::LeftButton);
    QCOMPARE(shell.help_openings, 1);
    QTest::mouseClick(ui().ExitButton, Qt::LeftButton);
    QCOMPARE(shell.endings, 1);
    QVERIFY(run_state.stop_requested);
  }
};

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
