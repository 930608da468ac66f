#include "experiment_window/charts.h"

#include <QtCharts/QAreaSeries>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <initializer_list>

namespace {
const QColor bar_fill(0x9E, 0xF0, 0x76);  // the tiles' match colour
const QColor bar_edge(0x3C, 0x8C, 0x28);
const QColor limit_fill(0xED, 0xC7, 0xE1);  // the tiles' mismatch colour
const QColor limit_edge(0xA0, 0x50, 0x88);
const QColor median_colour(0x1F, 0x5F, 0xB4);

// The first of 1, 2, 5, 10, 20, 50, ... that cuts span into at most
// most_steps steps.
double nice_step(double span, int most_steps) {
  double step = 1;
  for (int k = 0; span / step > most_steps; ++k) step *= k % 3 == 1 ? 2.5 : 2;
  return step;
}

// A whole-number axis from lowest to highest with ticks at round values.
QValueAxis* make_axis(const QString& title, double lowest, double highest) {
  auto* axis = new QValueAxis;
  axis->setTitleText(title);
  axis->setRange(lowest, highest);
  axis->setLabelFormat(QStringLiteral("%.0f"));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  axis->setTickInterval(nice_step(highest - lowest, 8));
  return axis;
}

// Puts x under the plot and y to its left, and draws every series, in order,
// against the two.
void add_series(QChart* chart, QValueAxis* x, QValueAxis* y,
                std::initializer_list<QAbstractSeries*> all_series) {
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series : all_series) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  }
}

// The outline of bars of the given heights, one per bin of histogram, down
// to 0 between neighbours so that every bar shows its edges. An area series
// does not own its lines, so chart does.
QLineSeries* bar_outline(QChart* chart, const Histogram& histogram,
                         const std::vector<std::int64_t>& heights) {
  auto* outline = new QLineSeries(chart);
  for (std::size_t bin = 0; bin < heights.size(); ++bin) {
    const auto left = static_cast<double>(histogram.bin_start(bin));
    const auto right = static_cast<double>(histogram.bin_start(bin + 1));
    const auto height = static_cast<double>(heights[bin]);
    *outline << QPointF(left, 0) << QPointF(left, height) << QPointF(right, height)
             << QPointF(right, 0);
  }
  return outline;
}

// A chart without animations, with its legend under the plot.
QChart* make_chart(const QString& title) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->legend()->setAlignment(Qt::AlignBottom);
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}
}  // namespace

QChart* make_histogram_chart(const Histogram& histogram, const QString& title) {
  QChart* chart = make_chart(title);
  auto* reached = new QAreaSeries(bar_outline(chart, histogram, histogram.counts));
  reached->setName(QStringLiteral("Reached the phrase"));
  reached->setBrush(bar_fill);
  reached->setPen(QPen(bar_edge, 1));
  // Drawn over the lower part of the same bars.
  auto* unreached = new QAreaSeries(bar_outline(chart, histogram, histogram.unreached_counts));
  unreached->setName(QStringLiteral("Stopped at the limit"));
  unreached->setBrush(limit_fill);
  unreached->setPen(QPen(limit_edge, 1));

  const auto tallest = std::max<std::int64_t>(
      1, histogram.counts.empty()
             ? 1
             : *std::max_element(histogram.counts.begin(), histogram.counts.end()));
  const auto first = static_cast<double>(histogram.first);
  const double end = static_cast<double>(histogram.bin_start(histogram.counts.size()));
  QValueAxis* x = make_axis(QStringLiteral("Generations"), first, std::max(end, first + 1));
  QValueAxis* y = make_axis(QStringLiteral("Runs"), 0, static_cast<double>(tallest) * 1.05);
  add_series(chart, x, y, {reached, unreached});
  return chart;
}

QChart* make_sweep_chart(const std::vector<SweepPoint>& points, const QString& setting_name) {
  QChart* chart = make_chart(QStringLiteral("Median generations, with the band from 10 % to 90 %"));
  auto* median = new QLineSeries;
  auto* upper = new QLineSeries(chart);  // the band's lines, which it does not own
  auto* lower = new QLineSeries(chart);
  double highest = 1;
  for (const SweepPoint& point : points) {
    *median << QPointF(point.value, point.summary.median);
    *upper << QPointF(point.value, point.summary.percentile_90);
    *lower << QPointF(point.value, point.summary.percentile_10);
    highest = std::max(highest, point.summary.percentile_90);
  }
  auto* band = new QAreaSeries(upper, lower);
  band->setName(QStringLiteral("10 % to 90 %"));
  QColor band_colour = median_colour;
  band_colour.setAlpha(60);
  band->setBrush(band_colour);
  band->setPen(Qt::NoPen);
  median->setName(QStringLiteral("Median"));
  median->setPen(QPen(median_colour, 2));
  median->setPointsVisible(true);

  const double first = points.empty() ? 0 : points.front().value;
  const double last = points.empty() ? 1 : points.back().value;
  QValueAxis* x = make_axis(setting_name, first, std::max(last, first + 1));
  QValueAxis* y = make_axis(QStringLiteral("Generations"), 0, highest * 1.05);
  add_series(chart, x, y, {band, median});
  return chart;
}
