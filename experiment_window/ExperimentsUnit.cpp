/*
 * Drives a window that runs an experiment in the background, shows its tallies as a table and
 * charts, and exports its rows. Start builds a plan, a tally and an Experiment; a timer polls it
 * until finish_experiment turns the tally into results_, which the table, the charts and the
 * export read. The exact law and the map are computed on a thread pool and come back through
 * watchers, so the law may arrive before or after the runs end. Runs and an export share one timer
 * and one progress bar, and neither starts while the other goes on.
 */
#include "experiment_window/ExperimentsUnit.h"

#include <QPainter>

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QtCharts/QChart>
#include <stdexcept>

#include "experiment_window/charts.h"
#include "experiment_window/csv_export.h"
#include "experiment_window/map_view.h"
#include "experiment_window/pool_work.h"
#include "experiment_window/result_texts.h"
#include "experiment_window/rule_texts.h"
#include "experiment_window/summary_table.h"
#include "experiment_window/window_placement.h"
#include "ui/chart_picture.h"
#include "ui/save_dialog.h"
#include "ui/save_file.h"
#include "ui_ExperimentsForm.h"

namespace {
constexpr int poll_interval_ms = 30;
constexpr int progress_steps = 1000;  // the progress bar's maximum

// What a sweep runs through by default, and the range its fields allow.
struct SweepDefaults {
  ValueRange range;
  SweepRange values;
};
SweepDefaults sweep_defaults(TExperimentsForm::SweepChoice choice) {
  if (choice == TExperimentsForm::sweep_offspring)
    return {count_range, {.from = 10, .to = 200, .step = 10}};
  return {mutation_percent_range, {.from = 1, .to = 20, .step = 1}};
}

void replace_chart(QChartView* view, QChart* chart) {
  // QChartView gives up ownership of its old chart when a new one is set, so the old one is
  // deleted here, once the view no longer uses it.
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}
}  // namespace

TExperimentsForm::TExperimentsForm(ErrorReport report_error, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ui_(std::make_unique<Ui::TExperimentsForm>()),
      report_error_(std::move(report_error)) {
  ui_->setupUi(this);
  // 20 digits are enough for the largest 64-bit seed, 18446744073709551615, but also let larger
  // numbers through, which are left to read_seed. An empty field is allowed and filled at the
  // start.
  ui_->Seed->setValidator(new QRegularExpressionValidator(
      QRegularExpression(QStringLiteral("[0-9]{0,20}")), ui_->Seed));
  ui_->Seed->setText(QString::number(clock_seed()));
  ui_->HistogramView->setRenderHint(QPainter::Antialiasing);
  ui_->SweepView->setRenderHint(QPainter::Antialiasing);
  // Called directly because no handler is connected yet; it gives the sweep fields their ranges
  // and values.
  SweepSettingChange();
  // Stays closed until a sweep has results to draw.
  ui_->ChartTabs->setTabEnabled(ui_->ChartTabs->indexOf(ui_->SweepTab), false);
  poll_timer_.setInterval(poll_interval_ms);
  set_keys();
  connect_handlers();
  start_map();
}

// Esc and Ctrl+W close the window, as they close the desktop's other
// windows; closing cancels a running experiment and keeps the runs done.
void TExperimentsForm::set_keys() {
  for (const QKeySequence& key :
       {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    auto* shortcut = new QShortcut(key, this);
    // Goes through close, so the keys cancel work in closeEvent just as the window's own close
    // button does.
    connect(shortcut, &QShortcut::activated, this, &QWidget::close);
  }
}

// The map's task reads cancel_map_ inside this object, so it has to end before the members are
// destroyed.
TExperimentsForm::~TExperimentsForm() {
  // Both flags are set before the first wait, so the two computations wind down at the same time.
  // There is no law flag until a first Start.
  cancel_map_ = true;
  if (cancel_law_) *cancel_law_ = true;
  wait_for_pool_work(map_watcher_);
  wait_for_pool_work(law_watcher_);
}

void TExperimentsForm::start_map() {
  // Connected before setFuture, since a computation that ends quickly could otherwise finish
  // unnoticed.
  connect(&map_watcher_, &QFutureWatcher<LawMap>::finished, this, [this] {
    ui_->MapView->set_map(map_watcher_.result());
    // The map can be saved as a picture once it is there, even without runs.
    update_controls();
  });
  connect(ui_->ChartTabs, &QTabWidget::currentChanged, this, [this] { update_controls(); });
  connect(&law_watcher_, &QFutureWatcher<ExperimentLaw>::finished, this, [this] { show_law(); });
  // The percentages and offspring counts are made inside the task, which takes from the window
  // only the address of cancel_map_.
  map_watcher_.setFuture(run_on_pool([this] {
    std::vector<std::int32_t> percents;
    for (std::int32_t percent = 1; percent <= 100; ++percent) percents.push_back(percent);
    return compute_law_map(percents, map_offspring_counts(), all_cores(), &cancel_map_);
  }));
  show_current_setting_on_map();
}

void TExperimentsForm::start_law(const ExperimentPlan& plan) {
  // Each computation has a flag of its own: clearing a shared one would let the cancelled
  // computation go on.
  if (cancel_law_) *cancel_law_ = true;
  cancel_law_ = std::make_shared<std::atomic<bool>>(false);
  // The old law belongs to another plan and must not be drawn with the new runs.
  law_.reset();
  std::optional<SweptSetting> swept;
  if (swept_ == sweep_mutations) swept = SweptSetting::mutation_percent;
  if (swept_ == sweep_offspring) swept = SweptSetting::offspring_count;
  // The task holds its own copy of the plan and a share of the flag and does not touch the window,
  // so an earlier one may still be ending while the next begins.
  law_watcher_.setFuture(run_on_pool([plan, swept, cancel = cancel_law_] {
    return compute_experiment_law(plan, swept, all_cores(), cancel.get());
  }));
}

// The law came: shown at once when the runs have been, else with them.
void TExperimentsForm::show_law() {
  // A cancelled computation may have stopped halfway, so its result is not taken.
  if (cancel_law_ && *cancel_law_) return;
  law_ = law_watcher_.result();
  // While runs go on, results_ may still be those of the experiment before; show_results picks up
  // law_ when the new ones are in.
  if (is_running() || !results_) return;
  // Keeps the row the user has chosen. The histogram is not redrawn, since show_setting computes
  // the law of its setting itself.
  fill_table(ui_->SummaryTable->currentRow());
  if (swept_ != no_sweep && !summaries_.empty()) show_sweep();
}

void TExperimentsForm::show_current_setting_on_map() {
  const RunSettings current{.mutation_percent = ui_->Mutations->value(),
                            .offspring_count = ui_->Offspring->value(),
                            .max_generations = ui_->MaxGen->value()};
  ui_->MapView->set_current(current);
  ui_->MapLabel->setText(map_caption_html(current));
}

template <class Handler>
void TExperimentsForm::on_click(QAbstractButton* button, Handler handler) {
  // Qt does not support exceptions that leave a slot, so whatever a handler throws is caught here
  // and reported.
  connect(button, &QAbstractButton::clicked, this, [this, handler] {
    try {
      (this->*handler)();
    } catch (...) {
      report_error_(std::current_exception());
    }
  });
}

void TExperimentsForm::connect_handlers() {
  on_click(ui_->StartButton, &TExperimentsForm::StartButtonClick);
  on_click(ui_->CancelButton, &TExperimentsForm::CancelButtonClick);
  on_click(ui_->NewSeedButton, &TExperimentsForm::NewSeedButtonClick);
  on_click(ui_->ExportButton, &TExperimentsForm::ExportButtonClick);
  on_click(ui_->SaveChartButton, &TExperimentsForm::SaveChartButtonClick);
  connect(ui_->SweepSetting, &QComboBox::currentIndexChanged, this,
          [this] { SweepSettingChange(); });
  // A setting fills rows_per_setting rows, so the division finds its summary: with 2 rows each,
  // rows 4 and 5 both give 2. No current cell is row -1, tested first because -1 / 2 would round
  // to 0, the first summary.
  connect(ui_->SummaryTable, &QTableWidget::currentCellChanged, this,
          [this](int row) { show_setting(row < 0 ? -1 : row / rows_per_setting); });
  connect(&poll_timer_, &QTimer::timeout, this, &TExperimentsForm::poll_experiment);
  // Connected only for the two settings that place a point on the map, though the caption is also
  // given the generation limit.
  for (QSpinBox* field : {ui_->Mutations, ui_->Offspring})
    connect(field, &QSpinBox::valueChanged, this, [this] { show_current_setting_on_map(); });
}

void TExperimentsForm::place_beside(const QWidget& main_window) {
  // This window may not have a frame yet, so the widths of the main window's frame are used, each
  // the distance between its outer and inner rectangle.
  const QRect main_frame = main_window.frameGeometry();
  const QRect main_content = main_window.geometry();
  // The window manager frames both windows alike.
  const WindowSizes sizes{.preferred = size(),
                          .least = minimumSizeHint(),
                          .frame = QMargins(main_content.left() - main_frame.left(),
                                            main_content.top() - main_frame.top(),
                                            main_frame.right() - main_content.right(),
                                            main_frame.bottom() - main_content.bottom())};
  // The leading :: is needed, as the member function of the same name hides the free one.
  setGeometry(::place_beside(main_frame, sizes, main_window.screen()->availableGeometry()));
}

void TExperimentsForm::prefill_settings(const RunSettings& settings) {
  // The fields keep showing the settings of the runs that are going on.
  if (is_running()) return;
  ui_->Mutations->setValue(settings.mutation_percent);
  ui_->Offspring->setValue(settings.offspring_count);
  ui_->MaxGen->setValue(settings.max_generations);
}

void TExperimentsForm::SweepSettingChange() {
  // The entries of the combo box have to stand in the order of SweepChoice, as the index is cast
  // to it.
  const auto choice = static_cast<SweepChoice>(ui_->SweepSetting->currentIndex());
  const SweepDefaults defaults = sweep_defaults(choice);
  // The ranges are set before the values because a spin box clamps: 200 offspring set while the
  // limit is still 100 percent would become 100.
  for (QSpinBox* field : {ui_->SweepFrom, ui_->SweepTo, ui_->SweepStep}) {
    field->setRange(
        static_cast<int>(defaults.range.lowest),
        static_cast<int>(field == ui_->SweepStep ? count_range.highest : defaults.range.highest));
    field->setEnabled(choice != no_sweep);
  }
  ui_->SweepFrom->setValue(defaults.values.from);
  ui_->SweepTo->setValue(defaults.values.to);
  ui_->SweepStep->setValue(defaults.values.step);
  // The swept setting's own field has no say in a sweep.
  ui_->Mutations->setEnabled(choice != sweep_mutations);
  ui_->Offspring->setEnabled(choice != sweep_offspring);
}

void TExperimentsForm::NewSeedButtonClick() {
  ui_->Seed->setText(QString::number(clock_seed()));
}

std::uint64_t TExperimentsForm::seed_from_field() {
  // The fresh seed is written to the field, so the user can see and repeat what was used.
  if (ui_->Seed->text().isEmpty()) NewSeedButtonClick();
  return read_seed(ui_->Seed->text().toStdString());
}

ExperimentPlan TExperimentsForm::plan_from_fields() {
  const auto choice = static_cast<SweepChoice>(ui_->SweepSetting->currentIndex());
  const SweepRange sweep{.from = ui_->SweepFrom->value(),
                         .to = ui_->SweepTo->value(),
                         .step = ui_->SweepStep->value()};
  PlanRequest request;
  // The base takes the swept setting's field too, although that field is disabled; the sweep is
  // passed beside it.
  request.base = {.mutation_percent = ui_->Mutations->value(),
                  .offspring_count = ui_->Offspring->value(),
                  .max_generations = ui_->MaxGen->value()};
  request.runs_per_setting = ui_->Runs->value();
  if (choice == sweep_mutations) request.mutation_sweep = sweep;
  if (choice == sweep_offspring) request.offspring_sweep = sweep;
  // A broken rule leaves as an exception with the window's own wording, which on_click hands to
  // the error report.
  try {
    request.seed = seed_from_field();
    return make_plan(request);
  } catch (const RuleError& error) {
    throw std::invalid_argument(rule_message(error).toStdString());
  }
}

void TExperimentsForm::StartButtonClick() {
  if (is_running() || is_exporting()) return;
  // Throws on a bad field before any member has changed, so the earlier results stay in view.
  ExperimentPlan plan = plan_from_fields();
  // Kept for the charts, since the combo box may be changed after the runs. start_law reads it, so
  // it is set first.
  swept_ = static_cast<SweepChoice>(ui_->SweepSetting->currentIndex());
  start_law(plan);
  // The law and the tally are given the plan before it is moved into the experiment. The tally is
  // made first because the experiment writes into it.
  tally_ = std::make_unique<TallySink>(plan);
  experiment_ = std::make_unique<Experiment>(std::move(plan), *tally_, all_cores());
  elapsed_.start();
  update_controls();
  poll_timer_.start();
  // Shows the progress at once instead of after the first interval.
  poll_experiment();
}

void TExperimentsForm::CancelButtonClick() {
  // Runs and an export exclude each other, so after an export was cancelled the test below ends
  // the function.
  if (is_exporting()) {
    export_->cancel();
    finish_export();
  }
  if (!is_running()) return;
  // finish_experiment then waits for the threads and shows the runs done so far.
  experiment_->cancel();
  finish_experiment();
}

// The one timer serves both kinds of work, and an export is looked at first.
void TExperimentsForm::poll_experiment() {
  if (is_exporting()) {
    poll_export();
    return;
  }
  if (!is_running()) return;
  if (experiment_->finished()) {
    finish_experiment();
    return;
  }
  // The elapsed time is in milliseconds, the text takes seconds.
  show_progress(experiment_->progress(),
                progress_text(experiment_->progress(), elapsed_.elapsed() / 1000.0));
}

void TExperimentsForm::show_progress(const Progress& progress, const QString& text) {
  // Multiplies before it divides: 700 of 2000 runs give 350 steps, where 700 / 2000 in whole
  // numbers would give 0. A total of 0 leaves the bar empty.
  ui_->ProgressBar->setValue(
      progress.total > 0 ? static_cast<int>(progress.done * progress_steps / progress.total) : 0);
  ui_->ProgressLabel->setText(text);
}

void TExperimentsForm::finish_experiment() {
  poll_timer_.stop();
  // The tally may only be read after this wait, when the runs no longer write to it.
  const ExperimentEnd end = experiment_->wait();
  // Goes before the tally, because the experiment was built on a reference to it.
  experiment_.reset();
  results_ = tally_->results(end.cancelled);
  tally_.reset();
  const double seconds = elapsed_.elapsed() / 1000.0;
  const auto total = results_->plan.total_runs();
  const auto done = static_cast<qlonglong>(results_->runs_kept);
  const QLocale locale;
  show_progress(
      {.done = done, .total = total},
      results_->cancelled
          ? tr("Cancelled: %1 of %2 runs kept")
                .arg(locale.toString(done), locale.toString(static_cast<qlonglong>(total)))
          : tr("%1 runs in %2 s").arg(locale.toString(done), locale.toString(seconds, 'f', 1)));
  update_controls();
  show_results();
}

// While runs or an export go on, only Cancel (and saving the chart shown
// during an export) is open to the user.
void TExperimentsForm::update_controls() {
  const bool busy = is_running() || is_exporting();
  // Disabling the two boxes disables the fields inside them as well.
  for (QWidget* control :
       {static_cast<QWidget*>(ui_->SettingsBox), static_cast<QWidget*>(ui_->SweepBox),
        static_cast<QWidget*>(ui_->StartButton)})
    control->setEnabled(!busy);
  ui_->CancelButton->setEnabled(busy);
  // The rows of an earlier experiment do not count while a new one runs, and a cancelled one with
  // no run kept has none.
  const bool has_rows = !is_running() && results_ && results_->runs_kept > 0;
  ui_->ExportButton->setEnabled(has_rows && !is_exporting());
  // The Map needs no runs.
  const bool map_shown = ui_->ChartTabs->currentWidget() == ui_->MapTab && ui_->MapView->has_map();
  ui_->SaveChartButton->setEnabled(has_rows || map_shown);
}

// Refilling the table moves its current cell on the way; it goes to row
// without drawing that setting's histogram.
void TExperimentsForm::fill_table(int row) {
  const QSignalBlocker quiet(ui_->SummaryTable);
  // A null law fills the table without the exact values; show_law calls again once they are there.
  fill_summary_table(*ui_->SummaryTable, *results_, summaries_, law_ ? &law_->settings : nullptr);
  ui_->SummaryTable->setCurrentCell(std::clamp(row, 0, ui_->SummaryTable->rowCount() - 1), 0);
}

void TExperimentsForm::show_results() {
  // Has to come first, as the table and the charts below read summaries_.
  summaries_ = summarise_settings(*results_);
  fill_table(0);
  // A sweep cancelled before its first run has no summaries, so its tab stays closed.
  const bool sweep_shown = swept_ != no_sweep && !summaries_.empty();
  if (sweep_shown) show_sweep();
  ui_->ChartTabs->setTabEnabled(ui_->ChartTabs->indexOf(ui_->SweepTab), sweep_shown);
  ui_->ChartTabs->setCurrentWidget(sweep_shown ? ui_->SweepTab : ui_->HistogramTab);
  // fill_table keeps the table's signals quiet, so the first histogram is drawn by this call; -1
  // draws the empty chart.
  show_setting(summaries_.empty() ? -1 : 0);
}

void TExperimentsForm::show_sweep() {
  std::vector<SweepPoint> points;
  for (const SettingSummary& entry : summaries_) {
    // A summary names its setting by index, so its place in summaries_ need not be that of the
    // setting in the plan.
    const RunSettings& settings = results_->plan.settings[entry.setting];
    points.push_back(
        {.value = static_cast<double>(swept_ == sweep_mutations ? settings.mutation_percent
                                                                : settings.offspring_count),
         .summary = entry.summary});
  }
  // The generation limit is the same for the whole sweep, so the first setting's serves.
  replace_chart(
      ui_->SweepView,
      make_sweep_chart(points, swept_ == sweep_mutations ? tr("% Mutations") : tr("Offspring"),
                       results_->plan.settings.front().max_generations,
                       law_ ? &law_->curve : nullptr));
}

// Shows the histogram, with the exact law's, and the blind-chance comparison
// of the summary at index.
void TExperimentsForm::show_setting(int index) {
  // The index counts summaries, not settings or table rows; outside them, the chart and the label
  // are emptied.
  if (index < 0 || index >= static_cast<int>(summaries_.size())) {
    replace_chart(ui_->HistogramView, make_histogram_chart({}, tr("No runs done")));
    ui_->BlindChanceLabel->clear();
    return;
  }
  const SettingSummary& entry = summaries_[static_cast<std::size_t>(index)];
  const RunSettings& settings = results_->plan.settings[entry.setting];
  const Histogram histogram =
      make_histogram(results_->tallies[entry.setting], settings.max_generations);
  // Computed from this one setting and scaled to its number of runs, so the histogram does not
  // wait for law_.
  const ExpectedHistogram law =
      expected_histogram(ExactLaw(settings), histogram, entry.summary.runs);
  replace_chart(ui_->HistogramView, make_histogram_chart(histogram, settings_text(settings), &law));
  ui_->BlindChanceLabel->setText(blind_chance_html(entry.summary, settings));
}

void TExperimentsForm::export_csv(const QString& path) {
  if (!results_ || is_running() || is_exporting()) return;
  // Looked up before the export begins, since the file may exist afterwards either way; the
  // message after a cancel depends on it.
  export_target_existed_ = QFileInfo::exists(path);
  export_path_ = path;
  export_ = std::make_unique<CsvExport>(*results_, path, all_cores());
  update_controls();
  poll_timer_.start();
  poll_export();
}

void TExperimentsForm::poll_export() {
  // Ends the call when no export is left, as export_ is then empty.
  if (!is_exporting()) return;
  if (export_->finished()) {
    finish_export();
    return;
  }
  const Progress progress = export_->progress();
  show_progress(progress, tr("Exporting: %1 of %2 rows")
                              .arg(QLocale().toString(static_cast<qlonglong>(progress.done)),
                                   QLocale().toString(static_cast<qlonglong>(progress.total))));
}

// Reports a failed export through the window's error report, since the
// timer, not a handler, ends it.
void TExperimentsForm::finish_export() {
  poll_timer_.stop();
  // Empties export_ before anything else happens, so the controls and the error report find no
  // export going on, whichever way it ended. The object itself lives until this function returns.
  const std::unique_ptr<CsvExport> finishing = std::move(export_);
  const QString shown = QDir::toNativeSeparators(export_path_);
  const Progress progress = finishing->progress();
  try {
    // False means cancelled; a failure comes as an exception and is reported below.
    const bool written = finishing->finish();
    show_progress(progress,
                  written
                      ? tr("%1 rows exported to %2")
                            .arg(QLocale().toString(static_cast<qlonglong>(progress.total)), shown)
                  : export_target_existed_ ? tr("Export cancelled: %1 is unchanged").arg(shown)
                                           : tr("Export cancelled: no file was made"));
  } catch (...) {
    show_progress(progress, tr("Export failed"));
    // The controls are opened before the report, so the window is usable again by the time the
    // error is shown.
    update_controls();
    report_error_(std::current_exception());
    return;
  }
  update_controls();
}

// The picture of the chart in view, titled with the settings, the runs and
// the seed, at twice the screen's density.
void TExperimentsForm::save_chart(const QString& path) const {
  QWidget* const shown = ui_->ChartTabs->currentWidget();
  // Before the first results there is no plan, and the title is made from null; the map can be
  // saved even then.
  const QString title = saved_chart_title(results_ ? &results_->plan : nullptr);
  QImage picture;
  if (shown == ui_->MapTab) {
    QWidget& map = *ui_->MapView;
    // The map is a widget, not a chart, so it is rendered by itself. DrawChildren alone leaves out
    // the window background, and the picture keeps its own.
    picture = titled_picture(map.size(), title, devicePixelRatioF(), [&map](QPainter& painter) {
      map.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
  } else {
    QChartView* view = shown == ui_->SweepTab ? ui_->SweepView : ui_->HistogramView;
    picture = chart_picture(*view->chart(), view->viewport()->size(), title, devicePixelRatioF());
  }
  // The picture is complete before save_file is called, so only the encoding and the writing can
  // fail from here on.
  save_file(path, [&picture](QIODevice& device) { return picture.save(&device, "PNG"); });
}

QString TExperimentsForm::ask_path(const QString& title, const QString& filter,
                                   const QString& suffix) {
  // The seed in the name ties the file to its experiment, as in "experiment-42.csv"; without
  // results it is 0.
  const QString suggestion =
      QStringLiteral("experiment-%1.%2").arg(results_ ? results_->plan.seed : 0).arg(suffix);
  return ask_save_path(this, title, filter, suffix, suggestion);
}

void TExperimentsForm::ExportButtonClick() {
  const QString path = ask_path(tr("Export CSV"), tr("CSV files (*.csv)"), QStringLiteral("csv"));
  // An empty path means that no file was chosen, and nothing is done.
  if (!path.isEmpty()) export_csv(path);
}

void TExperimentsForm::SaveChartButtonClick() {
  const QString path =
      ask_path(tr("Save chart as PNG"), tr("PNG pictures (*.png)"), QStringLiteral("png"));
  if (!path.isEmpty()) save_chart(path);
}

void TExperimentsForm::closeEvent(QCloseEvent* event) {
  // Does nothing when neither runs nor an export go on; otherwise it finishes them before the
  // window closes.
  CancelButtonClick();
  event->accept();
}
