/*
 * Turns settings, summaries and progress into the translated sentences of the Experiments window.
 * Numbers go through a few small helpers that round and format them in the user's locale, and
 * scientific_html takes over where they may grow huge. Some of the texts are rich text with HTML
 * tags and entities, others plain, so a helper that gives HTML must not be used in a plain one.
 */
#include "experiment_window/result_texts.h"

#include <algorithm>

#include <QCoreApplication>
#include <QLocale>
#include <cmath>

#include "experiment/blind_chance.h"
#include "experiment/time_left.h"

namespace {
QString number(double value) {
  return QLocale().toString(static_cast<qlonglong>(std::llround(value)));
}

// Takes a share from 0 to 1, so 0.985 gives 98.5. The entity keeps number and sign on one line and
// needs rich text to show.
QString percent(double share) {
  return QCoreApplication::translate("ResultTexts", "%1&nbsp;%")
      .arg(QLocale().toString(share * 100, 'f', 1));
}
}  // namespace

QString scientific_html(double value) {
  if (value < 1e6) return number(value);
  int exponent = static_cast<int>(std::floor(std::log10(value)));
  // Rounded to one decimal here rather than left to the formatting, so that the next step can see
  // a mantissa that rounds up to 10. 99,700,000 has exponent 7 and mantissa 9.97, which rounds to
  // 10 and becomes 1.0 with exponent 8.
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
  const QString blind =
      QCoreApplication::translate("ResultTexts",
                                  "<b>Blind chance</b> would draw 27<sup>28</sup> &asymp; %1 "
                                  "random strings on average before one is the phrase.")
          .arg(scientific_html(blind_chance_strings));
  // Settled first, since without a run that reached the phrase there is no figure per success to
  // work out. The limit is passed as the count for %n, which also lets a translation choose its
  // plural form.
  if (summary.reached == 0)
    return blind + QStringLiteral("<br>") +
           QCoreApplication::translate("ResultTexts",
                                       "No run reached the phrase within %n generations", nullptr,
                                       settings.max_generations);
  const double bred = offspring_per_phrase_found(summary, settings);
  // The divisor is kept at 1 or more, so the quotient can't exceed the blind chance figure itself.
  const QString fewer = scientific_html(blind_chance_strings / std::max(bred, 1.0));
  if (summary.stopped == 0)
    return blind + QStringLiteral("<br>") +
           QCoreApplication::translate("ResultTexts",
                                       "<b>Selection</b> bred %1 offspring per run on average "
                                       "here, and every run reached the phrase: about %2 times "
                                       "fewer.")
               .arg(scientific_html(bred), fewer);
  return blind + QStringLiteral("<br>") +
         QCoreApplication::translate(
             "ResultTexts",
             "<b>Selection</b> reached the phrase in %1 of the runs here and bred %2 offspring for "
             "each run that did, counting the offspring of the runs that stopped at the limit: "
             "about %3 times fewer.")
             .arg(percent(summary.reached_share()), scientific_html(bred), fewer);
}

QString progress_text(const Progress& progress, double elapsed_seconds) {
  // When no estimate of the time left is to be had, the text falls back to the counts alone.
  if (const auto left = seconds_left(progress, elapsed_seconds))
    return QCoreApplication::translate("ResultTexts", "%1 of %2 runs, %3 left")
        .arg(number(static_cast<double>(progress.done)),
             number(static_cast<double>(progress.total)),
             QString::fromStdString(duration_text(*left)));
  return QCoreApplication::translate("ResultTexts", "%1 of %2 runs")
      .arg(number(static_cast<double>(progress.done)), number(static_cast<double>(progress.total)));
}

QString settings_text(const RunSettings& settings) {
  return QCoreApplication::translate("ResultTexts",
                                     "Generations needed at %1 % mutations, %2 offspring, "
                                     "limit %3")
      .arg(settings.mutation_percent)
      .arg(number(settings.offspring_count), number(settings.max_generations));
}

namespace {

// "5", or "1 to 20" when the settings take more than one value.
QString value_span(const std::vector<RunSettings>& settings, std::int32_t RunSettings::*value) {
  // The settings must not be empty, as both iterators are dereferenced. The member pointer picks
  // the field, so one function serves mutations, offspring and limit, and the order of the
  // settings doesn't matter.
  const auto [lowest, highest] = std::minmax_element(
      settings.begin(), settings.end(),
      [value](const RunSettings& a, const RunSettings& b) { return a.*value < b.*value; });
  if ((*lowest).*value == (*highest).*value) return number((*lowest).*value);
  return QCoreApplication::translate("ResultTexts", "%1 to %2")
      .arg(number((*lowest).*value), number((*highest).*value));
}

}  // namespace

QString saved_chart_title(const ExperimentPlan* plan) {
  if (plan == nullptr)
    return QCoreApplication::translate("ResultTexts",
                                       "Generations a run needs on average with no limit");
  const QString settings =
      QCoreApplication::translate("ResultTexts", "%1 % mutations, %2 offspring, limit %3")
          .arg(value_span(plan->settings, &RunSettings::mutation_percent),
               value_span(plan->settings, &RunSettings::offspring_count),
               value_span(plan->settings, &RunSettings::max_generations));
  // The C locale writes the seed as bare digits without group separators, whatever the user's
  // locale, while the counts beside it are grouped the user's way.
  const QString seed = QLocale::c().toString(static_cast<qulonglong>(plan->seed));
  const QString runs =
      plan->settings.size() == 1
          ? QCoreApplication::translate("ResultTexts", "Runs: %1, seed %2")
                .arg(number(static_cast<double>(plan->runs_per_setting)), seed)
          : QCoreApplication::translate("ResultTexts", "Runs: %1 at each of %2 settings, seed %3")
                .arg(number(static_cast<double>(plan->runs_per_setting)),
                     number(static_cast<double>(plan->settings.size())), seed);
  return settings + u'\n' + runs;
}
