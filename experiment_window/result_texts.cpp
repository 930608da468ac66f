#include "experiment_window/result_texts.h"

#include <QLocale>
#include <cmath>

#include "experiment/blind_chance.h"
#include "experiment/time_left.h"

namespace {
QString number(double value) {
  return QLocale().toString(static_cast<qlonglong>(std::llround(value)));
}
}  // namespace

QString scientific_html(double value) {
  if (value < 1e6) return number(value);
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  double mantissa = std::round(value / std::pow(10.0, exponent) * 10) / 10;
  if (mantissa >= 10) {
    mantissa /= 10;
    ++exponent;
  }
  return QStringLiteral("%1 &times; 10<sup>%2</sup>")
      .arg(QLocale().toString(mantissa, 'f', 1))
      .arg(exponent);
}

QString blind_chance_html(const Summary& summary, const RunSettings& settings) {
  const double bred = mean_offspring_bred(summary, settings);
  return QStringLiteral(
             "<b>Blind chance</b> would draw 27<sup>28</sup> &asymp; %1 random strings on average "
             "before one is the phrase.<br><b>Selection</b> bred %2 offspring per run on average "
             "here, and %3 of the runs reached the phrase: about %4 times fewer.")
      .arg(scientific_html(blind_chance_strings), scientific_html(bred),
           QLocale().toString(summary.reached_share() * 100, 'f', 1) + QStringLiteral("&nbsp;%"),
           scientific_html(blind_chance_strings / std::max(bred, 1.0)));
}

QString progress_text(const Progress& progress, double elapsed_seconds) {
  QString text = QStringLiteral("%1 of %2 runs").arg(number(progress.done), number(progress.total));
  if (const auto left = seconds_left(progress, elapsed_seconds))
    text += QStringLiteral(", %1 left").arg(QString::fromStdString(duration_text(*left)));
  return text;
}

QString settings_text(const RunSettings& settings) {
  return QStringLiteral("Generations needed at %1 % mutations, %2 offspring, limit %3")
      .arg(settings.mutation_percent)
      .arg(number(settings.offspring_count), number(settings.max_generations));
}
