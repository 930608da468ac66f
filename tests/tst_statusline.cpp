// The main window's status line: where it stands, what it says after each
// run control and during a run, and what screen readers are told of it.

#include <QAccessible>
#include <QMenuBar>
#include <QStatusBar>
#include <QtTest>

#include "evolution/evolution.h"
#include "tests/accessibility_events.h"
#include "tests/main_form_fixture.h"
#include "ui/MainUnit.h"
#include "ui/announcer.h"
#include "ui/status_line.h"
#include "ui_MainForm.h"

namespace {

// The child a Step kept, as the newest line of the Generations log shows it.
QString logged_child(const LogEdit& log) {
  const QString text = const_cast<LogEdit&>(log).text();
  // The newest line is the last one. From a line ending in (child=ABC) the second section is ABC
  // with its closing bracket, which chopped(1) removes. A log ending in a line feed would give an
  // empty child.
  const QString line = text.section(u'\n', -1);
  return line.section(QStringLiteral("(child="), 1).chopped(1);
}

}  // namespace

// init and cleanup give each test a main window of its own. The expected scores and generation
// numbers are taken from the global run_state, because the random start makes them differ from run
// to run.
class StatusLineTest : public QObject, MainFormFixture {
  Q_OBJECT

 private:
  const StatusLine& status() const { return form->status_line(); }
  QStringList spoken() const {
    // This reads the names noted at the announcer's ObjectShow events, so a test makes its
    // AccessibilityEvents object before the action whose announcement it wants to find.
    return AccessibilityEvents::names(QAccessible::ObjectShow, &form->status_line().announcer());
  }
  static int score() { return get_fitness_value(run_state.current_fittest); }
  // "17 of 28 letters match", "1 of 28 letters matches".
  static QString letters_matching() {
    // A score of 1 takes the verb matches; 0 and the other scores take match.
    return QStringLiteral("%1 of 28 letters %2")
        .arg(score())
        .arg(score() == 1 ? "matches" : "match");
  }

 private slots:
  void init() { QVERIFY(open_form()); }
  void cleanup() { close_form(); }

  void lies_below_the_client_area_which_keeps_its_size() {
    const QWidget* client = ui().ClientArea;
    QCOMPARE(client->size(), QSize(752, 341));
    // Positions are measured in the main window's coordinates. The client area starts right below
    // the menu bar and the status bar right below the client area, so the bar adds to the window's
    // height and takes nothing from the 341 pixels.
    QCOMPARE(client->mapTo(form.get(), QPoint(0, 0)).y(), form->menuBar()->height());
    const QStatusBar* bar = form->statusBar();
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->y(), client->mapTo(form.get(), QPoint(0, client->height())).y());
    QCOMPARE(form->height(), form->menuBar()->height() + 341 + bar->height());
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QCOMPARE(status().parentWidget(), bar);
  }

  void says_what_each_run_control_did() {
    QCOMPARE(status().text(),
             QStringLiteral("Ready: Run evolves the random start, Step breeds one generation."));

    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCOMPARE(status().text(), QStringLiteral("Step to generation 1: offspring %1 chosen, scoring "
                                             "%2 of 28.")
                                  .arg(logged_child(*ui().GenerationsMemo))
                                  .arg(score()));

    // At 100 the whole run happens inside the click, so its closing message can be read at once.
    // The second setting is the limit of generations, 3 here.
    ui().TrackBar1->setValue(100);
    use_settings("1", "3", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(status().text(),
             QStringLiteral("Stopped at the limit of 3 generations; %1 of 28 letters match.")
                 .arg(score()));

    // A limit of 1 checks the singular, generation instead of generations.
    ui().MaxGen->setText("1");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(status().text(),
             QStringLiteral("Stopped at the limit of 1 generation; %1 of 28 letters match.")
                 .arg(score()));

    // The limit of 100000 leaves room to reach the phrase first, so the message must name the
    // generation reached and not the limit.
    use_settings("5", "100000", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(status().text(),
             QStringLiteral("Reached the phrase in %1 generations.").arg(run_state.generation));

    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QCOMPARE(status().text(), QStringLiteral("A new random start is drawn."));

    // At 50 the run is timed, so the click returns with the start message still showing. tick()
    // then brings the run to the generation 1 that Pause reports.
    ui().TrackBar1->setValue(50);
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QCOMPARE(status().text(), QStringLiteral("Running from the random start."));
    tick();
    QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
    QCOMPARE(status().text(),
             QStringLiteral("Paused at generation 1; %1.").arg(letters_matching()));
    QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
    QCOMPARE(status().text(), QStringLiteral("Continuing from generation 1."));
  }

  void generation_label_describes_how_the_run_ended_until_a_new_one_begins() {
    ui().TrackBar1->setValue(100);
    use_settings("1", "3", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    const QString ended = status().text();
    QCOMPARE(ui().Generations->accessibleDescription(), ended);
    // The Step changes the status line but not this description, which keeps the end of the run
    // until Reset clears it.
    QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    QCOMPARE(ui().Generations->accessibleDescription(), ended);
    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QCOMPARE(ui().Generations->accessibleDescription(), QString());
  }

  void screen_readers_hear_the_end_of_a_run_and_a_step_where_the_focus_is() {
    const AccessibilityEvents events;
    QAccessibleInterface* announcer =
        QAccessible::queryAccessibleInterface(&form->status_line().announcer());
    QCOMPARE(announcer->role(), QAccessible::Notification);
    QCOMPARE(announcer->parent()->parent()->role(), QAccessible::StatusBar);

    ui().TrackBar1->setValue(100);
    ui().MaxGen->setText("100000");  // no run stops short of the phrase
    ui().RunButton->setFocus();
    QTest::keyClick(ui().RunButton, Qt::Key_Space);
    const QString ended =
        QStringLiteral("Reached the phrase in %1 generations.").arg(run_state.generation);
    // The announcement may come after the key press has been handled, so it is awaited. The list
    // must hold this one text: neither the start nor the progress of such a run is spoken.
    QTRY_COMPARE(spoken(), QStringList{ended});
    QVERIFY(ui().RunButton->hasFocus());
    QCOMPARE(announcer->text(QAccessible::Name), ended);

    QTest::keyClick(ui().RunButton, Qt::Key_Tab);
    QTest::keyClick(ui().StepButton, Qt::Key_Space);
    QTRY_COMPARE(spoken().size(), 2);
    QCOMPARE(spoken().last(), status().text());
    QVERIFY(spoken().last().startsWith(QStringLiteral("Step to generation ")));
    QVERIFY(ui().StepButton->hasFocus());
  }

  void the_end_of_a_timed_run_is_spoken_once_the_run_has_passed_whatever_progress_waits() {
    const AccessibilityEvents events;
    ui().TrackBar1->setValue(90);  // a generation every millisecond
    use_settings("100", "500", "100");
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    // Progress now waits a whole period after the start was spoken.
    QTRY_COMPARE(spoken(), QStringList{QStringLiteral("Running from the random start.")});
    QTRY_VERIFY_WITH_TIMEOUT(run_state.run_finished, 20000);
    QElapsedTimer since_end;
    since_end.start();
    const QString ended =
        QStringLiteral("Stopped at the limit of 500 generations; %1 of 28 letters match.")
            .arg(score());
    QTRY_VERIFY_WITH_TIMEOUT(spoken().contains(ended), 10000);
    // The clock starts once the end of the run is seen. The announcement must follow within the
    // settling time plus 1000 ms of slack, even with progress still waiting to be spoken.
    QVERIFY2(since_end.elapsed() < AnnouncementPace::settle_after_stream.count() + 1000,
             qPrintable(QString::number(since_end.elapsed())));
  }

  void a_run_shows_its_progress_a_few_times_a_second_and_speaks_it_seldom() {
    const AccessibilityEvents events;
    ui().TrackBar1->setValue(90);           // a generation every millisecond
    use_settings("100", "1000000", "100");  // every letter drawn anew: no end in sight
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    QTest::qWait(1500);
    const qint64 elapsed = clock.elapsed();
    QTest::mouseClick(ui().PauseButton, Qt::LeftButton);
    const QStringList shown = AccessibilityEvents::names(QAccessible::NameChanged, &status());
    // The pattern picks the progress texts out of all the names the status line took, leaving out
    // those of the start and the pause.
    QStringList progress = shown.filter(QRegularExpression("^Generation \\d+: \\d+ of 28"));
    // More than four generations must pass for each text shown, so the line cannot be following
    // every generation.
    QVERIFY2(run_state.generation > 4 * progress.size(), qPrintable(shown.join('\n')));
    QVERIFY2(progress.size() >= 2, qPrintable(shown.join('\n')));
    // One text fits in each whole gap of the elapsed time, and one more may stand at its
    // beginning.
    QVERIFY2(progress.size() <= elapsed / StatusLine::progress_gap_ms + 1,
             qPrintable(shown.join('\n')));
    QCOMPARE(spoken().first(), QStringLiteral("Running from the random start."));
    QVERIFY(spoken().filter(QRegularExpression("^Generation ")).size() <= 1);
  }
};

QTEST_MAIN(StatusLineTest)
#include "tst_statusline.moc"
