// The Experiments window through its widgets: a small experiment fills the
// summary and the charts with the statistics of its rows, Cancel stops a long
// one, Export writes the rows.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtTest>
#include <algorithm>
#include <stdexcept>

#include "experiment/csv.h"
#include "experiment/exact_law.h"
#include "experiment/statistics.h"
#include "experiment_window/ExperimentsUnit.h"
#include "experiment_window/map_view.h"
#include "experiment_window/summary_table.h"
#include "tests/time_factor.h"
#include "ui/save_file.h"

namespace {
// The window's child of that name, which must be there.
template <class Widget>
Widget* child(const QWidget& form, const char* name) {
  // findChild looks through the whole widget tree and matches on both type and object name, so a
  // control renamed in the form, or given another widget class, ends the test program here.
  // Callers can therefore use the pointer without a null check.
  auto* found = form.findChild<Widget*>(QString::fromLatin1(name));
  if (found == nullptr) qFatal("The Experiments window has no %s", name);
  return found;
}

// What a summary row should show, computed from the rows themselves: the
// generations of the runs that reached the phrase, sorted, and their
// spreadsheet percentiles.
struct Expected {
  // For a filled Expected, reached + stopped equals runs, and needed holds one entry for each
  // reached run.
  std::int64_t runs = 0, reached = 0, stopped = 0;
  std::vector<std::int32_t> needed;  // sorted
  double percentile(double q) const {
    // Interpolates linearly between the two nearest ranks, with q from 0 to 1. For 10, 20, 30, 40,
    // 50 and q = 0.1 the rank is 0.4, so the result is 10 + 0.4 * 10 = 14. The list must be sorted
    // and must not be empty: size() - 1 is unsigned and would wrap around at zero.
    const double rank = q * static_cast<double>(needed.size() - 1);
    const auto below = static_cast<std::size_t>(rank);
    // At q = 1, or with a single value, there is no neighbour above. The index then stays on the
    // last element, and the fraction is 0 anyway.
    const std::size_t above = std::min(below + 1, needed.size() - 1);
    return needed[below] + (rank - static_cast<double>(below)) * (needed[above] - needed[below]);
  }
  // Sums in double, so that many 32-bit counts cannot overflow. Like percentile, it needs at least
  // one reached run, as it would otherwise divide 0 by 0.
  double mean() const {
    double sum = 0;
    for (const std::int32_t g : needed) sum += g;
    return sum / static_cast<double>(needed.size());
  }
};

// Computes the plan's rows afresh and tallies them per setting, without using the window's own
// tallies. The tests can thus hold the table and the charts against a second calculation of the
// same runs.
std::vector<Expected> expected_of_rows(const ExperimentPlan& plan) {
  std::vector<Expected> expected(plan.settings.size());
  const std::vector<RunResult> rows = experiment_rows(plan, 1);
  for (std::size_t index = 0; index < rows.size(); ++index) {
    // Runs are numbered from 1 while the rows are indexed from 0, hence the + 1.
    Expected& setting = expected[static_cast<std::size_t>(
        plan.setting_of_run(static_cast<std::int64_t>(index) + 1))];
    ++setting.runs;
    if (rows[index].reached_target) {
      ++setting.reached;
      setting.needed.push_back(rows[index].generations);
    } else {
      ++setting.stopped;
    }
  }
  // Sorting comes last, once all rows are spread over their settings. percentile() relies on the
  // order, and so do the tests that take front() and back() as the fewest and the most
  // generations.
  for (Expected& setting : expected) std::sort(setting.needed.begin(), setting.needed.end());
  return expected;
}

// Collects the points of the line and scatter series with exactly this name, one series after
// another in the chart's order. Area series are passed over because they are not QXYSeries. An
// unknown name gives an empty list, so a comparison with expected points fails.
QList<QPointF> points_of(const QChart* chart, const QString& name) {
  QList<QPointF> points;
  for (QAbstractSeries* series : chart->series()) {
    if (series->name() != name) continue;
    if (auto* line = qobject_cast<QXYSeries*>(series)) points << line->points();
  }
  return points;
}

// The band is an area series bounded by two lines; upper picks the 90 % edge, otherwise the 10 %
// edge is returned.
QList<QPointF> band_of(const QChart* chart, bool upper) {
  QList<QPointF> points;
  for (QAbstractSeries* series : chart->series())
    if (auto* band = qobject_cast<QAreaSeries*>(series); band && series->name() == "10 % to 90 %")
      points << (upper ? band->upperSeries() : band->lowerSeries())->points();
  return points;
}

// The heights of the bars of the area series called name.
QList<double> bar_heights(const QChart* chart, const QString& name) {
  // The name is matched as a prefix, so a series whose name goes on after it counts too.
  QList<double> heights;
  for (QAbstractSeries* series : chart->series())
    if (auto* bars = qobject_cast<QAreaSeries*>(series); bars && series->name().startsWith(name)) {
      // The outline is read as four points to a bar, and the second of each four gives the height:
      // indexes 1, 5, 9 and so on.
      const QList<QPointF> outline = bars->upperSeries()->points();
      for (qsizetype i = 1; i < outline.size(); i += 4) heights << outline[i].y();
    }
  return heights;
}

// A file that cannot be opened yields a marker text instead of an empty array, so a failed
// comparison tells a missing file from an empty one.
QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void write_file(const QString& path, const QByteArray& content) {
  QFile file(path);
  // A short write counts as a failure too, since the test would otherwise start from a file it did
  // not mean to have.
  if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
    qFatal("cannot write %s", qPrintable(path));
}

// The CSV of the first runs of plan, computed on one thread.
QByteArray csv_text(const ExperimentPlan& plan, std::int64_t runs) {
  // The sink's callback appends to text by reference, so text is declared first and outlives the
  // sink.
  std::string text;
  CsvSink rows(plan, [&text](std::string_view part) {
    text += part;
    return true;
  });
  // The order matters: wait() blocks until the runs are done, and flush() then hands over what the
  // sink still holds. Reading text before both could miss rows at the end.
  Experiment(plan, rows, 1, runs).wait();
  rows.flush();
  return QByteArray::fromStdString(text);
}

// The 0.0 makes std::accumulate add in double; a plain 0 would cut each partial sum to an int. An
// empty list gives 0, which is right for a setting where no run reached the phrase.
double sum(const QList<double>& values) {
  return std::accumulate(values.begin(), values.end(), 0.0);
}
}  // namespace

// Drives a real TExperimentsForm with mouse clicks and field values. Qt Test calls init() before
// and cleanup() after each of the other private slots, so every test starts with a new window and
// an empty report list. The usual path is to set fields, run to the end, and compare the widgets
// with statistics computed separately from form->results()->plan.
class ExperimentsTest : public QObject {
  Q_OBJECT

 private:
  // Owns the window. The raw pointers below belong to the form's widget tree and are valid only
  // while this form lives, so a new form needs find_controls() again.
  std::unique_ptr<TExperimentsForm> form;
  // The messages of the errors the window handed to its error callback, in the order they came.
  QStringList reports;
  QSpinBox *Mutations{}, *Offspring{}, *MaxGen{}, *Runs{}, *SweepFrom{}, *SweepTo{}, *SweepStep{};
  QLineEdit* Seed{};
  QComboBox* SweepSetting{};
  QPushButton *StartButton{}, *CancelButton{}, *ExportButton{};
  QTableWidget* SummaryTable{};
  QChartView *HistogramView{}, *SweepView{};
  QTabWidget* ChartTabs{};
  QLabel *ProgressLabel{}, *BlindChanceLabel{};
  QProgressBar* ProgressBar{};
  QWidget *SettingsBox{}, *SweepTab{};

  // Runs once per form, from init(), before a test touches a control. The object names here have
  // to match those set by the form.
  void find_controls() {
    Mutations = child<QSpinBox>(*form, "Mutations");
    Offspring = child<QSpinBox>(*form, "Offspring");
    MaxGen = child<QSpinBox>(*form, "MaxGen");
    Runs = child<QSpinBox>(*form, "Runs");
    SweepFrom = child<QSpinBox>(*form, "SweepFrom");
    SweepTo = child<QSpinBox>(*form, "SweepTo");
    SweepStep = child<QSpinBox>(*form, "SweepStep");
    Seed = child<QLineEdit>(*form, "Seed");
    SweepSetting = child<QComboBox>(*form, "SweepSetting");
    StartButton = child<QPushButton>(*form, "StartButton");
    CancelButton = child<QPushButton>(*form, "CancelButton");
    ExportButton = child<QPushButton>(*form, "ExportButton");
    SummaryTable = child<QTableWidget>(*form, "SummaryTable");
    HistogramView = child<QChartView>(*form, "HistogramView");
    SweepView = child<QChartView>(*form, "SweepView");
    ChartTabs = child<QTabWidget>(*form, "ChartTabs");
    ProgressLabel = child<QLabel>(*form, "ProgressLabel");
    BlindChanceLabel = child<QLabel>(*form, "BlindChanceLabel");
    ProgressBar = child<QProgressBar>(*form, "ProgressBar");
    SettingsBox = child<QWidget>(*form, "SettingsBox");
    SweepTab = child<QWidget>(*form, "SweepTab");
  }

  // Clicks Start and keeps the event loop turning until the experiment ends or the time is up. A
  // plan that is refused also leaves is_running() false, so this returns at once for it. A test
  // that needs the run to have happened should check reports as well.
  void run_to_the_end() {
    QTest::mouseClick(StartButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form->is_running(), 30000 * time_factor);
  }

  // Finds the column by its header text, so the tests do not depend on the order of the columns. A
  // header that is not there gives a text naming it, which then shows up in the failed comparison.
  QString cell(int row, const QString& header) const {
    for (int column = 0; column < SummaryTable->columnCount(); ++column)
      if (SummaryTable->horizontalHeaderItem(column)->text() == header)
        return SummaryTable->item(row, column)->text();
    return QStringLiteral("no column %1").arg(header);
  }
  // Reads a cell back in the default locale, after dropping the percent sign: "16.5 %" gives 16.5
  // where the decimal sign is a point. Text that is no number, such as the dash of an empty
  // statistic, gives -1e300, a value no statistic can have.
  double number(int row, const QString& header) const {
    QString text = cell(row, header);
    text.remove(QStringLiteral(" %"));
    bool ok = false;
    const double value = QLocale().toDouble(text, &ok);
    return ok ? value : -1e300;
  }

  // Offspring 20, 60 and 100 at a limit of 90: none, fewer than half and
  // most runs reach the phrase.
  void run_offspring_sweep() {
    // Three settings of 200 runs each, 600 in all. The seed is fixed so that the shares the tests
    // count on come out the same each time. Mutations and its default are left alone, and the
    // tests expect that default to be 5 %.
    Runs->setValue(200);
    MaxGen->setValue(90);
    Seed->setText(QStringLiteral("5"));
    SweepSetting->setCurrentIndex(TExperimentsForm::sweep_offspring);
    SweepFrom->setValue(20);
    SweepTo->setValue(100);
    SweepStep->setValue(40);
    run_to_the_end();
    // Tells a finished sweep from a refused one, which would also leave nothing running.
    QVERIFY(reports.isEmpty());
  }

 private slots:
  void init() {
    reports.clear();
    // The window hands errors over as an exception_ptr, and rethrowing is the way to get at the
    // message. The callback captures the fixture, which outlives the form.
    form = std::make_unique<TExperimentsForm>([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reports << QString::fromUtf8(e.what());
      }
    });
    // Must follow the creation of the form, as the old pointers went with the previous one.
    find_controls();
    form->show();
    // Waits until the window is really on screen, so that the mouse clicks of the tests meet a
    // laid-out window.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  // Destroys the window between tests, so no field value, result or running work passes from one
  // test to the next.
  void cleanup() { form.reset(); }

  void every_cell_of_the_summary_holds_the_statistics_of_the_rows() {
    run_offspring_sweep();
    const std::vector<Expected> expected = expected_of_rows(form->results()->plan);
    // Each setting takes rows_per_setting rows: its runs come first, and the exact law follows in
    // the row below.
    QCOMPARE(SummaryTable->rowCount(), 3 * rows_per_setting);
    for (int setting = 0; setting < 3; ++setting) {
      const Expected& e = expected[static_cast<std::size_t>(setting)];
      const int row = setting * rows_per_setting;
      QCOMPARE(number(row, "% Mutations"), 5.0);
      QCOMPARE(number(row, "Offspring"), 20.0 + 40 * setting);
      QCOMPARE(number(row, "Runs"), static_cast<double>(e.runs));
      // The share in percent, rounded to one decimal: 33 of 200 runs give 1000 * 33 / 200 = 165,
      // divided by 10 is 16.5.
      QCOMPARE(number(row, "Reached"),
               std::round(1000.0 * static_cast<double>(e.reached) / e.runs) / 10);
      QCOMPARE(number(row, "Stopped"), static_cast<double>(e.stopped));
      // Without a reached run there is nothing to average, so the cells show a dash. The continue
      // also keeps mean() and percentile() from being called on an empty list.
      if (e.needed.empty()) {
        for (const char* header : {"Mean", "Median", "10 %", "90 %", "Fewest", "Most"})
          QCOMPARE(cell(row, header), QStringLiteral("–"));
        continue;
      }
      // A value shown with one decimal lies at most 0.05 from the exact one: 46.14 appears as
      // 46.1, which is 0.04 off.
      const auto near = [](double shown, double exact) { return std::abs(shown - exact) <= 0.05; };
      QVERIFY2(near(number(row, "Mean"), e.mean()), qPrintable(cell(row, "Mean")));
      QVERIFY2(near(number(row, "Median"), e.percentile(0.5)), qPrintable(cell(row, "Median")));
      QVERIFY2(near(number(row, "10 %"), e.percentile(0.1)), qPrintable(cell(row, "10 %")));
      QVERIFY2(near(number(row, "90 %"), e.percentile(0.9)), qPrintable(cell(row, "90 %")));
      QCOMPARE(number(row, "Fewest"), static_cast<double>(e.needed.front()));
      QCOMPARE(number(row, "Most"), static_cast<double>(e.needed.back()));
    }
    // Checks the premise of the sweep and not the window: if other settings or another seed moved
    // the shares, the cases for a dash, a ring and a band would no longer all be tested. Doubling
    // avoids a division; of 200 runs, 99 count as fewer than half and 100 as most.
    QVERIFY2(expected[0].reached == 0 && 2 * expected[1].reached < expected[1].runs &&
                 2 * expected[2].reached >= expected[2].runs,
             "the sweep covers none, fewer than half and most reaching the phrase");
  }

  void the_sweep_chart_draws_the_statistics_of_the_rows_and_marks_the_unsure_and_the_limit() {
    run_offspring_sweep();
    // A finished sweep brings its own tab to the front without a click.
    QCOMPARE(ChartTabs->currentWidget(), SweepTab);
    const std::vector<Expected> expected = expected_of_rows(form->results()->plan);
    QChart* chart = SweepView->chart();
    // Offspring 100 alone had most runs reach the phrase: its median and band.
    QCOMPARE(points_of(chart, "Median"), QList<QPointF>{QPointF(100, expected[2].percentile(0.5))});
    QCOMPARE(band_of(chart, true), QList<QPointF>{QPointF(100, expected[2].percentile(0.9))});
    QCOMPARE(band_of(chart, false), QList<QPointF>{QPointF(100, expected[2].percentile(0.1))});
    // Offspring 60: fewer than half, a ring apart; offspring 20: none, no point.
    QCOMPARE(points_of(chart, "Under half reached"),
             QList<QPointF>{QPointF(60, expected[1].percentile(0.5))});
    // Unlike the median, the reached share is drawn for all three settings, so offspring 20 has
    // its point at 0 %.
    QList<QPointF> shares;
    for (int i = 0; i < 3; ++i)
      shares << QPointF(20 + 40 * i, 100.0 * static_cast<double>(expected[i].reached) /
                                         static_cast<double>(expected[i].runs));
    QCOMPARE(points_of(chart, "Reached (%)"), shares);
    // The limit is a level line, so two points at the same height are enough to draw it.
    const QList<QPointF> limit = points_of(chart, "Generation limit");
    QCOMPARE(limit.size(), 2);
    QCOMPARE(limit[0].y(), 90.0);
    QCOMPARE(limit[1].y(), 90.0);
  }

  void a_rows_histogram_has_its_reached_runs_in_bins_and_its_stopped_runs_apart() {
    run_offspring_sweep();
    const std::vector<Expected> expected = expected_of_rows(form->results()->plan);
    for (int setting = 0; setting < 3; ++setting) {
      // Selecting a row is what redraws the histogram, so it has to come before the chart is read.
      // The column does not matter here.
      SummaryTable->setCurrentCell(setting * rows_per_setting, 0);
      const QChart* chart = HistogramView->chart();
      const Expected& e = expected[static_cast<std::size_t>(setting)];
      // The bars add up to the reached runs, so no run is lost between two bins or counted in
      // both.
      QCOMPARE(sum(bar_heights(chart, "Reached the phrase")), static_cast<double>(e.reached));
      QCOMPARE(bar_heights(chart, "Stopped at the limit"),
               QList<double>{static_cast<double>(e.stopped)});
      QVERIFY(chart->title().contains(QString::number(20 + 40 * setting) + " offspring"));
      // value(0) gives a null pointer when the chart has no horizontal axis, and qobject_cast
      // passes it on, so the next line fails cleanly.
      auto* x = qobject_cast<QCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
      QVERIFY(x != nullptr);
      QVERIFY(x->categoriesLabels().contains(QStringLiteral("stopped at 90")));
    }
  }

  void the_blind_chance_sentence_compares_only_what_the_runs_achieved() {
    run_offspring_sweep();
    // Offspring 20, where no run reached the phrase: the sentence must not claim a gain over blind
    // chance.
    SummaryTable->setCurrentCell(0, 0);
    QVERIFY(BlindChanceLabel->text().endsWith(
        QStringLiteral("No run reached the phrase within 90 generations")));
    QVERIFY(!BlindChanceLabel->text().contains(QStringLiteral("times fewer")));
    // Offspring 100, where most runs but not all reached it, so the sentence has to count the
    // stopped runs in as well.
    SummaryTable->setCurrentCell(2 * rows_per_setting, 0);
    const QString text = BlindChanceLabel->text();
    QVERIFY2(text.contains(QStringLiteral("for each run that did")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("10<sup>40</sup>")));

    // A second experiment in the same window, now without a sweep. Seed 5 is still in its field,
    // so whether all 50 runs finish within 1000 generations does not vary from one test run to the
    // next.
    SweepSetting->setCurrentIndex(TExperimentsForm::no_sweep);
    Runs->setValue(50);
    MaxGen->setValue(1000);
    run_to_the_end();
    QVERIFY2(BlindChanceLabel->text().contains(QStringLiteral("every run reached the phrase")),
             qPrintable(BlindChanceLabel->text()));
    // The results now hold a single setting, so the tab of the earlier sweep is closed off.
    QVERIFY(!ChartTabs->isTabEnabled(ChartTabs->indexOf(SweepTab)));
    QCOMPARE(ProgressBar->value(), ProgressBar->maximum());
    QVERIFY(ExportButton->isEnabled());
    QVERIFY(!CancelButton->isEnabled());
  }

  void cancel_stops_a_long_experiment_and_keeps_the_window_usable() {
    // The largest 32-bit int. One generation of that many offspring takes far longer than this
    // test, so the cancel comes before the first run is done.
    Offspring->setValue(2147483647);
    Runs->setValue(50);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    QVERIFY(form->is_running());
    QVERIFY(!StartButton->isEnabled());
    QVERIFY(!SettingsBox->isEnabled());
    QTest::qWait(100);  // the event loop keeps turning meanwhile
    QVERIFY(form->is_running());

    QTest::mouseClick(CancelButton, Qt::LeftButton);
    // Checked at once, without a QTRY wait: when the click returns, the experiment must already
    // have ended.
    QVERIFY(!form->is_running());
    // A cancelled experiment still leaves results behind, marked as such.
    QVERIFY(form->results()->cancelled);
    QVERIFY(ProgressLabel->text().startsWith(QStringLiteral("Cancelled")));
    QVERIFY(StartButton->isEnabled());
    QVERIFY(SettingsBox->isEnabled());
    QVERIFY2(!ExportButton->isEnabled(), "no run was done");
  }

  void closing_the_window_cancels_its_experiment() {
    // As in the cancel test, the experiment would not end in time by itself, so is_running() can
    // turn false here only because close() stopped it.
    Offspring->setValue(2147483647);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    form->close();
    QVERIFY(!form->is_running());
  }

  // The rows are not kept: the export computes them again from the seed.
  // Offspring 100, then runs that never end by themselves: a cancel keeps
  // the first setting's 20 runs, and those are the rows.
  void export_writes_the_rows_of_the_runs_kept_as_csv() {
    Runs->setValue(20);
    MaxGen->setValue(30);
    Seed->setText(QStringLiteral("77"));
    SweepSetting->setCurrentIndex(TExperimentsForm::sweep_offspring);
    SweepFrom->setValue(100);
    SweepTo->setValue(2147483647);
    // The step is 2147483647 - 100, so the sweep has exactly two settings: 100 and the largest
    // int.
    SweepStep->setValue(2147483547);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    // With two settings of 20 runs, half the bar means that the first setting is done. A cancel
    // before that point would keep fewer than 20 runs.
    QTRY_VERIFY_WITH_TIMEOUT(ProgressBar->value() >= ProgressBar->maximum() / 2,
                             30000 * time_factor);
    QTest::mouseClick(CancelButton, Qt::LeftButton);
    QCOMPARE(form->results()->runs_kept, 20);
    const QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    // The export goes on after this call returns, so the file can be read only once is_exporting()
    // is false.
    form->export_csv(csv);
    QTRY_VERIFY_WITH_TIMEOUT(!form->is_exporting(), 30000 * time_factor);
    QVERIFY(reports.isEmpty());
    // The plan still describes both settings, so the expected text must be limited to the 20 runs
    // kept. Without the limit csv_text() would set out on the endless ones.
    QCOMPARE(read_all(csv), csv_text(form->results()->plan, 20));
    QCOMPARE(ProgressLabel->text(),
             QStringLiteral("20 rows exported to %1").arg(QDir::toNativeSeparators(csv)));
    QVERIFY(ExportButton->isEnabled());
    QVERIFY(StartButton->isEnabled());
  }

  void a_cancelled_export_keeps_the_old_file_and_leaves_nothing_else() {
    // Two runs of twenty million offspring each: an export that takes a
    // while, of an experiment that takes no longer.
    Runs->setValue(2);
    // Up to 10 generations of 2 million offspring make the twenty million per run.
    Offspring->setValue(2'000'000);
    MaxGen->setValue(10);
    run_to_the_end();
    const QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    // Deliberately unlike anything this experiment would export, so that even a partly replaced
    // file would show.
    const QByteArray old_rows = "run,generations\n1,50\n";
    write_file(csv, old_rows);
    form->export_csv(csv);
    // The export has to be still under way here, or the cancel below would test nothing. While it
    // runs, Cancel is the one button of the three that can be used.
    QVERIFY(form->is_exporting());
    QVERIFY(!StartButton->isEnabled());
    QVERIFY(CancelButton->isEnabled());
    QVERIFY(!ExportButton->isEnabled());
    QCoreApplication::processEvents();  // the window stays live meanwhile
    QVERIFY(form->is_exporting());
    QTest::mouseClick(CancelButton, Qt::LeftButton);
    QVERIFY(!form->is_exporting());
    QCOMPARE(read_all(csv), old_rows);
    // Hidden entries are listed too, so that a temporary file left next to the target would be
    // found.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("rows.csv")});
    QCOMPARE(
        ProgressLabel->text(),
        QStringLiteral("Export cancelled: %1 is unchanged").arg(QDir::toNativeSeparators(csv)));
    QVERIFY(reports.isEmpty());
    QVERIFY(StartButton->isEnabled());
  }

  void save_writes_the_chart_shown_and_names_the_file_it_cannot_make() {
    Runs->setValue(20);
    run_to_the_end();
    const QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    form->save_chart(png);
    // The picture is saved at twice the pixel density of the screen: a viewport 600 wide at a
    // ratio of 1 gives a picture 1200 pixels wide.
    const qreal density = 2 * form->devicePixelRatioF();
    // An image that cannot be loaded has width 0, so a missing or broken file fails the next
    // comparison.
    const QImage picture(png);
    QCOMPARE(picture.width(), qRound(HistogramView->viewport()->width() * density));
    QVERIFY(picture.height() > HistogramView->viewport()->height() * density);  // the title
    QCOMPARE(picture.pixelColor(0, picture.height() - 1), QColor(Qt::white));  // no card corner
    const QString nowhere = dir.filePath(QStringLiteral("no/such/chart.png"));
    // A plain try block, because the message itself is checked as well as the type of the
    // exception.
    try {
      form->save_chart(nowhere);
      QFAIL("saved into a folder that is not there");
    } catch (const SaveError& error) {
      const QString message = QString::fromUtf8(error.what());
      QVERIFY2(
          message.startsWith(
              QStringLiteral("Could not save \"%1\": ").arg(QDir::toNativeSeparators(nowhere))),
          qPrintable(message));
      QVERIFY2(message.endsWith(QStringLiteral("No file was made.")), qPrintable(message));
    }
    // The export fails in the call itself and not later in the background, so the caller gets the
    // exception and no export is left running.
    QVERIFY_THROWS_EXCEPTION(SaveError, form->export_csv(nowhere));
    QVERIFY(!form->is_exporting());
  }

  void the_same_seed_repeats_the_experiment_and_new_draws_another() {
    Runs->setValue(30);
    Seed->setText(QStringLiteral("123"));
    run_to_the_end();
    // A copy, because the next run replaces the window's results.
    const std::vector<RunTally> first = form->results()->tallies;
    run_to_the_end();
    QVERIFY(form->results()->tallies == first);
    // A seed typed by the user stays as it is; only an empty field is filled in, which leaves the
    // drawn seed on show for repeating the experiment.
    QCOMPARE(Seed->text(), QStringLiteral("123"));
    Seed->clear();
    run_to_the_end();
    QVERIFY2(!Seed->text().isEmpty(), "an empty seed field gets a new seed");
  }

  void a_plan_the_rules_refuse_is_reported_and_starts_nothing() {
    // Each refusal below breaks one rule and keeps the others, so the message shows which rule was
    // applied.
    SweepSetting->setCurrentIndex(TExperimentsForm::sweep_mutations);
    SweepFrom->setValue(9);
    SweepTo->setValue(3);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    QCOMPARE(reports, QStringList{QStringLiteral("Sweep: From 9 lies above To 3")});
    QVERIFY(!form->is_running());

    // The window's rules are those of the command line, worded for its fields.
    SweepSetting->setCurrentIndex(TExperimentsForm::sweep_offspring);
    // From 1 to 20000 in steps of 1 makes 20000 settings, twice the 10000 allowed.
    SweepFrom->setValue(1);
    SweepTo->setValue(20000);
    SweepStep->setValue(1);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    // 2000 settings pass the first rule, but 2000 * 100000 = 200000000 runs are twice the total
    // allowed.
    SweepTo->setValue(2000);
    Runs->setValue(100000);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    // Without the sweep, 100000 runs are within the limit, which leaves the seed as the only thing
    // to refuse: it is 2 to the power of 64, one more than an unsigned 64-bit number can hold.
    SweepSetting->setCurrentIndex(TExperimentsForm::no_sweep);
    Seed->setText(QStringLiteral("18446744073709551616"));
    QTest::mouseClick(StartButton, Qt::LeftButton);
    // The first message was compared above, so mid(1) leaves the three that came after it.
    QCOMPARE(reports.mid(1),
             (QStringList{
                 "Sweep: 20000 settings are more than the 10000 an experiment allows",
                 "Runs: 100000 runs at each of 2000 settings are more than the 100000000 runs an "
                 "experiment allows",
                 "Seed: \"18446744073709551616\" is not a whole number from 0 to "
                 "18446744073709551615"}));
    QVERIFY(!form->is_running());
  }

  // Under each setting's row, its exact law for as many runs, once the law
  // computed beside the runs has come.
  void the_exact_rows_give_each_settings_law_under_its_runs() {
    run_offspring_sweep();
    // The law is computed beside the runs and may arrive after them, so its rows cannot be read as
    // soon as the runs end.
    QTRY_VERIFY_WITH_TIMEOUT(form->law().has_value(), 10000 * time_factor);
    const auto one_decimal = [](double value) { return std::round(value * 10) / 10; };
    for (int setting = 0; setting < 3; ++setting) {
      // The row just below the setting's runs.
      const int row = setting * rows_per_setting + 1;
      const LawSummary law = summarise_law(
          {.mutation_percent = 5, .offspring_count = 20 + 40 * setting, .max_generations = 90});
      QCOMPARE(number(row, "Offspring"), 20.0 + 40 * setting);
      QCOMPARE(cell(row, "Runs"), QStringLiteral("Exact"));
      // A share under 0.0005 is less than 0.05 % and would round to 0.0 %, as if the phrase could
      // not be reached. The cell says "< 0.1 %" instead; 0.0006, or 0.06 %, is shown as 0.1 %.
      if (law.reached_share < 0.0005)
        QCOMPARE(cell(row, "Reached"), QStringLiteral("< 0.1 %"));
      else
        QCOMPARE(number(row, "Reached"), one_decimal(law.reached_share * 100));
      // The share times the 200 runs of the setting: the number of runs expected to stop. A share
      // of 0.25 would show as 50.
      QCOMPARE(number(row, "Stopped"), one_decimal(law.stopped_share * 200));
      QCOMPARE(number(row, "Mean"), one_decimal(law.mean));
      QCOMPARE(number(row, "Median"), law.median);
      QCOMPARE(number(row, "10 %"), law.percentile_10);
      QCOMPARE(number(row, "90 %"), law.percentile_90);
      // Fewest and most belong to runs that took place, and a law has none.
      QCOMPARE(cell(row, "Fewest"), QStringLiteral("–"));
      QCOMPARE(cell(row, "Most"), QStringLiteral("–"));
      // Selecting the exact row shows the histogram of the same setting as the row above it.
      SummaryTable->setCurrentCell(row, 0);
      QVERIFY(HistogramView->chart()->title().contains(QString::number(20 + 40 * setting) +
                                                       " offspring"));
    }
  }

  // Steps at the runs the law expects in each bin, a level at those it
  // expects to stop.
  void the_histogram_draws_the_runs_the_exact_law_expects() {
    Runs->setValue(300);
    MaxGen->setValue(90);
    Seed->setText(QStringLiteral("8"));
    run_to_the_end();
    // Without a sweep there is one setting, so tallies[0] holds all the runs. The bins are rebuilt
    // from it to learn where the drawn steps should begin and end.
    const Histogram histogram = make_histogram(form->results()->tallies[0], 90);
    const ExactLaw law({.mutation_percent = 5, .offspring_count = 100, .max_generations = 90});
    const QList<QPointF> points = points_of(HistogramView->chart(), "Exact law");
    // Two points for the level step over each bin, and two more for the level of the stopped runs:
    // 9 bins would give 20 points.
    QCOMPARE(points.size(), 2 * static_cast<qsizetype>(histogram.counts.size()) + 2);
    for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
      // A bin ends one generation before the next begins. The ends are held to 1 and 90, the
      // generations a run can take: a bin from 0 to 9 counts from 1, and one from 90 to 99 counts
      // 90 alone. The chance times 300 runs is the height of the step.
      const double expected =
          300 * law.reached_within(std::max<std::int64_t>(histogram.bin_start(bin), 1),
                                   std::min<std::int64_t>(histogram.bin_start(bin + 1) - 1, 90));
      const QPointF left = points[static_cast<qsizetype>(2 * bin)];
      const QPointF right = points[static_cast<qsizetype>(2 * bin + 1)];
      QCOMPARE(left, QPointF(static_cast<double>(histogram.bin_start(bin)), expected));
      QCOMPARE(right, QPointF(static_cast<double>(histogram.bin_start(bin + 1)), expected));
    }
    // The last level stands for the runs stopped at the limit and lies to the right of 90, clear
    // of the bins.
    QCOMPARE(points.back().y(), 300 * law.stopped_share());
    QVERIFY(points.back().x() > 90);
  }

  // The exact curve covers every offspring count from 20 to 100, not only
  // the three swept; its median only where most runs reach the phrase.
  void the_sweep_chart_draws_the_exact_law_at_every_value_between_the_ends() {
    run_offspring_sweep();
    QTRY_VERIFY_WITH_TIMEOUT(form->law().has_value(), 10000 * time_factor);
    // Against the share axis the share, every point; against the
    // generations the median, where most runs reach the phrase.
    QList<QPointF> shares, medians;
    // Two series share the name "Exact law", so points_of() would run them together. The title of
    // the attached axis tells the share curve from the median curve.
    for (QAbstractSeries* series : SweepView->chart()->series()) {
      if (series->name() != "Exact law") continue;
      auto* line = qobject_cast<QLineSeries*>(series);
      QVERIFY(line != nullptr);
      bool on_share_axis = false;
      for (const QAbstractAxis* axis : series->attachedAxes())
        on_share_axis |= axis->titleText() == "Reached the phrase (%)";
      (on_share_axis ? shares : medians) << line->points();
    }
    // From 20 to 100 with both ends included: 100 - 20 + 1 = 81 points, so offspring - 20 is the
    // index below.
    QCOMPARE(shares.size(), 81);
    QList<QPointF> expected_medians;
    for (int offspring = 20; offspring <= 100; ++offspring) {
      const LawSummary law = summarise_law(
          {.mutation_percent = 5, .offspring_count = offspring, .max_generations = 90});
      QCOMPARE(shares[offspring - 20], QPointF(offspring, law.reached_share * 100));
      if (law.reached_share >= 0.5) expected_medians << QPointF(offspring, law.median);
    }
    // Makes sure that the range has values on both sides of one half; otherwise the rule for
    // leaving out medians would go untested.
    QVERIFY(!expected_medians.isEmpty() && expected_medians.size() < 81);
    QCOMPARE(medians, expected_medians);
  }

  // The Map holds every percentage by the offspring counts, computed in the
  // background; its mark and its sentence follow the settings fields.
  void the_map_shows_the_expected_generations_and_follows_the_settings() {
    auto* map_view = child<LawMapView>(*form, "MapView");
    auto* caption = child<QLabel>(*form, "MapLabel");
    // No experiment is started: the map is computed for the window itself, so waiting is enough.
    QTRY_VERIFY_WITH_TIMEOUT(map_view->has_map(), 10000 * time_factor);
    const LawMap& map = map_view->map();
    QCOMPARE(map.percents.size(), std::size_t{100});
    QCOMPARE(map.offspring, map_offspring_counts());
    const auto column = static_cast<std::size_t>(
        std::find(map.offspring.begin(), map.offspring.end(), 100) - map.offspring.begin());
    // Rows are indexed from 0 and percentages start at 1, so index 4 is the 5 % row, compared with
    // a chain worked out directly.
    QCOMPARE(map.expected_at(4, column), expected_generations(ScoreChain(5, 100)));
    QCOMPARE(map.fastest[column].lowest_percent, 4);
    QVERIFY2(caption->text().contains(QStringLiteral("78.2 generations")) &&
                 caption->text().contains(QStringLiteral("fastest rate is 4 %, with 77.7")),
             qPrintable(caption->text()));

    // Changing the fields is enough to move the mark and reword the caption; no click comes in
    // between.
    Offspring->setValue(1000);
    Mutations->setValue(60);
    QCOMPARE(map_view->current().offspring_count, 1000);
    QCOMPARE(map_view->current().mutation_percent, 60);
    QVERIFY2(caption->text().contains(QStringLiteral("fastest rate is 6 %")),
             qPrintable(caption->text()));
    QVERIFY2(caption->text().contains(QStringLiteral("10<sup>")), "60 % needs a power of ten");

    auto* save = child<QPushButton>(*form, "SaveChartButton");
    // Whether Save can be used depends on the tab in front: the charts need the results of a run,
    // the map does not.
    QVERIFY2(!save->isEnabled(), "no runs to chart yet");
    ChartTabs->setCurrentIndex(ChartTabs->indexOf(child<QWidget>(*form, "MapTab")));
    QVERIFY2(save->isEnabled(), "the map needs no runs");
    const QTemporaryDir dir;
    const QString png = dir.filePath(QStringLiteral("map.png"));
    form->save_chart(png);
    const QImage picture(png);
    const qreal density = 2 * form->devicePixelRatioF();
    QCOMPARE(picture.width(), qRound(map_view->width() * density));
    QVERIFY(picture.height() > map_view->height() * density);  // the title above it
  }

  void prefilled_settings_wait_while_an_experiment_runs() {
    // With nothing running, the values go straight into the fields.
    form->prefill_settings({.mutation_percent = 7, .offspring_count = 30, .max_generations = 40});
    QCOMPARE(Mutations->value(), 7);
    QCOMPARE(Offspring->value(), 30);
    QCOMPARE(MaxGen->value(), 40);
    Offspring->setValue(2147483647);
    QTest::mouseClick(StartButton, Qt::LeftButton);
    // The experiment is under way, so the fields have to keep the settings it was started with.
    form->prefill_settings({});
    QCOMPARE(Mutations->value(), 7);
    // Ends the experiment, which would otherwise still be busy when cleanup() destroys the window.
    form->CancelButtonClick();
  }
};

// Supplies main() with an application object and runs the private slots. Because the class with
// Q_OBJECT is defined in a .cpp file, its moc output has to be included after it.
QTEST_MAIN(ExperimentsTest)
#include "tst_experiments.moc"
