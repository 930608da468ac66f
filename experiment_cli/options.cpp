#include "experiment_cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <optional>

#include "evolution/settings.h"
#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment/law_csv.h"

namespace {
constexpr int most_threads = 1024;
constexpr ValueRange threads_range{1, most_threads};

struct OptionTexts {
  std::string runs = "1000";
  std::optional<std::string> offspring, mutations, max_generations, seed, threads;
  std::optional<std::string> sweep_mutations, sweep_offspring;
  bool runs_given = false;
  bool law = false;
};

[[noreturn]] void refuse(const std::string& option, const std::string& problem) {
  throw UsageError(option + ": " + problem);
}

std::string range_text(ValueRange range) {
  return "(" + std::to_string(range.lowest) + " to " + std::to_string(range.highest) + ")";
}

// text as the main window reads a field, refused outside range.
std::int32_t read_number(const std::string& option, const std::string& text, ValueRange range,
                         const std::string& what = "") {
  std::int32_t value = 0;
  try {
    value = integer_from_text(std::u16string(text.begin(), text.end()));
  } catch (const ConversionError&) {
    refuse(option, what + "\"" + text + "\" is not an integer");
  }
  if (!range.contains(value)) refuse(option, what + text + " is out of range " + range_text(range));
  return value;
}

std::int32_t read_number(const std::string& option, const std::optional<std::string>& text,
                         ValueRange range, std::int32_t fallback) {
  return text ? read_number(option, *text, range) : fallback;
}

std::uint64_t read_seed(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    refuse("--seed", "\"" + text + "\" is not a whole number from 0 to 18446744073709551615");
  return seed;
}

// FROM:TO:STEP, each part a value of the swept setting's range.
SweepRange read_sweep(const std::string& option, const std::string& text, ValueRange range) {
  const std::size_t first_colon = text.find(':');
  const std::size_t second_colon = text.find(':', first_colon + 1);
  if (first_colon == std::string::npos || second_colon == std::string::npos ||
      text.find(':', second_colon + 1) != std::string::npos)
    refuse(option, "\"" + text + "\" is not FROM:TO:STEP");
  SweepRange sweep;
  sweep.from = read_number(option, text.substr(0, first_colon), range, "FROM ");
  sweep.to = read_number(option, text.substr(first_colon + 1, second_colon - first_colon - 1),
                         range, "TO ");
  sweep.step = read_number(option, text.substr(second_colon + 1), count_range, "STEP ");
  if (sweep.from > sweep.to)
    refuse(option,
           "FROM " + std::to_string(sweep.from) + " is above TO " + std::to_string(sweep.to));
  return sweep;
}

// The sweep given with option, which replaces the single value of setting.
std::optional<SweepRange> read_sweep(const std::string& option,
                                     const std::optional<std::string>& text, ValueRange range,
                                     const std::string& setting, bool setting_given) {
  if (!text) return std::nullopt;
  if (setting_given) refuse(option, "cannot be combined with " + setting);
  return read_sweep(option, *text, range);
}

LawPlan read_law_plan(const OptionTexts& texts) {
  const RunSettings defaults;
  const RunSettings base{
      .mutation_percent = read_number("--mutations", texts.mutations, mutation_percent_range,
                                      defaults.mutation_percent),
      .offspring_count =
          read_number("--offspring", texts.offspring, count_range, defaults.offspring_count),
      .max_generations = read_number("--max-generations", texts.max_generations, count_range,
                                     defaults.max_generations)};
  const auto mutation_sweep =
      read_sweep("--sweep-mutations", texts.sweep_mutations, mutation_percent_range, "--mutations",
                 texts.mutations.has_value());
  const auto offspring_sweep = read_sweep("--sweep-offspring", texts.sweep_offspring, count_range,
                                          "--offspring", texts.offspring.has_value());
  return {base, mutation_sweep, offspring_sweep};
}

ExperimentPlan read_plan(const OptionTexts& texts) {
  const auto [base, mutation_sweep, offspring_sweep] = read_law_plan(texts);
  ExperimentPlan plan;
  plan.runs_per_setting = read_number("--runs", texts.runs, runs_range);
  const std::int64_t setting_count = sweep_setting_count(mutation_sweep, offspring_sweep);
  if (setting_count > most_runs / plan.runs_per_setting)
    refuse("--runs", std::to_string(plan.runs_per_setting) + " runs at each of " +
                         std::to_string(setting_count) + " settings are more than " +
                         std::to_string(most_runs) + " runs");
  plan.settings = sweep_settings(base, mutation_sweep, offspring_sweep);
  return plan;
}

void add_options(CLI::App& app, OptionTexts& texts) {
  // As with most programs, an option given twice takes its last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.get_formatter()->column_width(34);
  app.footer("Prints the header " + std::string(csv_header) +
             "\nand one row per run, in run order. The same seed and settings give the same "
             "rows\non any number of threads.\n\n"
             "With --law, prints the exact law of the settings instead of runs. For one "
             "setting:\nthe header " +
             std::string(law_generations_header) +
             " and one row for every\ngeneration up to the limit, with the chance of "
             "reaching the phrase at that\ngeneration and by it. For a sweep: the header\n" +
             std::string(law_settings_header) +
             "\nand one row per setting, expected_generations being those with no limit.\n\n"
             "Exit status 2 after a bad option or value.");
  app.add_option("--runs", texts.runs, "runs of each setting (default 1000)")
      ->type_name("N")
      ->each([&texts](const std::string&) { texts.runs_given = true; });
  app.add_option("--offspring", texts.offspring, "offspring per generation (default 100)")
      ->type_name("N");
  app.add_option("--mutations", texts.mutations, "percentage of mutations, 1 to 100 (default 5)")
      ->type_name("P");
  app.add_option("--max-generations", texts.max_generations,
                 "generation limit of a run (default 100)")
      ->type_name("N");
  app.add_option("--seed", texts.seed, "seed of the runs' generators (default: from the clock)")
      ->type_name("S");
  app.add_option("--threads", texts.threads, "threads to run on (default: all cores)")
      ->type_name("T");
  app.add_option("--sweep-mutations", texts.sweep_mutations,
                 "in place of --mutations: FROM, FROM+STEP, ... up to TO")
      ->type_name("FROM:TO:STEP");
  app.add_option("--sweep-offspring", texts.sweep_offspring,
                 "in place of --offspring: FROM, FROM+STEP, ... up to TO")
      ->type_name("FROM:TO:STEP");
  app.add_flag("--law", texts.law, "print the exact law of the settings instead of runs");
}

// --law computes instead of running, so the options of runs have no place.
void refuse_run_options_with_law(const OptionTexts& texts) {
  if (texts.runs_given) refuse("--runs", "cannot be combined with --law");
  if (texts.seed) refuse("--seed", "cannot be combined with --law");
}
}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app("Runs many whole runs of the simulation and prints one CSV row per run.",
               "vorlix-experiment");
  OptionTexts texts;
  add_options(app, texts);
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    CommandLine help_only;
    help_only.help = app.help();
    return help_only;
  } catch (const CLI::ParseError& error) {
    throw UsageError(error.what());
  }
  if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
    const bool option = extras.front().starts_with('-');
    refuse(extras.front(), option ? "no such option" : "unexpected argument");
  }
  CommandLine command_line;
  if (texts.law) {
    refuse_run_options_with_law(texts);
    command_line.law = read_law_plan(texts);
    command_line.threads =
        read_number("--threads", texts.threads, threads_range, std::min(all_cores(), most_threads));
    return command_line;
  }
  command_line.plan = read_plan(texts);
  command_line.threads =
      read_number("--threads", texts.threads, threads_range, std::min(all_cores(), most_threads));
  command_line.seed_given = texts.seed.has_value();
  command_line.plan.seed = texts.seed ? read_seed(*texts.seed) : clock_seed();
  return command_line;
}
