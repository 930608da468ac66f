#pragma once

// The Experiments window: many whole runs of the settings the user chose, on
// all cores, with a histogram of the generations they needed, a summary, a
// sweep chart and what blind chance would need. The runs go on in worker
// threads, which tally them as they finish; the window only polls their
// progress and takes the tallies once they have stopped, so the program stays
// usable meanwhile and its memory does not grow with the runs.

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "experiment/experiment.h"
#include "experiment/experiment_law.h"
#include "experiment/law_map.h"
#include "experiment/results.h"

namespace Ui {
class TExperimentsForm;
}
class QAbstractButton;
class CsvExport;

class TExperimentsForm : public QWidget {
  Q_OBJECT

 public:
  // Where an exception that leaves one of the window's handlers goes.
  using ErrorReport = std::function<void(std::exception_ptr)>;

  // Sweep choices, in the order of the SweepSetting list.
  enum SweepChoice { no_sweep = 0, sweep_mutations = 1, sweep_offspring = 2 };

  explicit TExperimentsForm(ErrorReport report_error, QWidget* parent = nullptr);
  // Cancels a running experiment and waits for its threads.
  ~TExperimentsForm() override;

  // Places the window beside main_window where its screen has room, else
  // over it, centred, never larger than the screen's available area.
  void place_beside(const QWidget& main_window);

  // Puts settings into the three settings fields, unless an experiment runs.
  void prefill_settings(const RunSettings& settings);

  // Starts an experiment with the fields' settings on all cores. Throws
  // std::invalid_argument, with the message of the rule it breaks, for a plan
  // the experiment rules refuse (a sweep whose From lies above its To, too
  // many settings or runs) or a seed above 2^64 - 1; an empty seed field gets
  // a new seed first.
  void StartButtonClick();
  // Stops the experiment within a few milliseconds and shows the runs done
  // before the first one that was not.
  void CancelButtonClick();
  void NewSeedButtonClick();
  void SweepSettingChange();

  // Starts writing the rows of the last experiment to path as CSV, computing
  // them again from its plan and seed, while the window stays live; shows
  // the progress, and Cancel gives it up with any old file unchanged. Throws
  // SaveError when the file cannot be made; a failed write later goes to the
  // error report, the old file unchanged.
  void export_csv(const QString& path);
  // Saves the chart on the shown tab as a PNG picture; throws SaveError,
  // the old file unchanged, when it cannot be saved.
  void save_chart(const QString& path) const;

  bool is_running() const { return experiment_ != nullptr; }
  bool is_exporting() const { return export_ != nullptr; }
  // The tallies of the last experiment, once it has stopped.
  const std::optional<ExperimentResults>& results() const { return results_; }
  // The exact law of the last experiment's settings, once computed, in the
  // background from its start on.
  const std::optional<ExperimentLaw>& law() const { return law_; }

  // Shows the progress, and the results once every thread has stopped, of
  // the experiment or the export. The window's timer calls it every 30 ms
  // while one goes on.
  void poll_experiment();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void set_keys();
  void connect_handlers();
  template <class Handler>
  void on_click(QAbstractButton* button, Handler handler);
  ExperimentPlan plan_from_fields();
  std::uint64_t seed_from_field();
  void update_controls();
  void show_progress(const Progress& progress, const QString& text);
  void finish_experiment();
  void poll_export();
  void finish_export();
  QString ask_path(const QString& title, const QString& filter, const QString& suffix);
  void show_results();
  void show_sweep();
  void show_setting(int index);
  void ExportButtonClick();
  void SaveChartButtonClick();
  void start_map();
  void show_current_setting_on_map();
  void start_law(const ExperimentPlan& plan);
  void show_law();
  void fill_table(int row);

  std::unique_ptr<Ui::TExperimentsForm> ui_;
  ErrorReport report_error_;
  // The sink outlives the experiment that hands it the runs.
  std::unique_ptr<TallySink> tally_;
  std::unique_ptr<Experiment> experiment_;
  std::optional<ExperimentResults> results_;
  std::unique_ptr<CsvExport> export_;
  QString export_path_;
  bool export_target_existed_ = false;
  std::vector<SettingSummary> summaries_;
  SweepChoice swept_ = no_sweep;  // the sweep of the experiment shown or running
  QTimer poll_timer_;
  QElapsedTimer elapsed_;
  // The Map, computed on Qt's thread pool once the window opens, and the law
  // of each experiment, from its start; cancelled and waited for when the
  // window goes, the law also when the next experiment starts.
  std::atomic<bool> cancel_map_{false};
  QFutureWatcher<LawMap> map_watcher_;
  std::shared_ptr<std::atomic<bool>> cancel_law_;
  QFutureWatcher<ExperimentLaw> law_watcher_;
  std::optional<ExperimentLaw> law_;
};
