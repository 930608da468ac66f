/*
 * Builds the message for a broken experiment rule by joining two translated parts: the window's
 * name for the field, chosen by the error's input, and the rule's own text with the error's values
 * put in.
 */
#include "experiment_window/rule_texts.h"

#include <QCoreApplication>

namespace {
QString field_name(Input input) {
  switch (input) {
    case Input::runs:
      return QCoreApplication::translate("RuleTexts", "Runs");
    case Input::mutations:
      return QCoreApplication::translate("RuleTexts", "% Mutations");
    case Input::offspring:
      return QCoreApplication::translate("RuleTexts", "Offspring");
    case Input::max_generations:
      return QCoreApplication::translate("RuleTexts", "Max Generations");
    case Input::seed:
      return QCoreApplication::translate("RuleTexts", "Seed");
    case Input::threads:
      return QCoreApplication::translate("RuleTexts", "Threads");
    // The two sweeps have the same field names, so the message alone doesn't tell which sweep is
    // meant.
    case Input::mutation_sweep:
    case Input::offspring_sweep:
      return QCoreApplication::translate("RuleTexts", "Sweep");
    case Input::mutation_sweep_from:
    case Input::offspring_sweep_from:
      return QCoreApplication::translate("RuleTexts", "From");
    case Input::mutation_sweep_to:
    case Input::offspring_sweep_to:
      return QCoreApplication::translate("RuleTexts", "To");
    case Input::mutation_sweep_step:
    case Input::offspring_sweep_step:
      return QCoreApplication::translate("RuleTexts", "Step");
  }
  // Reached only by a value outside the cases above; a new Input needs a case of its own, or its
  // message starts with an empty name.
  return {};
}

// The rule's text with its values, filled in one pass.
QString rule_text(const RuleError& error) {
  const QString text = QCoreApplication::translate(rule_context, error.text());
  QStringList values;
  for (const std::string& value : error.values()) values << QString::fromStdString(value);
  // The values go into a single arg call because chained calls would also replace a marker that a
  // value itself contained. From three values on only the first three are used.
  switch (values.size()) {
    case 0:
      return text;
    case 1:
      return text.arg(values[0]);
    case 2:
      return text.arg(values[0], values[1]);
    default:
      return text.arg(values[0], values[1], values[2]);
  }
}
}  // namespace

QString rule_message(const RuleError& error) {
  return QCoreApplication::translate("RuleTexts", "%1: %2")
      .arg(field_name(error.input()), rule_text(error));
}
