/*
 * Turns typed text and requested settings into checked values and a plan, throwing RuleError at
 * the first rule broken. Single fields go through read_number or read_seed. make_plan checks the
 * base values and sweeps, then the number of settings, then the number of runs, and fills in a
 * plan once all of these hold. An error keeps its unfilled text and its values beside the finished
 * message, so that a caller can fill a translated text with the same values.
 */
#include "experiment/rules.h"

#include <charconv>
#include <limits>

#include "evolution/settings.h"

namespace {
std::string text_of(std::int64_t value) {
  return std::to_string(value);
}

// Whether text is an integer of the main window's fields that does not fit
// in 32 bits: its digits are all right, there are too many of them.
bool is_long_integer(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  if (text.starts_with('-') || text.starts_with('+')) text.remove_prefix(1);
  int base = 10;
  // At most one prefix is removed: "$FF" leaves "FF" to be read in base 16, while "$$FF" fails
  // below at its second "$".
  for (const std::string_view prefix : {"0x", "0X", "$", "x", "X"}) {
    if (text.starts_with(prefix)) {
      text.remove_prefix(prefix.size());
      base = 16;
      break;
    }
  }
  // A sign or a prefix alone has no digits, so it is not a number that is too long.
  if (text.empty()) return false;
  for (const char c : text) {
    const bool decimal = c >= '0' && c <= '9';
    const bool hexadecimal = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!decimal && !(base == 16 && hexadecimal)) return false;
  }
  return true;
}

// Refuses value outside range.
void check_range(Input input, std::int64_t value, ValueRange range) {
  if (value < range.lowest)
    throw RuleError(input, rule_texts::too_small, {text_of(value), text_of(range.lowest)});
  if (value > range.highest)
    throw RuleError(input, rule_texts::too_large, {text_of(value), text_of(range.highest)});
}

// Both ends are checked before their order, so a From out of range is reported on its own field
// and not as a backwards sweep. Equal ends pass. The step is held to count_range whichever value
// is swept.
void check_sweep(const SweepRange& sweep, ValueRange range, Input whole, Input from, Input to,
                 Input step) {
  check_range(from, sweep.from, range);
  check_range(to, sweep.to, range);
  check_range(step, sweep.step, count_range);
  if (sweep.from > sweep.to)
    throw RuleError(whole, rule_texts::backwards, {text_of(sweep.from), text_of(sweep.to)});
}
}  // namespace

RuleError::RuleError(Input input, const char* text, std::vector<std::string> values)
    : std::invalid_argument(fill_placeholders(text, values)),
      input_(input),
      text_(text),
      values_(std::move(values)) {}

std::string fill_placeholders(std::string_view text, const std::vector<std::string>& values) {
  std::string filled;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A placeholder counts only if it has a value: with two values "%2" is replaced, while "%3" or
    // a "%" at the very end stays as it is.
    const bool placeholder = text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' &&
                             text[i + 1] <= '9' &&
                             static_cast<std::size_t>(text[i + 1] - '1') < values.size();
    if (placeholder) {
      filled += values[static_cast<std::size_t>(text[++i] - '1')];
    } else {
      filled += text[i];
    }
  }
  return filled;
}

std::int64_t read_number(Input input, std::string_view text, ValueRange range) {
  std::int64_t value = 0;
  try {
    value = integer_from_text(std::u16string(text.begin(), text.end()));
  } catch (const ConversionError&) {
    // Conversion fails both for text that is no integer and for digits that do not fit. The second
    // kind is reported as out of range, so "99999999999" is too large, not "not an integer".
    if (!is_long_integer(text))
      throw RuleError(input, rule_texts::not_an_integer, {std::string(text)});
    // No converted value exists here, so the sign alone tells which end of the range was passed.
    const bool negative = text.find('-') != std::string_view::npos;
    std::string digits(text);
    // is_long_integer has found a digit, so there is a character other than a blank to stop at.
    digits.erase(0, digits.find_first_not_of(' '));
    throw RuleError(input, negative ? rule_texts::too_small : rule_texts::too_large,
                    {digits, text_of(negative ? range.lowest : range.highest)});
  }
  check_range(input, value, range);
  return value;
}

std::uint64_t read_seed(std::string_view text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // from_chars stops at the first character it cannot use, so end must be the end of the text:
  // "12a" yields 12 but is refused. A number above 2^64 - 1 sets error.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw RuleError(Input::seed, rule_texts::not_a_seed,
                    {std::string(text), std::to_string(std::numeric_limits<std::uint64_t>::max())});
  return seed;
}

// The base values are checked even where a sweep replaces them, so base must be valid throughout.
void check_settings(const RunSettings& base, const std::optional<SweepRange>& mutation_sweep,
                    const std::optional<SweepRange>& offspring_sweep) {
  check_range(Input::mutations, base.mutation_percent, mutation_percent_range);
  check_range(Input::offspring, base.offspring_count, count_range);
  check_range(Input::max_generations, base.max_generations, count_range);
  if (mutation_sweep)
    check_sweep(*mutation_sweep, mutation_percent_range, Input::mutation_sweep,
                Input::mutation_sweep_from, Input::mutation_sweep_to, Input::mutation_sweep_step);
  if (offspring_sweep)
    check_sweep(*offspring_sweep, count_range, Input::offspring_sweep, Input::offspring_sweep_from,
                Input::offspring_sweep_to, Input::offspring_sweep_step);
}

ExperimentPlan make_plan(const PlanRequest& request) {
  check_settings(request.base, request.mutation_sweep, request.offspring_sweep);
  const std::int64_t settings =
      sweep_setting_count(request.mutation_sweep, request.offspring_sweep);
  // The settings are counted before the list is built, so an oversized sweep is refused without
  // building it. When both sweeps are given, the error names the offspring sweep.
  if (settings > most_settings)
    throw RuleError(request.offspring_sweep ? Input::offspring_sweep : Input::mutation_sweep,
                    rule_texts::too_many_settings, {text_of(settings), text_of(most_settings)});
  check_range(Input::runs, request.runs_per_setting, runs_range);
  // Dividing avoids a product that could overflow, and rounding down keeps the test exact: with a
  // limit of 10 and 3 runs per setting, 10 / 3 is 3, so 3 settings pass and 4 are refused.
  if (settings > most_runs / request.runs_per_setting)
    throw RuleError(Input::runs, rule_texts::too_many_runs,
                    {text_of(request.runs_per_setting), text_of(settings), text_of(most_runs)});
  ExperimentPlan plan;
  plan.settings = sweep_settings(request.base, request.mutation_sweep, request.offspring_sweep);
  plan.runs_per_setting = request.runs_per_setting;
  plan.seed = request.seed;
  return plan;
}
