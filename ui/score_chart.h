#pragma once

// The Chart tab: the score of the current fittest against the generation for
// the run in progress, with the target score drawn as a dashed line.
//
// Scores are kept in a bounded series and drawn at most about 30 times a
// second, and only while the chart is in view, so that runs of any length
// cost it little.

#include <QAction>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QtCharts/QChartView>
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/score_series.h"
#include "ui/zoomable.h"

class QMenu;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

class ScoreChart : public QChartView, public Zoomable {
  Q_OBJECT

 public:
  explicit ScoreChart(QWidget* parent = nullptr);
  ~ScoreChart() override;

  // Its fonts, margins, lines and dot at zoom.
  void set_zoom(qreal zoom) override;

  // The score (0 to 28) of the current fittest after a generation, the
  // generations coming in order. Generation 0, the random start's score,
  // begins a new run and forgets the one before.
  void add_score(std::int32_t generation, int score);

  const ScoreSeries& series() const { return series_; }
  // What is drawn: the series as it stood at the last redraw.
  const QLineSeries& drawn_line() const { return *line_; }
  // The x axis, from 0 to a round number at or past the newest generation.
  const QValueAxis& generation_axis() const { return *generation_axis_; }

  // The chart's points as a header line and lines of generation and score,
  // separated by a tab.
  QString data_text() const;
  // What the chart shows, in a sentence: "Letters matching went from 3 at the
  // start to all 28 at generation 51, where the phrase was reached."
  QString summary() const;
  // The points of the series, as screen readers read them: a table named
  // "Score data" of generation and letters matching.
  const std::vector<ScorePoint>& table_points() const;
  // Writes the chart as a PNG picture at twice its size on the screen,
  // through save_file: throws SaveError when the file cannot be written.
  void save_png(const QString& path, const QString& title);
  // Asks for a file name and saves the chart there; throws as save_png.
  void save_chart_as_png(const QString& title);
  // Asks the user where to save the chart; the empty text when cancelled.
  using SavePathQuestion = std::function<QString(QWidget* parent, const QString& suggestion)>;
  // Replaces the save dialog, for tests.
  void set_save_path_question(SavePathQuestion question) { ask_save_path_ = std::move(question); }
  // Puts data_text() on the clipboard.
  void copy_data() const;

  // "Save chart as PNG..." (connected by the window, which reports failures)
  // and "Copy data".
  QAction& save_action() { return save_action_; }
  QAction& copy_action() { return copy_action_; }
  std::unique_ptr<QMenu> create_context_menu();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void create_axes();
  void create_lines();
  void set_sizes();
  void fit_score_title(const QRectF& plot_area);
  void redraw_when_due();
  void redraw();
  void set_generation_axis(double end, double step);

  ScoreSeries series_;
  QLineSeries* line_ = nullptr;         // owned by the chart
  QScatterSeries* newest_ = nullptr;    // the newest score as a dot
  QLineSeries* target_line_ = nullptr;  // at 28, across the x range
  QValueAxis* generation_axis_ = nullptr;
  QValueAxis* score_axis_ = nullptr;
  bool stale_ = false;  // scores came since the last redraw
  int start_score_ = 0;
  int best_score_ = 0;
  std::optional<std::int32_t> reached_at_;  // the first generation to score 28
  mutable std::vector<ScorePoint> table_points_;
  mutable bool table_stale_ = true;
  qreal zoom_ = 1;
  QElapsedTimer since_redraw_;
  QBasicTimer redraw_timer_;
  QAction save_action_{tr("Save chart as PNG...")};
  QAction copy_action_{tr("Copy data")};
  SavePathQuestion ask_save_path_;
};
