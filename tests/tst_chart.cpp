// The Chart tab through the real window: what it holds during and after runs,
// how often it is redrawn, and its context menu.

#include <QClipboard>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <QAccessible>
#include <QtTest>

#include "evolution/evolution.h"
#include "tests/main_form_fixture.h"
#include "tests/scratch_working_folder.h"
#include "ui/MainUnit.h"
#include "ui/score_chart.h"
#include "ui_MainForm.h"

namespace {

// Drives the main window's buttons and tabs and compares three things: the points the chart holds,
// the line it draws, and the scores worked out from run_state. Held points are updated as
// generations are computed, while the drawn line follows later or when the tab is shown, so tests
// of the drawing often poll. Held points are converted to plotted coordinates before the
// comparison. The later tests trigger the menu's actions directly and put a fixed answer in place
// of the file dialog, except for one that operates the real dialog through timers.
QList<QPointF> as_xy(const std::vector<ScorePoint>& points) {
  QList<QPointF> xy;
  for (const ScorePoint& point : points) xy.append(QPointF(point.generation, point.score));
  return xy;
}

}  // namespace

// QObject has to be the first base class, as moc requires. The fixture is a private base, used for
// its form, settings and shell.
class ChartTest : public QObject, MainFormFixture {
  Q_OBJECT

 private:
  ScoreChart& chart() const { return *ui().FitnessChart; }
  // Returns a copy, so a result kept by a test does not change when the run goes on.
  std::vector<ScorePoint> points() const { return chart().series().points(); }
  // True once the drawn line has caught up with the held points. Right after a generation it may
  // still be false, so most callers wrap it in QTRY_VERIFY.
  bool drawn_as_held() const { return chart().drawn_line().points() == as_xy(points()); }

 private slots:
  void init() { QVERIFY(open_form()); }
  void cleanup() { close_form(); }

  void chart_is_a_third_tab_of_the_logs_size_holding_the_start_s_score() {
    QTabWidget* tabs = ui().TabControl1;
    QCOMPARE(tabs->count(), 3);
    QCOMPARE(tabs->tabText(chart_tab), QStringLiteral("Chart"));
    QCOMPARE(tabs->currentIndex(), generations_tab);
    tabs->setCurrentIndex(chart_tab);
    // Measured after the tab is selected, since a page that has not been shown may not have its
    // final size yet.
    QCOMPARE(chart().size(), ui().GenerationsMemo->size());
    QVERIFY(!chart().accessibleName().isEmpty());
    QVERIFY(!QAccessible::queryAccessibleInterface(&chart())
                 ->text(QAccessible::Description)
                 .isEmpty());
    // Before any generation the series holds one point: generation 0 with the score of the random
    // start.
    QCOMPARE(points(), (std::vector<ScorePoint>{{0, get_fitness_value(run_state.random_start)}}));
    QVERIFY(drawn_as_held());
  }

  void chart_follows_a_timed_run_and_starts_over_on_reset() {
    ui().TabControl1->setCurrentIndex(chart_tab);
    const int start_score = get_fitness_value(run_state.random_start);
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    // Starting a run must leave the user on the chart instead of switching to a log.
    QCOMPARE(ui().TabControl1->currentIndex(), chart_tab);
    std::vector<ScorePoint> expected{{0, start_score}};
    for (int g = 1; g <= 3; ++g) {
      // Advances the run by one generation without waiting for the timer, so the expected score
      // can be read from run_state right after it.
      tick();
      expected.push_back({g, get_fitness_value(run_state.current_fittest)});
    }
    QCOMPARE(points(), expected);
    QTRY_VERIFY(drawn_as_held());
    QCOMPARE(chart().generation_axis().min(), 0.0);
    // The axis may reach past the newest generation, so this is a lower bound and not an equality.
    QVERIFY(chart().generation_axis().max() >= 3);

    QTest::mouseClick(ui().ResetButton, Qt::LeftButton);
    QCOMPARE(points(), (std::vector<ScorePoint>{{0, get_fitness_value(run_state.random_start)}}));
    QTRY_VERIFY(drawn_as_held());
  }

  void hidden_chart_is_drawn_when_shown_and_not_before() {
    // pointsReplaced comes once per replacement of the whole line, however many points it has, so
    // the spy counts redraws.
    QSignalSpy redraws(&chart().drawn_line(), &QLineSeries::pointsReplaced);
    for (int i = 0; i < 5; ++i) QTest::mouseClick(ui().StepButton, Qt::LeftButton);
    // The start and five steps: the series keeps growing while the chart is hidden.
    QCOMPARE(points().size(), 6u);
    // Longer than the 33 ms between redraws, so a redraw wrongly scheduled for the hidden chart
    // would have happened by now.
    QTest::qWait(50);
    QCOMPARE(redraws.size(), 0);
    ui().TabControl1->setCurrentIndex(chart_tab);
    // Not polled: the one redraw must take place within the tab change itself, before the user
    // sees an old line.
    QCOMPARE(redraws.size(), 1);
    QVERIFY(drawn_as_held());
  }

  // Inside an instant run the event loop does not run, so the series is
  // replaced there, but at most once per 33 ms.
  void long_instant_run_stays_at_the_bound_and_is_redrawn_at_most_30_times_a_second() {
    ui().TabControl1->setCurrentIndex(chart_tab);
    use_settings(QStringLiteral("100"), QStringLiteral("1000000"), QStringLiteral("1"));
    ui().TrackBar1->setValue(100);
    QSignalSpy redraws(&chart().drawn_line(), &QLineSeries::pointsReplaced);
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(ui().RunButton, Qt::LeftButton);
    // At speed 100 the click returns after the last generation, so this is the time of the whole
    // run.
    const qint64 elapsed_ms = clock.elapsed();

    QCOMPARE(run_state.generation, 1000000);
    // However many points have been dropped to stay within the bound, the newest generation must
    // still be there.
    QCOMPARE(chart().series().last(),
             (ScorePoint{1000000, get_fitness_value(run_state.current_fittest)}));
    QVERIFY(points().size() <= ScoreSeries::default_max_points);
    // Thinning must not go too far either: at least a quarter of the allowed points remain after a
    // million generations.
    QVERIFY(points().size() >= ScoreSeries::default_max_points / 4);
    // A run of 1000 ms may redraw 1000 / 33 + 2 = 32 times; the division rounds down, and the 2
    // leaves room at the ends.
    QVERIFY2(redraws.size() <= elapsed_ms / 33 + 2,
             qPrintable(QStringLiteral("%1 redraws in %2 ms").arg(redraws.size()).arg(elapsed_ms)));
    QTRY_VERIFY(drawn_as_held());
    QCOMPARE(chart().generation_axis().max(), 1000000.0);
  }

  void context_menu_offers_save_and_copy() {
    // The caller owns the menu, which is never shown here; it is read and then deleted with the
    // pointer.
    const std::unique_ptr<QMenu> menu = chart().create_context_menu();
    QStringList texts;
    for (const QAction* action : menu->actions()) texts << action->text();
    QCOMPARE(texts,
             (QStringList{QStringLiteral("Save chart as PNG..."), QStringLiteral("Copy data")}));
  }

  void copy_data_gives_generation_and_score_columns() {
    QStringList rows{QStringLiteral("Generation\tLetters matching"),
                     QStringLiteral("0\t%1").arg(get_fitness_value(run_state.random_start))};
    for (int g = 1; g <= 2; ++g) {
      QTest::mouseClick(ui().StepButton, Qt::LeftButton);
      rows << QStringLiteral("%1\t%2").arg(g).arg(get_fitness_value(run_state.current_fittest));
    }
    chart().copy_action().trigger();
    // The last row ends in a line break too, and the columns are separated by tabs.
    QCOMPARE(QGuiApplication::clipboard()->text(), rows.join(u'\n') + u'\n');
  }

  // The title stands above the chart, whose top the chart on the screen
  // leaves blank; the chart is on the screen as before.
  void save_writes_a_png_at_twice_the_chart_s_size_with_its_title() {
    ui().TabControl1->setCurrentIndex(chart_tab);
    // Looks for a pixel darker than mid-grey in the rows from 0 up to, but not including, bottom.
    const auto has_ink_above = [](const QImage& image, int bottom) {
      for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < image.width(); ++x)
          if (qGray(image.pixel(x, y)) < 128) return true;
      return false;
    };
    QCoreApplication::processEvents();  // the tab shown lays the chart out
    const QImage on_screen = chart().grab().toImage();
    QVERIFY(!has_ink_above(on_screen, on_screen.height() / 12));
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chart.png"));
    // Answers the question for a path without opening a dialog. The lambda refers to path, which
    // must outlive the trigger below.
    chart().set_save_path_question([&](QWidget*, const QString&) { return path; });
    chart().save_action().trigger();
    QVERIFY(shell.reports.isEmpty());
    const QImage picture(path);
    // Twice the screen's own density: on a screen with ratio 1 a chart 600 wide gives a picture
    // 1200 wide, with ratio 1.5 one of 1800.
    const qreal density = 2 * chart().devicePixelRatioF();
    QCOMPARE(picture.width(), qRound(chart().width() * density));
    // Taller than twice the chart, because the title needs room of its own.
    QVERIFY(picture.height() > chart().height() * density);
    QVERIFY(has_ink_above(picture, picture.height() / 12));
    QCOMPARE(QColor(picture.pixel(0, 0)), QColor(Qt::white));  // no card corner
    // Saving must leave no trace on the screen, neither the title nor a changed size.
    QCOMPARE(chart().grab().toImage(), on_screen);
  }

  // The file name the user chose lies in a folder that does not exist.
  void failed_save_is_reported_with_the_file_and_the_reason() {
    QTemporaryDir folder;
    // The temporary folder exists but its subfolder "missing" does not, so opening the file fails.
    const QString path = folder.filePath(QStringLiteral("missing/chart.png"));
    chart().set_save_path_question([&](QWidget*, const QString&) { return path; });
    chart().save_action().trigger();
    QCOMPARE(shell.reports,
             QStringList{QStringLiteral("Could not save \"%1\": No such file or directory. "
                                        "No file was made.")
                             .arg(QDir::toNativeSeparators(path))});
    QVERIFY(!QFileInfo::exists(path));
  }

  // The user types a name without its suffix where NAME.png already is: the
  // dialog itself adds the suffix, so it asks before replacing NAME.png.
  void save_dialog_asks_before_replacing_the_file_the_typed_name_means() {
    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("old.png"));
    QFile old(existing);
    // The old content is no picture, so an image that loads at the end proves the file was
    // replaced.
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("not yet a picture") > 0);
    old.close();
    QString question;
    // Triggering the action blocks in the dialog's own event loop, so the steps that operate the
    // dialog are queued beforehand and run inside it.
    QTimer::singleShot(0, this, [&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      name->setText(folder.filePath(QStringLiteral("old")));
      // Queued before Return is pressed, because the question box that Return opens blocks
      // keyClick in turn.
      QTimer::singleShot(0, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
          question = box->text();
          box->button(QMessageBox::Yes)->click();
        }
      });
      QTest::keyClick(name, Qt::Key_Return);
    });
    chart().save_action().trigger();
    QVERIFY2(question.startsWith(QStringLiteral("old.png already exists")), qPrintable(question));
    QVERIFY(shell.reports.isEmpty());
    QCOMPARE(QImage(existing).width(), chart().width() * 2);
    // The suffix was added to the typed name, so no file called just "old" may appear.
    QVERIFY(!QFileInfo::exists(folder.filePath(QStringLiteral("old"))));
  }

  void cancelled_save_dialog_writes_nothing() {
    const ScratchWorkingFolder working_folder;
    // An empty path is what a cancelled dialog gives.
    chart().set_save_path_question([](QWidget*, const QString&) { return QString(); });
    chart().save_action().trigger();
    QVERIFY(shell.reports.isEmpty());
    // Adding the suffix to the empty answer would have made a file called ".png" in the working
    // folder.
    QVERIFY(!QFileInfo::exists(QStringLiteral(".png")));
    QCOMPARE(working_folder.entries(), QStringList());
  }
};

// Runs the private slots one after another, with init and cleanup around each.
QTEST_MAIN(ChartTest)
#include "tst_chart.moc"
