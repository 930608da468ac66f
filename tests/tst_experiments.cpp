// The Experiments window through its widgets: a small experiment fills the
// summary and the charts, Cancel stops a long one, Export writes the rows.

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtTest>
#include <sstream>
#include <stdexcept>

#include "experiment/csv.h"
#include "experiment_window/ExperimentsUnit.h"

namespace {
QString cell(const QTableWidget* table, int row, const QString& header) {
  for (int column = 0; column < table->columnCount(); ++column)
    if (table->horizontalHeaderItem(column)->text() == header)
      return table->item(row, column)->text();
  return QStringLiteral("no column %1").arg(header);
}

// The bars' heights summed over the outline, which visits each bar's top twice.
double bar_total(const QChart* chart) {
  const auto* bars = qobject_cast<const QAreaSeries*>(chart->series().value(0));
  if (bars == nullptr) return -1;
  double total = 0;
  const QList<QPointF> points = bars->upperSeries()->points();
  for (qsizetype i = 1; i < points.size(); i += 4) total += points[i].y();
  return total;
}
}  // namespace

class ExperimentsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TExperimentsForm> form;
  QStringList reports;
  const Ui::TExperimentsForm& ui() const { return form->controls(); }

  void run_to_the_end() {
    QTest::mouseClick(ui().StartButton, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!form->is_running(), 30000);
  }

 private slots:
  void init() {
    reports.clear();
    form = std::make_unique<TExperimentsForm>([this](std::exception_ptr error) {
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        reports << QString::fromUtf8(e.what());
      }
    });
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void a_small_experiment_fills_the_summary_the_histogram_and_the_comparison() {
    form->prefill_settings({.mutation_percent = 5, .offspring_count = 100, .max_generations = 100});
    ui().Runs->setValue(300);
    ui().Seed->setText(QStringLiteral("11"));
    run_to_the_end();

    QVERIFY(reports.isEmpty());
    const QTableWidget* table = ui().SummaryTable;
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(cell(table, 0, QStringLiteral("Runs")), QStringLiteral("300"));
    QCOMPARE(cell(table, 0, QStringLiteral("Offspring")), QStringLiteral("100"));
    const Summary summary = summarise(form->results()->outcomes);
    QCOMPARE(cell(table, 0, QStringLiteral("Min")), QString::number(summary.minimum));
    QCOMPARE(cell(table, 0, QStringLiteral("Max")), QString::number(summary.maximum));
    QCOMPARE(bar_total(ui().HistogramView->chart()), 300.0);
    QVERIFY(ui().BlindChanceLabel->text().contains(QStringLiteral("10<sup>40</sup>")));
    QCOMPARE(ui().ProgressBar->value(), ui().ProgressBar->maximum());
    QVERIFY(ui().ExportButton->isEnabled());
    QVERIFY(ui().StartButton->isEnabled());
    QVERIFY(!ui().CancelButton->isEnabled());
    QVERIFY(!ui().ChartTabs->isTabEnabled(ui().ChartTabs->indexOf(ui().SweepTab)));
  }

  void a_sweep_adds_a_row_per_setting_and_the_median_line() {
    ui().Runs->setValue(40);
    ui().MaxGen->setValue(60);
    ui().SweepSetting->setCurrentIndex(TExperimentsForm::sweep_offspring);
    QVERIFY(!ui().Offspring->isEnabled());
    ui().SweepFrom->setValue(20);
    ui().SweepTo->setValue(100);
    ui().SweepStep->setValue(40);
    run_to_the_end();

    QCOMPARE(ui().SummaryTable->rowCount(), 3);
    QCOMPARE(cell(ui().SummaryTable, 2, QStringLiteral("Offspring")), QStringLiteral("100"));
    QCOMPARE(ui().ChartTabs->currentWidget(), ui().SweepTab);
    const QList<QAbstractSeries*> series = ui().SweepView->chart()->series();
    QCOMPARE(series.size(), 2);
    const auto* median = qobject_cast<QLineSeries*>(series[1]);
    QVERIFY(median != nullptr);
    QCOMPARE(median->count(), 3);
    QCOMPARE(median->at(0).x(), 20.0);

    // Picking a row shows that setting's histogram.
    ui().SummaryTable->setCurrentCell(1, 0);
    QCOMPARE(bar_total(ui().HistogramView->chart()), 40.0);
    QVERIFY(ui().HistogramView->chart()->title().contains(QStringLiteral("60 offspring")));
  }

  void cancel_stops_a_long_experiment_and_keeps_the_window_usable() {
    ui().Offspring->setValue(2147483647);
    ui().Runs->setValue(50);
    QTest::mouseClick(ui().StartButton, Qt::LeftButton);
    QVERIFY(form->is_running());
    QVERIFY(!ui().StartButton->isEnabled());
    QVERIFY(!ui().SettingsBox->isEnabled());
    QTest::qWait(100);  // the event loop keeps turning meanwhile
    QVERIFY(form->is_running());

    QTest::mouseClick(ui().CancelButton, Qt::LeftButton);
    QVERIFY(!form->is_running());
    QVERIFY(form->results()->cancelled);
    QVERIFY(ui().ProgressLabel->text().startsWith(QStringLiteral("Cancelled")));
    QVERIFY(ui().StartButton->isEnabled());
    QVERIFY(ui().SettingsBox->isEnabled());
    QVERIFY2(!ui().ExportButton->isEnabled(), "no run was done");
  }

  void closing_the_window_cancels_its_experiment() {
    ui().Offspring->setValue(2147483647);
    QTest::mouseClick(ui().StartButton, Qt::LeftButton);
    form->close();
    QVERIFY(!form->is_running());
  }

  void export_writes_the_rows_as_csv_and_save_writes_a_picture() {
    ui().Runs->setValue(20);
    ui().MaxGen->setValue(30);
    run_to_the_end();
    const QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("rows.csv"));
    form->export_csv(csv);
    QFile file(csv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    std::ostringstream expected;
    write_csv(expected, *form->results());
    QCOMPARE(file.readAll().toStdString(), expected.str());
    QCOMPARE(QString::fromStdString(expected.str()).count(u'\n'), 21);

    const QString png = dir.filePath(QStringLiteral("chart.png"));
    form->save_chart(png);
    QVERIFY(!QImage(png).isNull());
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             form->export_csv(dir.filePath(QStringLiteral("no/such/rows.csv"))));
  }

  void the_same_seed_repeats_the_experiment_and_new_draws_another() {
    ui().Runs->setValue(30);
    ui().Seed->setText(QStringLiteral("123"));
    run_to_the_end();
    const std::vector<RunResult> first = form->results()->outcomes;
    run_to_the_end();
    QVERIFY(form->results()->outcomes == first);
    QCOMPARE(ui().Seed->text(), QStringLiteral("123"));
    ui().Seed->clear();
    run_to_the_end();
    QVERIFY2(!ui().Seed->text().isEmpty(), "an empty seed field gets a new seed");
  }

  void a_backwards_sweep_is_reported_and_starts_nothing() {
    ui().SweepSetting->setCurrentIndex(TExperimentsForm::sweep_mutations);
    ui().SweepFrom->setValue(9);
    ui().SweepTo->setValue(3);
    QTest::mouseClick(ui().StartButton, Qt::LeftButton);
    QCOMPARE(reports, QStringList{QStringLiteral("The sweep's From must not lie above its To")});
    QVERIFY(!form->is_running());
  }

  void prefilled_settings_wait_while_an_experiment_runs() {
    form->prefill_settings({.mutation_percent = 7, .offspring_count = 30, .max_generations = 40});
    QCOMPARE(ui().Mutations->value(), 7);
    QCOMPARE(ui().Offspring->value(), 30);
    QCOMPARE(ui().MaxGen->value(), 40);
    ui().Offspring->setValue(2147483647);
    QTest::mouseClick(ui().StartButton, Qt::LeftButton);
    form->prefill_settings({});
    QCOMPARE(ui().Mutations->value(), 7);
    form->CancelButtonClick();
  }
};

QTEST_MAIN(ExperimentsTest)
#include "tst_experiments.moc"
