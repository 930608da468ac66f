#pragma once

// The rules of an experiment's input, shared by the command line and the
// Experiments window: how a number and a seed are read, and what makes a
// plan. Each broken rule throws RuleError with the input it concerns, an
// English text with %1, %2, ... for its values, and those values; each front
// end names the input in its own words (an option, a field) and shows the
// text. The texts are marked for translation in the context rule_context:
// a window shows QCoreApplication::translate(rule_context, error.text())
// with the values filled in, and lupdate finds them when it is run with
// -tr-function-alias QT_TRANSLATE_NOOP+=EXPERIMENT_RULE_TEXT.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "experiment/plan.h"

#define EXPERIMENT_RULE_TEXT(context, text) text

inline constexpr const char* rule_context = "ExperimentRules";

// What a rule was broken on.
enum class Input {
  runs,
  mutations,
  offspring,
  max_generations,
  seed,
  threads,
  mutation_sweep,  // the sweep as a whole
  mutation_sweep_from,
  mutation_sweep_to,
  mutation_sweep_step,
  offspring_sweep,
  offspring_sweep_from,
  offspring_sweep_to,
  offspring_sweep_step,
};

class RuleError : public std::invalid_argument {
 public:
  // text is one of the texts below; values fill its %1, %2, ... in turn.
  RuleError(Input input, const char* text, std::vector<std::string> values);

  Input input() const { return input_; }
  // The English text, with its placeholders.
  const char* text() const { return text_; }
  const std::vector<std::string>& values() const { return values_; }
  // what() is the English text with the values filled in.

 private:
  Input input_;
  const char* text_;
  std::vector<std::string> values_;
};

// The texts of the broken rules.
namespace rule_texts {
inline constexpr const char* not_an_integer =
    EXPERIMENT_RULE_TEXT("ExperimentRules", "\"%1\" is not an integer");
inline constexpr const char* too_small =
    EXPERIMENT_RULE_TEXT("ExperimentRules", "%1 is too small: the smallest allowed is %2");
inline constexpr const char* too_large =
    EXPERIMENT_RULE_TEXT("ExperimentRules", "%1 is too large: the largest allowed is %2");
inline constexpr const char* not_a_seed =
    EXPERIMENT_RULE_TEXT("ExperimentRules", "\"%1\" is not a whole number from 0 to %2");
inline constexpr const char* backwards =
    EXPERIMENT_RULE_TEXT("ExperimentRules", "From %1 lies above To %2");
inline constexpr const char* too_many_settings = EXPERIMENT_RULE_TEXT(
    "ExperimentRules", "%1 settings are more than the %2 an experiment allows");
inline constexpr const char* too_many_runs =
    EXPERIMENT_RULE_TEXT("ExperimentRules",
                         "%1 runs at each of %2 settings are more than the %3 runs an experiment "
                         "allows");
}  // namespace rule_texts

// Fills the placeholders %1 to %9 of text with values in one pass, so that a
// value that itself holds "%2" stays as it is.
std::string fill_placeholders(std::string_view text, const std::vector<std::string>& values);

// The most settings a sweep may have, so that the window's table, charts and
// tallies stay readable and small.
inline constexpr std::int64_t most_settings = 10'000;

// Reads text as the main window reads a field (decimal, or hexadecimal after
// "$", "x" or "0x", after leading blanks and a sign), refused outside range:
// a number beyond it, however many digits it has, is too small or too large.
std::int64_t read_number(Input input, std::string_view text, ValueRange range);

// Reads text, decimal digits only, as a seed from 0 to 2^64 - 1.
std::uint64_t read_seed(std::string_view text);

// Checks the settings of an experiment or a law: each value in its range
// and each sweep's From not above its To. Throws RuleError.
void check_settings(const RunSettings& base, const std::optional<SweepRange>& mutation_sweep,
                    const std::optional<SweepRange>& offspring_sweep);

// What an experiment is asked to run.
struct PlanRequest {
  RunSettings base;                           // the settings that no sweep replaces
  std::optional<SweepRange> mutation_sweep;   // in place of base.mutation_percent
  std::optional<SweepRange> offspring_sweep;  // in place of base.offspring_count
  std::int64_t runs_per_setting = 1000;
  std::uint64_t seed = 0;
};

// The plan of request: every combination of the swept values, the
// percentages outer and the offspring counts inner. Throws RuleError as
// check_settings does, and for more than most_settings settings, runs per
// setting out of runs_range, or more than most_runs runs in all.
ExperimentPlan make_plan(const PlanRequest& request);
