/*
 * Draws a LawMap as a grid of coloured cells on two logarithmic axes and answers tooltips over it.
 * x_of and y_of turn values into pixels, and the drawing, the marks and the hit tests go through
 * them, so a tooltip names the cell that was painted under the pointer. set_map and set_current
 * store their argument and ask for a repaint. The geometry reads the map's first and last values,
 * so painting and tooltips first check has_map. map_caption_html is separate: it computes a
 * one-column map of its own for the text.
 */
#include "experiment_window/map_view.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QLocale>
#include <QPainter>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <cmath>

#include "experiment/exact_law.h"
#include "experiment_window/result_texts.h"

namespace {
// In pixels. The right margin holds the colour scale with its labels, the bottom one the tick
// labels, the axis title and the legend.
constexpr double left_margin = 64, right_margin = 150, top_margin = 30, bottom_margin = 70;
constexpr double scale_width = 16;
// The colours run over 10 to 10^8 generations, on a logarithmic scale.
constexpr double fewest_shown = 1, most_shown = 8;  // powers of ten
const QColor beyond_colour(0xA8, 0xA8, 0xA8);
const QColor fastest_colour(Qt::black);
const QColor current_colour(0x1F, 0x5F, 0xB4);

QString translated(const char* text) {
  return QCoreApplication::translate("LawMap", text);
}

// A power of ten as digits with a superscript exponent, "10⁵".
QString power_of_ten(int exponent) {
  // Up to 3 the number is written out, so 3 gives a thousand in the user's locale and 5 gives
  // "10⁵".
  if (exponent <= 3) return QLocale().toString(static_cast<qlonglong>(std::pow(10, exponent)));
  static constexpr std::array<char16_t, 10> superscripts = {u'⁰', u'¹', u'²', u'³', u'⁴',
                                                            u'⁵', u'⁶', u'⁷', u'⁸', u'⁹'};
  QString text = QStringLiteral("10");
  // Digit by digit, so an exponent of two digits works too: 12 gives "10¹²".
  for (const QChar digit : QString::number(exponent))
    text += QChar(superscripts[static_cast<std::size_t>(digit.digitValue())]);
  return text;
}

// Generations in rich text: one decimal below a thousand, else rounded, and
// from a million on as a power of ten.
QString generations_html(double generations) {
  if (generations < 1000) return QLocale().toString(generations, 'f', 1);
  return scientific_html(generations);
}

QString rate_text(const FastestRate& fastest) {
  if (fastest.lowest_percent == fastest.highest_percent)
    return translated("%1 %").arg(fastest.lowest_percent);
  return translated("%1 to %2 %").arg(fastest.lowest_percent).arg(fastest.highest_percent);
}

// The edges of the cells of values on a log scale, halfway between
// neighbours, the outer ones as far out as the nearest inner one.
std::vector<double> cell_edges(const std::vector<std::int32_t>& values) {
  // Needs at least one value, all positive and in rising order. Values 1, 10, 100 have logs 0, 1,
  // 2 and give the edges -0.5, 0.5, 1.5, 2.5, always one more than there are values. A single
  // value has no neighbour and gets half a power of ten on each side.
  std::vector<double> logs;
  for (const std::int32_t value : values) logs.push_back(std::log10(value));
  std::vector<double> edges;
  const double first_gap = logs.size() > 1 ? (logs[1] - logs[0]) / 2 : 0.5;
  const double last_gap = logs.size() > 1 ? (logs.back() - logs[logs.size() - 2]) / 2 : 0.5;
  edges.push_back(logs.front() - first_gap);
  for (std::size_t i = 1; i < logs.size(); ++i) edges.push_back((logs[i - 1] + logs[i]) / 2);
  edges.push_back(logs.back() + last_gap);
  return edges;
}
}  // namespace

LawMapView::LawMapView(QWidget* parent) : QWidget(parent) {
  // Qt then doesn't clear the background before a paint, so paintEvent must fill the whole widget
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void LawMapView::set_map(LawMap map) {
  map_ = std::move(map);
  update();
}

void LawMapView::set_current(const RunSettings& settings) {
  current_ = settings;
  update();
}

QColor LawMapView::colour_of(double expected_generations) {
  const double power = std::log10(expected_generations);
  // Tested before the clamp, which would otherwise give such cells the darkest colour; an infinite
  // expectation has an infinite log and ends here too.
  if (power >= most_shown) return beyond_colour;
  // Places the power between 0 and 1. Anything below 10 generations is clamped to 0 and shares the
  // lightest colour.
  const double t = std::clamp((power - fewest_shown) / (most_shown - fewest_shown), 0.0, 1.0);
  // Light yellow through orange and red to a dark plum.
  static constexpr std::array<std::array<double, 3>, 5> stops = {
      {{255, 250, 200}, {253, 200, 90}, {238, 120, 40}, {170, 40, 50}, {60, 15, 70}}};
  // The five stops leave four stretches to blend over. For 10^4.5 generations t is 0.5 and at is
  // 2, which is exactly the middle stop, (238, 120, 40).
  const double at = t * (stops.size() - 1);
  // Held to the last stretch, so that low + 1 stays inside the table even if t comes out as 1.
  const auto low = std::min(static_cast<std::size_t>(at), stops.size() - 2);
  const double f = at - static_cast<double>(low);
  std::array<int, 3> rgb{};
  for (std::size_t c = 0; c < 3; ++c)
    rgb[c] = static_cast<int>(std::lround(stops[low][c] + f * (stops[low + 1][c] - stops[low][c])));
  return {rgb[0], rgb[1], rgb[2]};
}

QRectF LawMapView::plot_area() const {
  // At least 10 by 10, so that a very small widget doesn't give a negative size.
  return {left_margin, top_margin, std::max(width() - left_margin - right_margin, 10.0),
          std::max(height() - top_margin - bottom_margin, 10.0)};
}

QRectF LawMapView::scale_area() const {
  const QRectF plot = plot_area();
  return {plot.right() + 22, plot.top(), scale_width, plot.height()};
}

// The plot's sides stand for the outer cell edges, not for the outer values. With offspring 1, 10,
// 100 the edges run from -0.5 to 2.5, so 10 with its log of 1 lies in the middle and 1 lies a
// sixth of the way in.
double LawMapView::x_of(double offspring) const {
  const std::vector<double> edges = cell_edges(map_.offspring);
  const QRectF plot = plot_area();
  return plot.left() +
         (std::log10(offspring) - edges.front()) / (edges.back() - edges.front()) * plot.width();
}

// Each percentage fills the band from half below it to half above it, so 1 to 100 spans log10(0.5)
// to log10(100.5). The first percentage must be at least 1 for the lower log to exist. The result
// is taken from the bottom because pixel rows count downwards.
double LawMapView::y_of(double percent) const {
  const QRectF plot = plot_area();
  const double low = std::log10(map_.percents.front() - 0.5);
  const double high = std::log10(map_.percents.back() + 0.5);
  return plot.bottom() - (std::log10(percent) - low) / (high - low) * plot.height();
}

// Tests the same edges that draw_cells paints between. The left edge belongs to the column and the
// right one doesn't, so a point on a shared edge falls in one column only.
int LawMapView::column_at(QPointF point) const {
  const std::vector<double> edges = cell_edges(map_.offspring);
  for (std::size_t i = 0; i + 1 < edges.size(); ++i)
    if (point.x() >= x_of(std::pow(10, edges[i])) && point.x() < x_of(std::pow(10, edges[i + 1])))
      return static_cast<int>(i);
  return -1;
}

// Larger percentages lie higher and have smaller y, so the comparisons are turned round: the lower
// edge belongs to the row, the upper one to the row above.
int LawMapView::row_at(QPointF point) const {
  for (std::size_t i = 0; i < map_.percents.size(); ++i)
    if (point.y() <= y_of(map_.percents[i] - 0.5) && point.y() > y_of(map_.percents[i] + 0.5))
      return static_cast<int>(i);
  return -1;
}

void LawMapView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  painter.setPen(palette().text().color());
  // Must return here, since the functions below take the first and last values of lists that are
  // empty until set_map.
  if (!has_map()) {
    painter.drawText(rect(), Qt::AlignCenter, translated("Computing the map…"));
    return;
  }
  painter.drawText(QRectF(left_margin, 0, plot_area().width(), top_margin),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   translated("Generations a run needs on average with no limit"));
  // The frame and ticks go over the cells, and the marks go last: they lie on top, and draw_marks
  // leaves antialiasing switched on in the painter.
  draw_cells(painter);
  draw_axes(painter);
  draw_scale(painter);
  draw_marks(painter);
}

void LawMapView::draw_cells(QPainter& painter) const {
  const std::vector<double> edges = cell_edges(map_.offspring);
  for (std::size_t row = 0; row < map_.percents.size(); ++row) {
    // Rows run from the bottom up and columns from left to right, so the extra 0.6 pixel goes over
    // a neighbour to the right that is painted next, and over the top of the row below, which is
    // already there.
    const double top = y_of(map_.percents[row] + 0.5);
    const double bottom = y_of(map_.percents[row] - 0.5);
    for (std::size_t column = 0; column < map_.offspring.size(); ++column) {
      const double left = x_of(std::pow(10, edges[column]));
      const double right = x_of(std::pow(10, edges[column + 1]));
      // Each cell a hair wider, so that no seam of background shows.
      painter.fillRect(QRectF(left, top, right - left + 0.6, bottom - top + 0.6),
                       colour_of(map_.expected_at(row, column)));
    }
  }
}

void LawMapView::draw_axes(QPainter& painter) const {
  const QRectF plot = plot_area();
  const QFontMetricsF metrics(font());
  painter.setPen(palette().text().color());
  painter.drawRect(plot);
  // One tick for each power of ten up to the largest offspring count; a map ending at 10,000 gets
  // the exponents 0 to 4.
  for (int exponent = 0; std::pow(10, exponent) <= map_.offspring.back(); ++exponent) {
    const double x = x_of(std::pow(10, exponent));
    painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 5));
    painter.drawText(QRectF(x - 40, plot.bottom() + 6, 80, metrics.height()), Qt::AlignHCenter,
                     power_of_ten(exponent));
  }
  painter.drawText(
      QRectF(plot.left(), plot.bottom() + 6 + metrics.height(), plot.width(), metrics.height()),
      Qt::AlignHCenter, translated("Offspring"));
  for (const int percent : {1, 2, 5, 10, 20, 50, 100}) {
    if (percent < map_.percents.front() || percent > map_.percents.back()) continue;
    const double y = y_of(percent);
    painter.drawLine(QPointF(plot.left() - 5, y), QPointF(plot.left(), y));
    painter.drawText(QRectF(plot.left() - 46, y - metrics.height() / 2, 38, metrics.height()),
                     Qt::AlignRight | Qt::AlignVCenter, QLocale().toString(percent));
  }
  // The title is drawn round a moved origin, turned to read upwards. Without the matching restore
  // all later drawing would be moved and turned as well.
  painter.save();
  painter.translate(plot.left() - 50, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRectF(-plot.height() / 2, -metrics.height(), plot.height(), metrics.height()),
                   Qt::AlignHCenter, translated("% Mutations"));
  painter.restore();
}

void LawMapView::draw_scale(QPainter& painter) const {
  const QRectF scale = scale_area();
  const QFontMetricsF metrics(font());
  // The colours over the lower five sixths, the grey of "10^8 and more" above.
  const double beyond_height = scale.height() / 6;
  const QRectF colours(scale.left(), scale.top() + beyond_height, scale.width(),
                       scale.height() - beyond_height);
  // Thin strips painted from the bottom up, each with the colour at its middle. They go through
  // colour_of, as the cells do, so scale and map can't drift apart when the colours change.
  constexpr int steps = 120;
  for (int step = 0; step < steps; ++step) {
    const double t = (step + 0.5) / steps;
    const double top = colours.bottom() - (step + 1) * colours.height() / steps;
    painter.fillRect(QRectF(colours.left(), top, colours.width(), colours.height() / steps + 0.6),
                     colour_of(std::pow(10, fewest_shown + t * (most_shown - fewest_shown))));
  }
  painter.fillRect(QRectF(scale.left(), scale.top(), scale.width(), beyond_height), beyond_colour);
  painter.setPen(palette().text().color());
  painter.drawRect(scale);
  // Labels 10 to 10^7; the last power is left to the grey part's text. The label for 10^4 sits (4
  // - 1) / 7, or three sevenths, of the way up the colours.
  for (int exponent = static_cast<int>(fewest_shown); exponent < most_shown; ++exponent) {
    const double y = colours.bottom() -
                     (exponent - fewest_shown) / (most_shown - fewest_shown) * colours.height();
    painter.drawLine(QPointF(scale.right(), y), QPointF(scale.right() + 4, y));
    painter.drawText(QRectF(scale.right() + 7, y - metrics.height() / 2, 80, metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, power_of_ten(exponent));
  }
  // The text is 100 wide and starts 22 + 16 + 7 = 45 to the right of the plot, so it ends at 145,
  // inside the right margin of 150. Changing one of these widths means checking the sum.
  painter.drawText(QRectF(scale.right() + 7, scale.top(), right_margin - 50, beyond_height),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
                   translated("%1 and more").arg(power_of_ten(static_cast<int>(most_shown))));
}

void LawMapView::draw_marks(QPainter& painter) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF plot = plot_area();
  for (std::size_t column = 0; column < map_.offspring.size(); ++column) {
    const FastestRate& fastest = map_.fastest[column];
    const double x = x_of(map_.offspring[column]);
    const QPointF low(x, y_of(fastest.lowest_percent)), high(x, y_of(fastest.highest_percent));
    // A bar over a run of percentages of one divisor, a dot over one.
    painter.setPen(QPen(Qt::white, 7, Qt::SolidLine, Qt::RoundCap));
    // The hundredth of a pixel gives the line a length even where both ends are the same
    // percentage, so that its round caps show as a dot. The white line of width 7 under the black
    // one of 4 leaves a rim of 1.5 on each side, which keeps the mark visible on dark cells.
    painter.drawPolyline(std::array<QPointF, 2>{low, high + QPointF(0, 0.01)}.data(), 2);
    painter.setPen(QPen(fastest_colour, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawPolyline(std::array<QPointF, 2>{low, high + QPointF(0, 0.01)}.data(), 2);
  }

  // Held within the map's values, so that the ring stays on the plot: 50,000 offspring on a map
  // ending at 10,000 are marked at 10,000.
  const double offspring =
      std::clamp<double>(current_.offspring_count, map_.offspring.front(), map_.offspring.back());
  const double percent =
      std::clamp<double>(current_.mutation_percent, map_.percents.front(), map_.percents.back());
  const QPointF current(x_of(offspring), y_of(percent));
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::white, 5));
  painter.drawEllipse(current, 7, 7);
  painter.setPen(QPen(current_colour, 2.5));
  painter.drawEllipse(current, 7, 7);

  // The legend of the two marks, under the axis title.
  const QFontMetricsF metrics(font());
  // Clears the tick labels and the axis title, which end 6 plus two text heights below the plot.
  // With a height of 15 they end at 36 and the legend's middle is at 46, within the bottom margin
  // of 70.
  const double y = plot.bottom() + 10 + 2.4 * metrics.height();
  const std::array<QPointF, 2> dot = {QPointF(plot.left() + 4, y),
                                      QPointF(plot.left() + 4, y + 0.01)};
  painter.setPen(QPen(fastest_colour, 4, Qt::SolidLine, Qt::RoundCap));
  painter.drawPolyline(dot.data(), 2);
  painter.setPen(palette().text().color());
  const QString fastest_text = translated("Fastest rate for each offspring count");
  painter.drawText(QPointF(plot.left() + 14, y + metrics.ascent() / 2 - 1), fastest_text);
  // Placed after the measured width of the first text, so that a longer translation pushes the
  // ring along.
  const double ring_x = plot.left() + 40 + metrics.horizontalAdvance(fastest_text);
  painter.setPen(QPen(current_colour, 2.5));
  painter.drawEllipse(QPointF(ring_x, y), 6, 6);
  painter.setPen(palette().text().color());
  painter.drawText(QPointF(ring_x + 12, y + metrics.ascent() / 2 - 1),
                   translated("Current setting"));
}

bool LawMapView::event(QEvent* event) {
  // Everything but a tooltip request over a finished map goes to QWidget, which also passes paint
  // events on to paintEvent.
  if (event->type() != QEvent::ToolTip || !has_map()) return QWidget::event(event);
  auto* help = static_cast<QHelpEvent*>(event);
  const int column = column_at(help->pos()), row = row_at(help->pos());
  if (column < 0 || row < 0) {
    // In the margins a tip left from the last cell is taken away; true still tells Qt that the
    // request was dealt with.
    QToolTip::hideText();
    event->ignore();
    return true;
  }
  const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
  QToolTip::showText(
      help->globalPos(),
      translated("%1 % mutations, %2 offspring: %3 generations on average")
          .arg(map_.percents[r])
          .arg(QLocale().toString(map_.offspring[c]), generations_html(map_.expected_at(r, c))),
      this);
  return true;
}

QString map_caption_html(const RunSettings& settings) {
  // Percentages 1 to 100 in order, so that the row of a percentage is that percentage less one: 5
  // % is row 4. The mutation percentage of settings must therefore lie in 1 to 100.
  std::vector<std::int32_t> percents;
  for (std::int32_t percent = 1; percent <= 100; ++percent) percents.push_back(percent);
  const LawMap column = compute_law_map(percents, {settings.offspring_count}, 1);
  const double expected =
      column.expected_at(static_cast<std::size_t>(settings.mutation_percent - 1), 0);
  // %2 stands twice in the text and both places are filled by the one value. The markers are
  // numbered so that a translation may put them in another order.
  return translated(
             "At %1 % mutations and %2 offspring a run needs %3 generations on average "
             "when it has no limit. With %2 offspring the fastest rate is %4, with %5 "
             "generations.")
      .arg(settings.mutation_percent)
      .arg(QLocale().toString(settings.offspring_count), generations_html(expected),
           rate_text(column.fastest.front()),
           generations_html(column.fastest.front().expected_generations));
}
