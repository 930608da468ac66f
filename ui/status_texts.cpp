/*
 * Turns a run report into a translated sentence, picked by its event. In texts with %Ln, tr fills
 * in the count and picks its plural form; arg then puts the other numbers in the numbered places,
 * already formatted by the default locale.
 */
#include "ui/status_texts.h"

#include <QCoreApplication>
#include <QLocale>

namespace {
// The texts' context for their translations.
struct StatusTexts {
  // Gives the struct a static tr whose context is the name StatusTexts; translations are looked up
  // under that name, so renaming it loses them.
  Q_DECLARE_TR_FUNCTIONS(StatusTexts)
};

QString number(std::int32_t value) {
  return QLocale().toString(value);
}
}  // namespace

QString status_text(const RunReport& report) {
  const QString generation = number(report.generation);
  switch (report.event) {
    case RunEvent::prepared:
      return StatusTexts::tr("Running from the random start.");
    case RunEvent::generation:
      return StatusTexts::tr("Generation %1: %Ln of 28 letters match.", nullptr, report.score)
          .arg(generation);
    case RunEvent::stepped:
      // An offspring number of 0 means that none was chosen, so this text leaves it out.
      if (report.chosen_offspring == 0)
        return StatusTexts::tr(
                   "Step to generation %1, stopped before any offspring was bred: "
                   "%Ln of 28 letters match.",
                   nullptr, report.score)
            .arg(generation);
      // One arg call fills all three places at once, so inserted text is not searched for place
      // markers.
      return StatusTexts::tr("Step to generation %1: offspring %2 chosen, scoring %3 of 28.")
          .arg(generation, number(report.chosen_offspring), number(report.score));
    case RunEvent::reached:
      return StatusTexts::tr("Reached the phrase in %Ln generations.", nullptr, report.generation);
    case RunEvent::at_limit:
      // The plural follows the limit, not the score: limit 1000 and score 20 give "limit of 1,000
      // generations; 20 of 28" in an English locale.
      return StatusTexts::tr("Stopped at the limit of %Ln generations; %1 of 28 letters match.",
                             nullptr, report.limit)
          .arg(number(report.score));
    case RunEvent::paused:
      return StatusTexts::tr("Paused at generation %1; %Ln of 28 letters match.", nullptr,
                             report.score)
          .arg(generation);
    case RunEvent::resumed:
      return StatusTexts::tr("Continuing from generation %1.").arg(generation);
    // Leaves the switch for the sentence after it, which also ends the function for a value
    // outside the enumerators.
    case RunEvent::new_start:
      break;
  }
  return StatusTexts::tr("A new random start is drawn.");
}

QString ready_text() {
  return StatusTexts::tr("Ready: Run evolves the random start, Step breeds one generation.");
}
