// The main window through its widgets: start-up state, tiles, clicks, keys,
// tab order and menu.

#include <QAccessible>
#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>
#include <new>

#include "evolution/evolution.h"
#include "tests/main_form_fixture.h"
#include "tests/posted_input.h"
#include "ui/MainUnit.h"
#include "ui/letter_row.h"
#include "ui/letter_tile.h"
#include "ui/log_edit.h"
#include "ui_MainForm.h"

namespace {

// Gives one character per tile, positions counted from 1. An empty tile becomes "_", while a blank
// of the phrase stays a blank, so an unfilled result row reads as 28 underscores and can't be
// mistaken for a phrase.
QString row_letters(const TMainForm& form, TileRow row) {
  QString letters;
  for (int position = 1; position <= phrase_length; ++position) {
    const StylePart* part = form.tile(row, position)->find_bound_part(u"MyText");
    letters += part->text.isEmpty() ? QStringLiteral("_") : part->text;
  }
  return letters;
}

// Reads the colour from the tile's style, not from painted pixels, so it holds without rendering.
// fromRgba keeps the alpha, which therefore counts in comparisons.
QColor tile_fill(const TMainForm& form, TileRow row, int position) {
  return QColor::fromRgba(form.tile(row, position)->find_bound_part(u"MyRect")->fill);
}

// How much darker than `background` the pixel at `point` is.
int darkness(const QImage& image, QPoint point, QRgb background) {
  // Zero means the same grey and a negative value a lighter pixel: on white (255), a pixel of grey
  // 200 gives 55.
  return qGray(background) - qGray(image.pixel(point));
}

// The darkest and the lightest grey in `area`.
std::pair<int, int> grey_range(const QImage& image, QRect area) {
  // The two start at opposite ends, so the first pixel read sets both. QRect's bottom() and
  // right() lie inside the area, hence the <= in the loops.
  int darkest = 255, lightest = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      darkest = std::min(darkest, qGray(image.pixel(x, y)));
      lightest = std::max(lightest, qGray(image.pixel(x, y)));
    }
  }
  return {darkest, lightest};
}

// Text is at grey 230 and the backgrounds at about 30 to 60, so the bound of 200 in the dark
// palette test is passed by light drawing and not by a background.
QPalette dark_palette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(45, 45, 48));
  palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
  palette.setColor(QPalette::Base, QColor(30, 30, 30));
  palette.setColor(QPalette::Text, QColor(230, 230, 230));
  palette.setColor(QPalette::Button, QColor(60, 60, 64));
  palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  return palette;
}

// Splitting an empty text would give a list with one empty line, so an empty log is answered apart
// and counts as 0 lines.
QStringList log_lines(LogEdit* log) {
  const QString text = log->text();
  return text.isEmpty() ? QStringList() : text.split(u'\n');
}

// A main window in which memory runs out once, after so many offspring
// lines, and is there again afterwards.
class MemoryTightForm : public TMainForm {
 public:
  // `lines` is the number of offspring lines that still get through: with 100000, the 100001st
  // call throws.
  MemoryTightForm(IMainFormShell& shell, int lines) : TMainForm(shell), lines_left_(lines) {}
  void append_offspring_line(std::u16string_view line) override {
    // The count drops on the throwing call too, so it passes zero just once. With 2 lines, the
    // calls see 2, 1, 0 (throws), -1, -2, and those after the throw reach the real method.
    if (lines_left_-- == 0) throw std::bad_alloc();
    TMainForm::append_offspring_line(line);
  }

 private:
  int lines_left_;  // negative once memory has run out
};

}  // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around each test and each
// data row, so every one starts from a newly opened window. Helpers belong in the plain private
// section, or they would run as tests. QObject has to stay the first base class for moc.
class MainFormTest : public QObject, MainFormFixture {
  Q_OBJECT

 private:
  // What long work holds.
  QList<QWidget*> inputs() const {
    // PauseButton is left out because it must stay usable to stop the work. The order matters: the
    // queued pause test gathers the disabled inputs in this order and compares the lists.
    return {ui().RunButton, ui().StepButton, ui().ResetButton, ui().Mutations,
            ui().MaxGen,    ui().Offspring,  ui().TrackBar1};
  }

 private slots:
  void init() { QVERIFY(open_form()); }
  // Runs after a failed check as well, since QVERIFY and QCOMPARE only return from the test. The
  // out-of-memory test has already reset `form` by then, so close_form() has to cope with an empty
  // one.
  void cleanup() { close_form(); }

  void starts_with_the_target_a_random_start_and_an_empty_result_row() {
    QCOMPARE(row_letters(*form, TileRow::target), QStringLiteral("METHINKS IT IS LIKE A VORLIX"));
    // The start phrase is random, so it is compared with what the run state holds, not with a
    // literal.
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
    // Equal limits mean that the user can't resize the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
  }

  void tiles_are_26_by_30_with_a_25_unit_square_and_overlap_their_right_neighbour() {
    const std::pair<TileRow, int> rows[] = {
        {TileRow::target, 24}, {TileRow::start, 74}, {TileRow::result, 124}};
    for (const auto& [row, y] : rows) {
      for (int position = 1; position <= phrase_length; ++position) {
        LetterTile* tile = form->tile(row, position);
        // Tiles are 25 apart but 26 wide, so neighbours share one column: tile 1 covers x 25 to 50
        // and tile 2 starts at 50.
        QCOMPARE(QRect(tile->mapTo(form->centralWidget(), QPoint(0, 0)), tile->size()),
                 QRect(25 * position, y, 26, 30));
        // The part names are spelled in other cases here on purpose: the lookup ignores case.
        QCOMPARE(tile->find_bound_part(u"myrect")->rect.size(), QSizeF(25, 25));
        QCOMPARE(tile->find_bound_part(u"MYTEXT")->rect.size(), QSizeF(26, 26));
      }
      const QObjectList& siblings = form->tile(row, 1)->parentWidget()->children();
      // Qt paints later siblings over earlier ones, so this order puts each right-hand tile above
      // its left neighbour's edge; checking the first pair stands for the row.
      QVERIFY(siblings.indexOf(form->tile(row, 2)) > siblings.indexOf(form->tile(row, 1)));
    }
    QCOMPARE(form->tile(TileRow::target, 1)->badge_text(), QStringLiteral("M"));
  }

  // The last tile of a row has no neighbour over its right side: there its
  // shadow must show beyond the tile and fade out, not end at the tile's edge.
  void last_tile_shadow_reaches_beyond_the_tile_and_fades_out() {
    // The image is read in window units below, which relies on a device pixel ratio of 1.
    const QImage window = form->centralWidget()->grab().toImage();
    for (const int row_y : {24, 74, 124}) {
      // square_end is the first column after the square and also the last of the 26 wide tile, so
      // a distance of 1 (x = 726) is already outside the tile.
      const int middle = row_y + 12, square_end = 725;  // tile 28's square: 700 to 724
      // Sampled at x = 745, well past the shadow, which must have ended by 733, and still inside
      // the 752 wide window.
      const QRgb background = window.pixel(square_end + 20, middle);
      QList<int> right;
      for (int beyond = 1; beyond <= 8; ++beyond)
        right << darkness(window, QPoint(square_end + beyond, middle), background);
      // Strictly falling over x 726 to 729 and still visible at the last: a shadow cut off at the
      // tile's edge would give zeros from the start.
      QVERIFY2(right[0] > right[1] && right[1] > right[2] && right[2] > right[3] && right[3] > 0,
               qPrintable(QDebug::toString(right)));
      QCOMPARE(right[7], 0);
    }
  }

  // Two blanks in the result row, where the target has a blank (position 9)
  // and where it has "M" (position 1): nothing tells them apart but whether
  // they match. In greyscale the fills look alike; the matching square also
  // shows a dark frame inside its outline.
  void a_matching_tile_shows_in_greyscale_beyond_its_fill() {
    put_in_result(make_phrase(u" ETHINKS IT IS LIKE A VORLIX"));
    const auto grey_square = [this](int position) {
      LetterTile* tile = form->tile(TileRow::result, position);
      // Grabbing the tile itself paints it without its neighbours, and the cut to 25 by 25 drops
      // the extra column and rows of the 26 by 30 tile.
      return tile->grab(QRect(0, 0, 25, 25)).toImage().convertToFormat(QImage::Format_Grayscale8);
    };
    const QImage matching = grey_square(9), differing = grey_square(1);
    const auto grey = [](const QImage& square, int x, int y) { return qGray(square.pixel(x, y)); };
    // The fills alone, at the middle, look alike: the reason for a second cue.
    const int fill_grey = grey(matching, 12, 12);
    // With the fills less than 20 levels apart, the threshold of fill_grey - 60 used below lies
    // more than 40 under the differing fill too, so that fill can't be counted as dark.
    QVERIFY(std::abs(fill_grey - grey(differing, 12, 12)) < 20);
    // Inside the black outline, the matching square is framed two units wide
    // in a dark grey; the differing one is its fill throughout.
    const auto dark_inside = [&](const QImage& square) {
      // Coordinates 1 to 23 skip the one pixel outline, which is black on both squares and would
      // hide the difference.
      int count = 0;
      for (int y = 1; y < 24; ++y)
        for (int x = 1; x < 24; ++x) count += grey(square, x, y) < fill_grey - 60;
      return count;
    };
    // A frame two units wide in this 23 by 23 area covers 23 * 23 - 19 * 19 = 168 pixels; the
    // bound of 84 asks for half of them, which leaves room for soft edges.
    QVERIFY2(dark_inside(matching) >= 4 * 21, qPrintable(QString::number(dark_inside(matching))));
    QCOMPARE(dark_inside(differing), 0);
    QCOMPARE(tile_fill(*form, TileRow::result, 9), QColor::fromRgba(match_colour));

    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QCOMPARE(dark_inside(grey_square(9)), 0);  // the frame goes with the match
  }

  // A shadow cast at 45 degrees by a square, alone on white.
  void shadow_falls_alike_to_the_right_and_below() {
    StylePart square;
    square.rect = QRectF(0, 0, 25, 25);
    square.fill = 0xFFFFFFFF;
    // The shadow comes from the real tile style, so a change to that style is tested here too.
    square.shadow = letter_tile_style().root.children.at(0).shadow;
    StylePart clear_root;
    clear_root.children = {square};
    QWidget canvas;
    canvas.setAutoFillBackground(true);
    canvas.setPalette(QPalette(Qt::white));
    canvas.resize(80, 80);
    LetterRow row(&canvas);
    row.resize(80, 80);
    // The square covers 10 to 34 both ways, so 35 is the first pixel beyond it and 22 its middle.
    // The tile ends at x = 35 but at y = 39: the shadow leaves it after one pixel to the right and
    // after five below.
    row.add_tile(QRect(10, 10, 26, 30))->apply_style(TileStyle{"Square", clear_root});
    row.hold_tiles();
    const QImage image = canvas.grab().toImage();

    QList<int> right, below;
    for (int beyond = 0; beyond <= 9; ++beyond) {
      right << darkness(image, QPoint(35 + beyond, 22), qRgb(255, 255, 255));
      below << darkness(image, QPoint(22, 35 + beyond), qRgb(255, 255, 255));
    }
    // Equal lists show that the tile's unequal margins don't clip or change the shadow.
    QCOMPARE(right, below);
    QVERIFY2(right[0] > right[2] && right[2] > right[4] && right[4] > 0,
             qPrintable(QDebug::toString(right)));
    QCOMPARE(right[9], 0);
  }

  // The deep part sits under the first child and the shallow one comes after it, so a search level
  // by level would find "MyText" first. The different spellings tell which part was returned.
  // Parts are copied into their parents, so each must be complete before it is added.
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
    // A name that no part is bound to gives a null pointer, not a default part.
    QCOMPARE(tile.find_bound_part(u"MyRect"), nullptr);
  }

  void dark_palette_keeps_the_tiles_and_lights_labels_and_pictures() {
    form->setPalette(dark_palette());
    const QImage window = form->centralWidget()->grab().toImage();
    const QRect first_square(25, 24, 25, 25);
    // Three pixels in, the point is past the outline and the two unit frame, so it shows the plain
    // fill, which must be unchanged by the palette.
    QCOMPARE(window.pixel(first_square.topLeft() + QPoint(3, 3)), match_colour);
    // Cutting 4 from each side leaves the middle 17 by 17, so the black found there belongs to the
    // letter and not to the outline.
    QCOMPARE(grey_range(window, first_square.adjusted(4, 4, -4, -4)).first, 0);  // the black "M"
    QVERIFY(grey_range(window, ui().Label5->geometry()).second > 200);
    const std::initializer_list<const QPushButton*> buttons = {
        ui().RunButton, ui().StepButton, ui().PauseButton, ui().ResetButton, ui().ExitButton};
    for (const QPushButton* button : buttons) {
      const QRect picture(button->mapTo(form->centralWidget(), QPoint(7, 2)), QSize(26, 26));
      QVERIFY2(grey_range(window, picture).second > 200, qPrintable(button->objectName()));
    }
  }

  void run_step_and_reset_show_the_run_in_the_window() {
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QVERIFY(form->timer().is_enabled());
    QCOMPARE(form->timer().interval(), 400);
    tick();
    tick();
    QCOMPARE(ui().Generations->text(), QStringLiteral("2"));
    QCOMPARE(log_lines(ui().GenerationsMemo).size(), 2);
    // The generation number is padded to four characters, so generation 2 reads "   2: ".
    QCOMPARE(log_lines(ui().GenerationsMemo).last(),
             QStringLiteral("   2: ") + to_qstring(run_state.current_fittest));
    QCOMPARE(row_letters(*form, TileRow::result), to_qstring(run_state.current_fittest));

    // Leading blanks are accepted; the step uses the number and writes it back to the field as
    // "12".
    ui().Offspring->setText(QStringLiteral("  12"));
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    // A Step during a timed run also stops the timer, and goes on from the run's generation: 2
    // becomes 3.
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
    // Reset draws a new start and empties the result row, but leaves the generation label as it
    // was.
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
      // A log on a tab not selected takes its lines in once it is shown.
      ui().TabControl1->setCurrentWidget(log->parentWidget());
      // Qt keeps ownership of the interface, so it must not be deleted here.
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(log);
      QVERIFY(accessible);
      QCOMPARE(accessible->text(QAccessible::Name), name);
      QAccessibleTextInterface* text = accessible->textInterface();
      QVERIFY(text);
      QCOMPARE(text->text(0, text->characterCount()), log->text());
    }
    // Two empty texts would also have compared equal above; this shows that the offspring log
    // really held lines.
    QCOMPARE(log_lines(ui().OffspringMemo).size(), 3);
  }

  void instant_run_from_the_top_of_the_slider_finishes_inside_the_click() {
    ui().TrackBar1->setFocus();
    // End takes the slider to its maximum, where the whole run is done within the click handler;
    // the checks after the click therefore need no waiting.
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
    // Comparing the whole list also proves that there was just one report. The doubled quotes are
    // part of the expected message.
    QCOMPARE(shell.reports, QStringList{QStringLiteral("''abc'' is not a valid integer value")});

    ui().StepButton->setDown(true);  // as while the button is held and repeating
    // Calls the signal directly because a simulated click would release the button by itself.
    // MaxGen still holds "abc", so the step is rejected, and only its handler can have released
    // the button.
    QMetaObject::invokeMethod(ui().StepButton, "clicked");
    QCOMPARE(shell.reports.size(), 2);
    QVERIFY(!ui().StepButton->isDown());

    ui().MaxGen->setText(QStringLiteral("100"));
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCOMPARE(ui().Generations->text(), QStringLiteral("1"));
  }

  // The run goes on for hours unless the Pause that waits in the queue stops
  // it; the other clicks and the key wait there too, and are dropped.
  void queued_pause_stops_a_long_instant_run_and_other_input_is_dropped() {
    // The limit is the largest 32-bit signed number, so the run can't reach it within the test.
    use_settings(QStringLiteral("100"), QStringLiteral("2147483647"), QStringLiteral("1"));
    ui().TrackBar1->setValue(100);
    const QString start = row_letters(*form, TileRow::start);
    QList<QWidget*> held_while_busy;
    // Everything has to be queued before Run is clicked, since that click returns only when the
    // run has ended. This call is posted first, so it sees the inputs before any queued click is
    // handled.
    post_call([&] {
      for (QWidget* input : inputs())
        if (!input->isEnabled()) held_while_busy << input;
    });
    post_click(ui().RunButton);
    post_click(ui().StepButton);
    post_click(ui().ResetButton);
    post_key(ui().Offspring, Qt::Key_7, {}, QStringLiteral("7"));
    post_click(ui().PauseButton);

    QTest::mouseClick(ui().RunButton, Qt::LeftButton);

    QCOMPARE(held_while_busy, inputs());
    for (QWidget* input : inputs()) QVERIFY2(input->isEnabled(), qPrintable(input->objectName()));
    QTest::qWait(50);  // time for anything left in the queue
    const std::int32_t generation = run_state.generation;
    QVERIFY(generation > 0);
    QVERIFY(generation < 2147483647);
    QCOMPARE(ui().PauseButton->text(), QStringLiteral("Continue"));
    QCOMPARE(ui().Generations->text(), QString::number(generation));
    // Pads to four characters but also cuts to the last four: 7 gives "   7" and 12345 gives
    // "2345", which is how the log shows long numbers.
    const QString number_field = (QStringLiteral("    ") + QString::number(generation)).right(4);
    QVERIFY(log_lines(ui().GenerationsMemo).last().startsWith(number_field + QStringLiteral(": ")));
    QVERIFY(ui().OffspringMemo->text().isEmpty());        // no Step
    QCOMPARE(row_letters(*form, TileRow::start), start);  // no Reset
    QCOMPARE(ui().Offspring->text(), QStringLiteral("1"));
    QVERIFY(!run_state.run_finished);
  }

  // Disabling the focused Run button moves the focus on; it comes back when
  // the run ends, unless the user pressed where it went.
  void focus_returns_to_the_held_input_unless_it_was_used_meanwhile_data() {
    // One row has a limit low enough to be reached, the other one that only the queued Pause can
    // end.
    QTest::addColumn<bool>("pause_clicked");
    QTest::newRow("run_ends_by_itself") << false;
    QTest::newRow("pause_clicked_meanwhile") << true;
  }
  void focus_returns_to_the_held_input_unless_it_was_used_meanwhile() {
    QFETCH(bool, pause_clicked);
    use_settings(QStringLiteral("100"),
                 pause_clicked ? QStringLiteral("2147483647") : QStringLiteral("300000"),
                 QStringLiteral("1"));
    ui().TrackBar1->setValue(100);
    form->activateWindow();
    // QApplication::focusWidget() answers only for the active window, so without this wait the
    // focus checks would read null.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ui().RunButton->setFocus();
    QWidget* focus_while_held = nullptr;
    post_call([&] { focus_while_held = QApplication::focusWidget(); });
    if (pause_clicked) post_click(ui().PauseButton);

    QTest::keyClick(ui().RunButton, Qt::Key_Space);

    // StepButton, next in the tab order, is disabled during the run too, so the focus passes on to
    // PauseButton.
    QCOMPARE(focus_while_held, static_cast<QWidget*>(ui().PauseButton));
    QWidget* expected = pause_clicked ? static_cast<QWidget*>(ui().PauseButton) : ui().RunButton;
    QCOMPARE(QApplication::focusWidget(), expected);
  }

  void queued_pause_stops_a_long_step_with_the_offspring_bred_so_far() {
    ui().Offspring->setText(QStringLiteral("2000000000"));
    post_click(ui().PauseButton);
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCOMPARE(ui().Generations->text(), QStringLiteral("1"));
    const QStringList offspring = log_lines(ui().OffspringMemo);
    QVERIFY(!offspring.isEmpty());
    // Far fewer than the 2000000000 asked for, so the step was cut short. It still counts as a
    // generation, with a fittest child chosen from those bred.
    QVERIFY(offspring.size() < 1000000);
    QVERIFY(log_lines(ui().GenerationsMemo).last().contains(QStringLiteral(" (child=")));
    // A stopped step leaves no run to continue, so the button must not turn to "Continue".
    QCOMPARE(ui().PauseButton->text(), QStringLiteral("Pause"));
    QVERIFY(ui().StepButton->isEnabled());
  }

  void running_out_of_memory_in_a_step_frees_its_log_before_the_report_and_goes_on() {
    // Closes the fixture's window first, so that one window at a time works on the shared run
    // state.
    form.reset();
    MemoryTightForm tight(shell, 100000);
    tight.show();
    const Ui::TMainForm& controls = tight.controls();
    // -1 can't be a line count, so it would show that the report never came.
    int lines_at_report = -1;
    shell.while_reporting = [&] {
      // Counts at the moment of the report, not after the click: the log must already be empty
      // while the user reads the message.
      lines_at_report = int(log_lines(controls.OffspringMemo).size());
    };
    controls.Offspring->setText(QStringLiteral("10000000"));
    QTest::mouseClick(controls.StepButton, Qt::LeftButton);
    QCOMPARE(shell.reports, QStringList{QStringLiteral("std::bad_alloc")});
    QCOMPARE(lines_at_report, 0);
    // The failed step counts as no generation, so the label keeps its start-up text.
    QCOMPARE(controls.Generations->text(), QStringLiteral("--"));
    QVERIFY(controls.StepButton->isEnabled());

    controls.Offspring->setText(QStringLiteral("10"));
    // The form's line counter is negative by now, so this step gets its memory and must work as if
    // nothing had happened, without a second report.
    QTest::mouseClick(controls.StepButton, Qt::LeftButton);
    QCOMPARE(shell.reports.size(), 1);
    QCOMPARE(controls.Generations->text(), QStringLiteral("1"));
    QCOMPARE(int(log_lines(controls.OffspringMemo).size()), 10);
  }

  void tab_visits_the_controls_in_the_window_order_and_wraps() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The log is last in the order, so the first Tab already tests the wrap to Mutations, and the
    // final one comes back here. The log is editable, yet Tab must leave it and not be typed into
    // it.
    ui().GenerationsMemo->setFocus();
    // The page tabs come before the shown page, at the start of the order.
    const QStringList expected = {
        "Mutations",   "MaxGen",     "Offspring",           "TrackBar1",
        "HelpButton",  "RunButton",  "StepButton",          "PauseButton",
        "ResetButton", "ExitButton", "qt_tabwidget_tabbar", "GenerationsMemo"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("qt_tabwidget_tabbar"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ExitButton"));
  }

  void key_codes_11024_to_11033_are_taken_by_the_window_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("changed_to");
    QTest::addColumn<int>("about_showings");
    // The rows just outside the range must pass unchanged. Inside it, the code is lowered by 9999:
    // 11024 becomes 1025 and 11033 becomes 1034.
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
    // KeyDown takes the key by reference and may change it, so `key` is compared with the expected
    // code afterwards.
    const bool taken = form->KeyDown(key, key_char, Qt::ControlModifier);
    QCOMPARE(int{key}, changed_to);
    QCOMPARE(taken, code != changed_to);
    QCOMPARE(shell.about_showings, about_showings);

    // Typed into a focused field, a taken key goes no further than the window.
    QSignalSpy edits(ui().Mutations, &QLineEdit::textEdited);
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(code)));
    QApplication::sendEvent(ui().Mutations, &press);
    // A code that passes is typed into the field as one character, which makes one edit; a taken
    // one makes none.
    QCOMPARE(edits.size(), taken ? 0 : 1);
    // Twice, because the same code went in once through KeyDown and once as a key event.
    QCOMPARE(shell.about_showings, 2 * about_showings);
  }

  void menu_holds_about_experiments_and_quit_and_quit_ends_the_application() {
    const QList<QAction*> menus = form->menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("Vorlix"));
    QCOMPARE(menus[1]->text(), QStringLiteral("View"));  // the zoom's, tst_zoom
    const QList<QAction*> entries = menus[0]->menu()->actions();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0]->text(), QStringLiteral("About"));
    QVERIFY(entries[0]->shortcut().isEmpty());
    QCOMPARE(entries[1]->text(), QStringLiteral("Experiments..."));
    QCOMPARE(entries[1]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
    // The trailing blank belongs to the menu text.
    QCOMPARE(entries[2]->text(), QStringLiteral("Quit "));
    QCOMPARE(entries[2]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));

    entries[0]->trigger();
    QCOMPARE(shell.about_showings, 1);
    entries[1]->trigger();
    QCOMPARE(shell.experiments_showings, 1);
    entries[2]->trigger();
    QCOMPARE(shell.endings, 1);
    // Quit closes the window besides telling the shell to end.
    QVERIFY(!form->isVisible());
  }

  // Line edits take Ctrl+E as "end of line" on some desktops; in this window
  // it opens the Experiments window from any control.
  void ctrl_e_opens_the_experiments_from_a_field_and_from_a_log() {
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    int showings = 0;
    for (QWidget* control :
         {static_cast<QWidget*>(ui().Mutations), static_cast<QWidget*>(ui().GenerationsMemo)}) {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_E, Qt::ControlModifier);
      // Each control must add exactly one showing, so a shortcut handled twice fails as well.
      QCOMPARE(shell.experiments_showings, ++showings);
    }
    // The shortcut must not have typed into the field.
    QCOMPARE(ui().Mutations->text(), QStringLiteral("5"));
  }

  void exit_button_and_help_button_go_to_the_shell() {
    QTest::mouseClick(ui().HelpButton, Qt::LeftButton);
    QCOMPARE(shell.help_openings, 1);
    QTest::mouseClick(ui().ExitButton, Qt::LeftButton);
    QCOMPARE(shell.endings, 1);
    // Exit also asks work in progress to stop, through the run state, besides telling the shell.
    QVERIFY(run_state.stop_requested);
  }
};

QTEST_MAIN(MainFormTest)
#include "tst_mainform.moc"
