#include "experiment_window/charts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "experiment/axis_step.h"

namespace {
const QColor bar_fill(0x9E, 0xF0, 0x76);  // the tiles' match colour
const QColor bar_edge(0x3C, 0x8C, 0x28);
const QColor limit_fill(0xED, 0xC7, 0xE1);  // the tiles' mismatch colour
const QColor limit_edge(0xA0, 0x50, 0x88);
const QColor median_colour(0x1F, 0x5F, 0xB4);
const QColor unsure_colour(0x80, 0x80, 0x80);
const QColor share_colour(0xC0, 0x6A, 0x00);
const QColor law_colour(0x7A, 0x1F, 0xA2);

QString translated(const char* text) {
  return QCoreApplication::translate("ExperimentCharts", text);
}

// A whole-number axis from lowest to highest with ticks at round values.
QValueAxis* make_axis(const QString& title, double lowest, double highest) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(lowest, highest);
  axis->setLabelFormat(QStringLiteral("%.0f"));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(static_cast<double>(axis_step(highest - lowest, 8)));
  return axis;
}

// Adds the axes at their places and draws every series, in order, against x
// and y.
void add_series(QChart* chart, QAbstractAxis* x, QAbstractAxis* y,
                std::initializer_list<QAbstractSeries*> all_series) {
  if (!chart->axes().contains(x)) chart->addAxis(x, Qt::AlignBottom);
  if (!chart->axes().contains(y)) chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : all_series) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  }
}

// A bar from left to right of the given height, down to 0 at its sides so
// that neighbouring bars show their edges.
void add_bar(QLineSeries& outline, double left, double right, double height) {
  outline << QPointF(left, 0) << QPointF(left, height) << QPointF(right, height)
          << QPointF(right, 0);
}

// An area series under outline, which chart owns since the area does not.
QAreaSeries* bars(QChart* chart, QLineSeries* outline, const QString& name, const QColor& fill,
                  const QColor& edge) {
  outline->setParent(chart);
  auto* area = new QAreaSeries(outline);
  area->setName(name);
  area->setBrush(fill);
  area->setPen(QPen(edge, 1));
  return area;
}

// A chart without animations, with its legend under the plot.
QChart* make_chart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->legend()->setShowToolTips(true);  // the whole name where a small window cuts it
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

// Shows series in the legend only when it is the first of its name.
void keep_out_of_legend(QChart* chart, QAbstractSeries* series) {
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(false);
}
}  // namespace

namespace {
double expected_height(const ExpectedHistogram& law) {
  double highest = law.stopped;
  for (const double count : law.counts) highest = std::max(highest, count);
  return highest;
}

// The runs the exact law expects, as steps over the bins and a level over
// the stopped runs' bar, one legend entry for both.
void add_expected_histogram(QChart* chart, QAbstractAxis* x, QAbstractAxis* y,
                            const Histogram& histogram, const ExpectedHistogram& law,
                            double stopped_left, double stopped_right) {
  const QPen pen(law_colour, 2);
  auto* steps = new QLineSeries;
  steps->setName(translated("Exact law"));
  steps->setPen(pen);
  for (std::size_t bin = 0; bin < law.counts.size(); ++bin)
    *steps << QPointF(static_cast<double>(histogram.bin_start(bin)), law.counts[bin])
           << QPointF(static_cast<double>(histogram.bin_start(bin + 1)), law.counts[bin]);
  auto* level = new QLineSeries;
  level->setName(steps->name());
  level->setPen(pen);
  *level << QPointF(stopped_left, law.stopped) << QPointF(stopped_right, law.stopped);
  add_series(chart, x, y, {steps, level});
  keep_out_of_legend(chart, law.counts.empty() ? steps : level);
}
}  // namespace

QChart* make_histogram_chart(const Histogram& histogram, const QString& title,
                             const ExpectedHistogram* law) {
  QChart* chart = make_chart(title);
  const auto width = static_cast<double>(histogram.width);
  const bool any_reached = !histogram.counts.empty();
  const double first = any_reached ? static_cast<double>(histogram.first) : histogram.limit;
  const double end =
      any_reached ? static_cast<double>(histogram.bin_start(histogram.counts.size())) : first;
  // The stopped runs' bar stands a gap apart from the generations, as wide as
  // a bin, but wide enough to be seen, with room around it for its label.
  const double span = std::max(end - first, 1.0);
  const double bar = std::max(width, span / 30);
  const double stopped_left = end + std::max(width, span / 8);
  const double stopped_right = stopped_left + bar;

  auto* reached_outline = new QLineSeries;
  for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin)
    add_bar(*reached_outline, static_cast<double>(histogram.bin_start(bin)),
            static_cast<double>(histogram.bin_start(bin + 1)),
            static_cast<double>(histogram.counts[bin]));
  auto* stopped_outline = new QLineSeries;
  add_bar(*stopped_outline, stopped_left, stopped_right, static_cast<double>(histogram.stopped));
  QAreaSeries* reached =
      bars(chart, reached_outline, translated("Reached the phrase"), bar_fill, bar_edge);
  QAreaSeries* stopped =
      bars(chart, stopped_outline,
           QCoreApplication::translate("ExperimentCharts", "Stopped at the limit of %n generations",
                                       nullptr, histogram.limit),
           limit_fill, limit_edge);

  // The generations at round values, and the stopped runs' bar by its limit.
  auto* x = new QCategoryAxis;
  x->setTitleText(translated("Generations"));
  x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  x->setRange(first, stopped_right + span / 12);
  x->setTruncateLabels(false);
  x->setStartValue(first);
  if (any_reached) {
    const auto step = static_cast<double>(axis_step(end - first, 8));
    for (double tick = std::ceil(first / step) * step; tick <= end; tick += step)
      x->append(QLocale().toString(static_cast<qlonglong>(tick)), tick);
  }
  x->append(QCoreApplication::translate("ExperimentCharts", "stopped at %1")
                .arg(QLocale().toString(histogram.limit)),
            (stopped_left + stopped_right) / 2);

  std::int64_t tallest = std::max<std::int64_t>(histogram.stopped, 1);
  for (const std::int64_t count : histogram.counts) tallest = std::max(tallest, count);
  double highest = static_cast<double>(tallest);
  if (law) highest = std::max(highest, expected_height(*law));
  QValueAxis* y = make_axis(translated("Runs"), 0, highest * 1.05);
  add_series(chart, x, y, {reached, stopped});
  if (law) add_expected_histogram(chart, x, y, histogram, *law, stopped_left, stopped_right);
  return chart;
}

bool reached_by_most(const Summary& summary) {
  return summary.runs > 0 && 2 * summary.reached >= summary.runs;
}

namespace {
// The median line and the band, in pieces over the runs of neighbouring
// points that most runs reached.
struct SureParts {
  std::vector<QLineSeries*> medians;
  std::vector<QAreaSeries*> bands;
};

SureParts sure_parts(QChart* chart, const std::vector<SweepPoint>& points) {
  SureParts parts;
  bool in_part = false;
  for (const SweepPoint& point : points) {
    if (!reached_by_most(point.summary)) {
      in_part = false;
      continue;
    }
    if (!in_part) {
      auto* median = new QLineSeries;
      median->setName(translated("Median"));
      median->setPen(QPen(median_colour, 2));
      median->setPointsVisible(true);
      auto* band = new QAreaSeries(new QLineSeries(chart), new QLineSeries(chart));
      band->setName(translated("10 % to 90 %"));
      QColor band_colour = median_colour;
      band_colour.setAlpha(60);
      band->setBrush(band_colour);
      band->setPen(Qt::NoPen);
      parts.medians.push_back(median);
      parts.bands.push_back(band);
      in_part = true;
    }
    *parts.medians.back() << QPointF(point.value, point.summary.median);
    *parts.bands.back()->upperSeries() << QPointF(point.value, point.summary.percentile_90);
    *parts.bands.back()->lowerSeries() << QPointF(point.value, point.summary.percentile_10);
  }
  return parts;
}
}  // namespace

namespace {
// The exact median where at least half the runs reach the phrase, in pieces
// like the sampled one, and the exact share that reaches it, over every value
// of law: both in the law's colour, under one legend entry.
void add_exact_curve(QChart* chart, QAbstractAxis* x, QAbstractAxis* y, QAbstractAxis* share_axis,
                     const std::vector<LawPoint>& law) {
  const QPen pen(law_colour, 1.5);
  auto* share = new QLineSeries;
  share->setName(translated("Exact law"));
  share->setPen(pen);
  std::vector<QLineSeries*> medians;
  bool in_part = false;
  for (const LawPoint& point : law) {
    *share << QPointF(point.value, point.law.reached_share * 100);
    if (point.law.reached_share < 0.5) {
      in_part = false;
      continue;
    }
    if (!in_part) {
      medians.push_back(new QLineSeries);
      medians.back()->setName(share->name());
      medians.back()->setPen(pen);
      in_part = true;
    }
    *medians.back() << QPointF(point.value, point.law.median);
  }
  add_series(chart, x, share_axis, {share});
  for (QLineSeries* median : medians) {
    add_series(chart, x, y, {median});
    keep_out_of_legend(chart, median);
  }
}
}  // namespace

QChart* make_sweep_chart(const std::vector<SweepPoint>& points, const QString& setting_name,
                         std::int32_t limit, const std::vector<LawPoint>* law) {
  QChart* chart = make_chart(translated(
      "Median generations of the runs that reached the phrase, with the band from 10 % to 90 %"));
  const double first = points.empty() ? 0 : points.front().value;
  const double last = points.empty() ? 1 : points.back().value;
  QValueAxis* x = make_axis(setting_name, first, std::max(last, first + 1));
  QValueAxis* y = make_axis(translated("Generations"), 0, limit * 1.05);
  QValueAxis* share_axis = make_axis(translated("Reached the phrase (%)"), 0, 105);
  share_axis->setTickInterval(20);
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  chart->addAxis(share_axis, Qt::AlignRight);

  const SureParts parts = sure_parts(chart, points);
  for (std::size_t i = 0; i < parts.bands.size(); ++i) {
    add_series(chart, x, y, {parts.bands[i], parts.medians[i]});
    if (i > 0) {
      keep_out_of_legend(chart, parts.bands[i]);
      keep_out_of_legend(chart, parts.medians[i]);
    }
  }

  auto* unsure = new QScatterSeries;
  unsure->setName(translated("Under half reached"));
  unsure->setMarkerSize(9);
  unsure->setColor(Qt::transparent);
  unsure->setBorderColor(unsure_colour);
  auto* share = new QLineSeries;
  share->setName(translated("Reached (%)"));
  share->setPen(QPen(share_colour, 1.5, Qt::DashDotLine));
  share->setPointsVisible(true);
  for (const SweepPoint& point : points) {
    if (point.summary.reached > 0 && !reached_by_most(point.summary))
      *unsure << QPointF(point.value, point.summary.median);
    *share << QPointF(point.value, point.summary.reached_share() * 100);
  }
  auto* limit_line = new QLineSeries;
  limit_line->setName(translated("Generation limit"));
  limit_line->setPen(QPen(limit_edge, 1.5, Qt::DashLine));
  *limit_line << QPointF(x->min(), limit) << QPointF(x->max(), limit);
  add_series(chart, x, y, {unsure, limit_line});
  add_series(chart, x, share_axis, {share});
  if (unsure->count() == 0) keep_out_of_legend(chart, unsure);
  if (law) add_exact_curve(chart, x, y, share_axis, *law);
  return chart;
}
