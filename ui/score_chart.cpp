/*
 * Draws a run's scores as a line with a dot at the newest, and offers the same points as text,
 * picture and accessible table. add_score stores a score at once and marks the drawing stale;
 * redraw, reached directly, from the timer or when the chart is shown, copies the series into the
 * chart and clears the mark. The axes must exist before the lines attach to them, and both before
 * set_sizes styles them. The table's points are cached apart from the drawing and refilled when
 * next read.
 */
#include "ui/score_chart.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "ui/chart_access.h"
#include "ui/chart_picture.h"
#include "ui/save_dialog.h"
#include "ui/save_file.h"

namespace {
QString ask_with_save_dialog(QWidget* parent, const QString& suggestion) {
  return ask_save_path(parent, QObject::tr("Save chart as PNG"),
                       QObject::tr("PNG pictures (*.png)"), QStringLiteral("png"), suggestion);
}

constexpr int redraw_period_ms = 33;  // about 30 redraws a second
constexpr int target_score = 28;
constexpr std::int32_t shortest_axis = 10;
// In pixels at zoom 1; fit_score_title shrinks no further, even when the title is still too long.
constexpr int smallest_title_size = 7;

const QColor score_colour(0x1f, 0x6f, 0xb2);
const QColor target_colour(0x3c, 0x9a, 0x2e);
const QColor grid_colour(0xe4, 0xe4, 0xe4);

// A round step that splits 0 to newest into at most five parts, and the first
// multiple of it at or past newest.
struct AxisSpan {
  double end = shortest_axis;
  double step = 2;
};

// For newest 51 the rough step is 10.2 and the magnitude 10, so the step becomes 20 and the end
// 60. Raising newest to shortest_axis first keeps zero away from the logarithm: newest 0 gives the
// end 10 and the step 2.
AxisSpan generation_span(std::int32_t newest) {
  const double last = std::max(newest, shortest_axis);
  const double rough = last / 5;
  const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
  double step = magnitude;
  // The rough step lies between 1 and 10 magnitudes, so the factor 10 catches what 5 leaves: a
  // rough step of 60 takes 100.
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    step = factor * magnitude;
    if (step >= rough) break;
  }
  return {std::ceil(last / step) * step, step};
}

QFont small_font(const QFont& base, qreal zoom) {
  QFont font = base;
  font.setPixelSize(static_cast<int>(std::lround(9 * zoom)));
  return font;
}

void style_axis(QValueAxis& axis, const QString& title) {
  axis.setTitleText(title);
  axis.setLabelFormat(QStringLiteral("%i"));
  // Dynamic ticks stand at the anchor plus multiples of the tick interval, so they stay on round
  // numbers whatever the range.
  axis.setTickType(QValueAxis::TicksDynamic);
  axis.setTickAnchor(0);
  axis.setGridLineColor(grid_colour);
  axis.setMinorGridLineVisible(false);
}

// The chart's sentence and its points for screen readers.
class ScoreChartText : public ChartText {
 public:
  explicit ScoreChartText(ScoreChart& chart)
      : ChartText(chart, ScoreChart::tr("Score data")), chart_(chart) {}
  QString summary() const override { return chart_.summary(); }
  QStringList headers() const override {
    return {ScoreChart::tr("Generation"), ScoreChart::tr("Letters matching")};
  }
  int rows() const override { return static_cast<int>(chart_.table_points().size()); }
  QString cell(int row, int column) const override {
    // The index is not checked, so row must be below rows().
    const ScorePoint& point = chart_.table_points()[static_cast<std::size_t>(row)];
    return QLocale().toString(column == 0 ? point.generation : point.score);
  }

 private:
  const ScoreChart& chart_;
};

}  // namespace

ScoreChart::ScoreChart(QWidget* parent) : QChartView(parent), ask_save_path_(ask_with_save_dialog) {
  QChart* chart = this->chart();
  chart->legend()->hide();
  chart->setBackgroundRoundness(0);
  chart->layout()->setContentsMargins(0, 0, 0, 0);
  setFrameShape(QFrame::NoFrame);
  setRenderHint(QPainter::Antialiasing);
  create_axes();
  create_lines();
  set_sizes();
  // Each new layout of the plot may leave the title more or less height.
  connect(chart, &QChart::plotAreaChanged, this, &ScoreChart::fit_score_title);
  connect(&copy_action_, &QAction::triggered, this, &ScoreChart::copy_data);
  new ScoreChartText(*this);
}

ScoreChart::~ScoreChart() = default;

void ScoreChart::create_axes() {
  generation_axis_ = new QValueAxis(this);
  style_axis(*generation_axis_, tr("Generation"));
  const AxisSpan span = generation_span(0);
  generation_axis_->setTickInterval(span.step);
  generation_axis_->setRange(0, span.end);
  chart()->addAxis(generation_axis_, Qt::AlignBottom);

  // 0 to 28 in sevens, with room above the target line.
  score_axis_ = new QValueAxis(this);
  style_axis(*score_axis_, tr("Letters matching"));
  score_axis_->setRange(0, target_score + 2);
  score_axis_->setTickInterval(7);
  chart()->addAxis(score_axis_, Qt::AlignLeft);
}

void ScoreChart::create_lines() {
  target_line_ = new QLineSeries(this);
  line_ = new QLineSeries(this);
  newest_ = new QScatterSeries(this);
  newest_->setColor(score_colour);
  newest_->setBorderColor(score_colour);
  for (QXYSeries* series : {static_cast<QXYSeries*>(target_line_), static_cast<QXYSeries*>(line_),
                            static_cast<QXYSeries*>(newest_)}) {
    // A series can attach only to axes of the chart it already belongs to, so it is added first.
    chart()->addSeries(series);
    series->attachAxis(generation_axis_);
    series->attachAxis(score_axis_);
  }
  target_line_->replace({QPointF(0, target_score), QPointF(generation_axis_->max(), target_score)});
}

void ScoreChart::set_zoom(qreal zoom) {
  zoom_ = zoom;
  set_sizes();
  // set_sizes has put the title back to its full size, and the plot area need not change
  // afterwards, so the fit is made here as well.
  fit_score_title(chart()->plotArea());
}

void ScoreChart::set_sizes() {
  chart()->setMargins(QMargins(2, 2, 8, 0) * zoom_);
  for (QValueAxis* axis : {generation_axis_, score_axis_}) {
    axis->setTitleFont(small_font(font(), zoom_));
    axis->setLabelsFont(small_font(font(), zoom_));
  }
  target_line_->setPen(QPen(target_colour, 1.2 * zoom_, Qt::DashLine));
  line_->setPen(QPen(score_colour, 1.5 * zoom_));
  newest_->setMarkerSize(6 * zoom_);
}

// The page is low: the score axis's title takes the largest of the small sizes
// at which it fits beside the plot, rather than being cut short.
void ScoreChart::fit_score_title(const QRectF& plot_area) {
  // Each fit starts from the full size, so the title grows back when the plot gets taller. At zoom
  // 1 it tries 9, 8 and then 7 pixels.
  QFont font = small_font(this->font(), zoom_);
  while (font.pixelSize() > smallest_title_size * zoom_ &&
         QFontMetricsF(font).horizontalAdvance(score_axis_->titleText()) > plot_area.height())
    font.setPixelSize(font.pixelSize() - 1);
  // Setting a title font can lay the chart out again and so lead back here; an unchanged font is
  // left alone.
  if (font != score_axis_->titleFont()) score_axis_->setTitleFont(font);
}

void ScoreChart::add_score(std::int32_t generation, int score) {
  if (generation == 0) {
    series_.clear();
    // Both start from the new run's first score, so that the best of the run before does not carry
    // over.
    start_score_ = best_score_ = score;
    reached_at_.reset();
  }
  series_.add({generation, score});
  best_score_ = std::max(best_score_, score);
  // Only the first arrival counts; a later fall and return to the target keeps the earlier
  // generation.
  if (score == target_score && !reached_at_) reached_at_ = generation;
  // Two marks, because the table is refilled when read and the line when redrawn, each at its own
  // time.
  table_stale_ = true;
  stale_ = true;
  // A hidden chart only keeps the mark, and showEvent catches up.
  if (isVisible()) redraw_when_due();
}

// The first score after a quiet spell shows at once; the ones that follow
// within a period wait for its end.
void ScoreChart::redraw_when_due() {
  // Before the first redraw the clock is not valid, which counts as a full period gone by.
  const qint64 since = since_redraw_.isValid() ? since_redraw_.elapsed() : redraw_period_ms;
  if (since >= redraw_period_ms) {
    redraw();
  } else if (!redraw_timer_.isActive()) {
    // A score 12 ms after a redraw waits 21 ms more. Later scores find the timer running and share
    // its redraw.
    redraw_timer_.start(static_cast<int>(redraw_period_ms - since), this);
  }
}

void ScoreChart::redraw() {
  // This redraw covers what a waiting one would have drawn.
  redraw_timer_.stop();
  stale_ = false;
  since_redraw_.start();

  QList<QPointF> points;
  for (const ScorePoint& point : series_.points())
    points.append(QPointF(point.generation, point.score));
  // The whole line is replaced, not extended, since a merge in the series also changes older
  // points.
  line_->replace(points);
  // Taken from last(), as the newest score may be hidden inside a bucket and missing from the
  // points.
  const std::optional<ScorePoint> newest = series_.last();
  if (newest) {
    newest_->replace({QPointF(newest->generation, newest->score)});
  } else {
    newest_->clear();
  }

  const AxisSpan span = generation_span(newest ? newest->generation : 0);
  set_generation_axis(span.end, span.step);
}

// Every tick is an item of its own: the order of the two changes keeps their
// number small in between.
void ScoreChart::set_generation_axis(double end, double step) {
  // An equal end means an equal step too: a larger step comes only once newest has passed five of
  // the smaller ones, and so has a larger end.
  if (end == generation_axis_->max()) return;
  // From 50 to 60 the step grows from 10 to 20 before the range does. When a new run takes 60 back
  // to 10, the range shrinks first, as steps of 2 across 60 would make 31 ticks.
  if (step > generation_axis_->tickInterval()) {
    generation_axis_->setTickInterval(step);
    generation_axis_->setRange(0, end);
  } else {
    generation_axis_->setRange(0, end);
    generation_axis_->setTickInterval(step);
  }
  target_line_->replace({QPointF(0, target_score), QPointF(end, target_score)});
}

void ScoreChart::showEvent(QShowEvent* event) {
  QChartView::showEvent(event);
  if (stale_) redraw();
}

void ScoreChart::timerEvent(QTimerEvent* event) {
  // Timers of the base classes arrive here too and are passed on.
  if (event->timerId() != redraw_timer_.timerId()) {
    QChartView::timerEvent(event);
    return;
  }
  // A basic timer repeats until stopped, and one shot is wanted. If the chart was hidden
  // meanwhile, stale_ stays set for showEvent.
  redraw_timer_.stop();
  if (stale_ && isVisible()) redraw();
}

// Reads the series itself, so it can be ahead of the drawn line. The numbers carry no group
// separators, unlike those in summary().
QString ScoreChart::data_text() const {
  QString text = tr("Generation") + u'\t' + tr("Letters matching") + u'\n';
  for (const ScorePoint& point : series_.points())
    text += QString::number(point.generation) + u'\t' + QString::number(point.score) + u'\n';
  return text;
}

void ScoreChart::save_png(const QString& path, const QString& title) {
  const QImage picture = chart_picture(*chart(), size(), title, devicePixelRatioF());
  // A false from the encoder makes save_file give the file up and throw.
  save_file(path, [&](QIODevice& file) { return picture.save(&file, "PNG"); });
}

void ScoreChart::save_chart_as_png(const QString& title) {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString path = ask_save_path_(this, folder + QStringLiteral("/vorlix-chart.png"));
  if (!path.isEmpty()) save_png(path, title);
}

void ScoreChart::copy_data() const {
  QGuiApplication::clipboard()->setText(data_text());
}

// The menu only lists the actions, which are members of the chart, so they outlive each menu.
std::unique_ptr<QMenu> ScoreChart::create_context_menu() {
  auto menu = std::make_unique<QMenu>();
  menu->addAction(&save_action_);
  menu->addAction(&copy_action_);
  return menu;
}

QString ScoreChart::summary() const {
  const std::optional<ScorePoint> newest = series_.last();
  if (!newest || newest->generation == 0)
    return tr("At the start %Ln of 28 letters match; no generation yet.", nullptr, start_score_);
  // Asked before the newest score is described, so a run that reached the target keeps this
  // sentence even if its score falls later.
  if (reached_at_)
    return tr("Letters matching went from %1 at the start to all 28 at generation %2, where the "
              "phrase was reached.")
        .arg(QLocale().toString(start_score_), QLocale().toString(*reached_at_));
  return tr("Letters matching went from %1 at the start to %2 at generation %3, the newest; the "
            "most was %4.")
      .arg(QLocale().toString(start_score_), QLocale().toString(newest->score),
           QLocale().toString(newest->generation), QLocale().toString(best_score_));
}

// Rebuilds the copy only after a new score, so reading cell by cell does not build the points each
// time. The returned reference shows new contents after a later refill.
const std::vector<ScorePoint>& ScoreChart::table_points() const {
  if (table_stale_) {
    table_points_ = series_.points();
    table_stale_ = false;
  }
  return table_points_;
}

// Shift+F10 and the Menu key open the context menu from the keyboard.
void ScoreChart::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) ||
      (event->key() == Qt::Key_Menu && event->modifiers() == Qt::NoModifier)) {
    QContextMenuEvent by_key(QContextMenuEvent::Keyboard, rect().center(),
                             mapToGlobal(rect().center()));
    contextMenuEvent(&by_key);
    return;
  }
  QChartView::keyPressEvent(event);
}

// Opened from the keyboard, the menu has its first entry chosen, as a menu
// bar's menu has, so that the keys and a screen reader start there.
void ScoreChart::contextMenuEvent(QContextMenuEvent* event) {
  const bool by_key = event->reason() == QContextMenuEvent::Keyboard;
  const std::unique_ptr<QMenu> menu = create_context_menu();
  if (by_key) {
    QMenu* shown = menu.get();
    // exec() blocks until the menu closes, so the choice is queued to run inside its event loop.
    // With the menu as context, the call is dropped if the menu goes first.
    QTimer::singleShot(0, shown, [shown] { shown->setActiveAction(shown->actions().front()); });
    menu->exec(mapToGlobal(rect().center()));
  } else {
    menu->exec(event->globalPos());
  }
}
