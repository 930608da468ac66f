/*
 * Turns the command line into a CommandLine, in two stages. CLI11 first collects the options as
 * plain texts in OptionTexts; then read_command_line turns these into numbers, sweeps and a plan
 * under the rules the experiment code supplies. The result holds a help text, a law to compute or
 * a plan to run. A broken rule arrives as a RuleError with the Input it concerns, which option_of
 * maps to the option's name, so that parse errors and rule errors both leave as UsageError.
 */
#include "experiment_cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <optional>

#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment/law_csv.h"
#include "experiment/rules.h"

namespace {
constexpr int most_threads = 1024;
constexpr ValueRange threads_range{1, most_threads};

// The values stay texts here, so that CLI11 does not interpret any number; an empty optional means
// the option was not given.
struct OptionTexts {
  std::string runs = "1000";
  std::optional<std::string> offspring, mutations, max_generations, seed, threads;
  std::optional<std::string> sweep_mutations, sweep_offspring;
  // Needed because runs starts with a default text, which cannot show whether the option was
  // given.
  bool runs_given = false;
  bool law = false;
};

// The options that take a value.
constexpr std::array value_options = {
    "--runs", "--offspring", "--mutations",       "--max-generations",
    "--seed", "--threads",   "--sweep-mutations", "--sweep-offspring"};

[[noreturn]] void refuse(const std::string& option, const std::string& problem) {
  throw UsageError(option + ": " + problem);
}

// The option, or the part of an option, that input was given with.
std::string option_of(Input input) {
  // There is no default case, so a compiler can warn when an Input is added without a name here;
  // the return after the switch serves a value that matches no case.
  switch (input) {
    case Input::runs:
      return "--runs";
    case Input::mutations:
      return "--mutations";
    case Input::offspring:
      return "--offspring";
    case Input::max_generations:
      return "--max-generations";
    case Input::seed:
      return "--seed";
    case Input::threads:
      return "--threads";
    case Input::mutation_sweep:
      return "--sweep-mutations";
    case Input::mutation_sweep_from:
      return "--sweep-mutations FROM";
    case Input::mutation_sweep_to:
      return "--sweep-mutations TO";
    case Input::mutation_sweep_step:
      return "--sweep-mutations STEP";
    case Input::offspring_sweep:
      return "--sweep-offspring";
    case Input::offspring_sweep_from:
      return "--sweep-offspring FROM";
    case Input::offspring_sweep_to:
      return "--sweep-offspring TO";
    case Input::offspring_sweep_step:
      return "--sweep-offspring STEP";
  }
  return "?";
}

// A value option last on the line or followed by another option has no value.
void refuse_missing_values(int argc, const char* const* argv) {
  // Starts at 1 because argv[0] is the program's name.
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // After "--" the arguments are no longer options, so they are not checked.
    if (argument == "--") return;
    const bool takes_value =
        std::find(value_options.begin(), value_options.end(), argument) != value_options.end();
    // "--runs --law" is refused here, while "--runs -5" passes and is left to the reading of the
    // number. The form "--runs=5" equals no entry of value_options and so is not looked at.
    if (takes_value && (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("--")))
      refuse(std::string(argument), "needs a value");
  }
}

std::int32_t read_setting(Input input, const std::optional<std::string>& text, ValueRange range,
                          std::int32_t fallback) {
  // Only a given text is held against range; the fallback is taken as it is.
  return text ? static_cast<std::int32_t>(read_number(input, *text, range)) : fallback;
}

// FROM:TO:STEP, each part a value of the swept setting's range.
SweepRange read_sweep(const std::string& text, ValueRange range, Input whole,
                      std::array<Input, 3> parts) {
  // In "1:20:1" the colons are at 1 and 4, so FROM is the 1 character before the first, TO the 4 -
  // 1 - 1 = 2 characters from position 2, and STEP the rest from position 5.
  const std::size_t first_colon = text.find(':');
  // Without a first colon, npos + 1 wraps to 0 and this search finds nothing either, so the test
  // below refuses the text.
  const std::size_t second_colon = text.find(':', first_colon + 1);
  if (first_colon == std::string::npos || second_colon == std::string::npos ||
      text.find(':', second_colon + 1) != std::string::npos)
    refuse(option_of(whole), "\"" + text + "\" is not FROM:TO:STEP");
  // A braced list is evaluated from left to right, so with several bad parts the first one is
  // reported. STEP is read within count_range, whatever range the ends have.
  return {
      .from = static_cast<std::int32_t>(read_number(parts[0], text.substr(0, first_colon), range)),
      .to = static_cast<std::int32_t>(read_number(
          parts[1], text.substr(first_colon + 1, second_colon - first_colon - 1), range)),
      .step = static_cast<std::int32_t>(
          read_number(parts[2], text.substr(second_colon + 1), count_range))};
}

// The sweep given with option, which replaces the single value of setting.
std::optional<SweepRange> read_sweep(const std::optional<std::string>& text, ValueRange range,
                                     Input whole, std::array<Input, 3> parts, Input setting,
                                     bool setting_given) {
  if (!text) return std::nullopt;
  // Comes before the text is read, so a clash with the single value is reported even when the
  // sweep itself is malformed.
  if (setting_given) refuse(option_of(whole), "cannot be combined with " + option_of(setting));
  return read_sweep(*text, range, whole, parts);
}

// The settings of the options, checked, and their sweeps, not built.
LawPlan read_settings(const OptionTexts& texts) {
  // The fallbacks are RunSettings' own initial values, so a default changed there takes effect
  // here, but the help texts in add_options state theirs separately.
  const RunSettings defaults;
  LawPlan settings;
  settings.base = {
      .mutation_percent = read_setting(Input::mutations, texts.mutations, mutation_percent_range,
                                       defaults.mutation_percent),
      .offspring_count =
          read_setting(Input::offspring, texts.offspring, count_range, defaults.offspring_count),
      .max_generations = read_setting(Input::max_generations, texts.max_generations, count_range,
                                      defaults.max_generations)};
  settings.mutation_sweep =
      read_sweep(texts.sweep_mutations, mutation_percent_range, Input::mutation_sweep,
                 {Input::mutation_sweep_from, Input::mutation_sweep_to, Input::mutation_sweep_step},
                 Input::mutations, texts.mutations.has_value());
  settings.offspring_sweep = read_sweep(
      texts.sweep_offspring, count_range, Input::offspring_sweep,
      {Input::offspring_sweep_from, Input::offspring_sweep_to, Input::offspring_sweep_step},
      Input::offspring, texts.offspring.has_value());
  // Runs before the choice between law and runs, so both are held to the same check of the base
  // and the sweeps together.
  check_settings(settings.base, settings.mutation_sweep, settings.offspring_sweep);
  return settings;
}

// --law computes instead of running, so the options of runs have no place.
void refuse_run_options_with_law(const OptionTexts& texts) {
  // The threads and the generation limit are not refused, since the law uses them too.
  if (texts.runs_given) refuse("--runs", "cannot be combined with --law");
  if (texts.seed) refuse("--seed", "cannot be combined with --law");
}

CommandLine read_command_line(const OptionTexts& texts) {
  CommandLine command_line;
  const LawPlan settings = read_settings(texts);
  // Read ahead of the branch for the law, which needs the threads as well. The default is capped
  // like a given value: a machine with 2048 cores gets 1024 threads.
  command_line.threads =
      static_cast<int>(texts.threads ? read_number(Input::threads, *texts.threads, threads_range)
                                     : std::min(all_cores(), most_threads));
  // Returns before make_plan, so a large sweep of the law is not built into a list of settings.
  if (texts.law) {
    refuse_run_options_with_law(texts);
    command_line.law = settings;
    return command_line;
  }
  // The default text of runs is read like a given one. The clock is asked for a seed only when
  // none was given.
  const PlanRequest request{.base = settings.base,
                            .mutation_sweep = settings.mutation_sweep,
                            .offspring_sweep = settings.offspring_sweep,
                            .runs_per_setting = read_number(Input::runs, texts.runs, runs_range),
                            .seed = texts.seed ? read_seed(*texts.seed) : clock_seed()};
  command_line.plan = make_plan(request);
  // Lets the caller print a seed drawn from the clock, without which the rows could not be made
  // again.
  command_line.seed_given = texts.seed.has_value();
  return command_line;
}

// Binds the options to the fields of texts by reference, so texts has to live until the app has
// parsed.
void add_options(CLI::App& app, OptionTexts& texts) {
  // As with most programs, an option given twice takes its last value.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  app.get_formatter()->column_width(34);
  // The headers and limits come from the constants the program works with, so the help follows
  // when they change.
  app.footer("Prints the header " + std::string(csv_header) +
             "\nand one row per run, in run order, as the runs finish. The same seed and settings"
             "\ngive the same rows on any number of threads. A sweep has at most " +
             std::to_string(most_settings) + " settings, an\nexperiment at most " +
             std::to_string(most_runs) +
             " runs in all.\n\n"
             "With --law, prints the exact law of the settings instead of runs. For one "
             "setting:\nthe header " +
             std::string(law_generations_header) +
             " and one row for every\ngeneration up to the limit, with the chance of "
             "reaching the phrase at that\ngeneration and by it. For a sweep: the header\n" +
             std::string(law_settings_header) +
             "\nand one row per setting, expected_generations being those with no limit.\n\n"
             "Exit status: 0 when every row was written; 1 when the output could not be\n"
             "written (a message names it); 2 after a bad option or value. When the reader of\n"
             "a pipe closes it, the program ends at once and quietly, as by SIGPIPE.");
  // The callback runs for a parsed value, so "--runs 1000" counts as given although the text
  // equals the default.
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
}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv) {
  CLI::App app("Runs many whole runs of the simulation and prints one CSV row per run.",
               "vorlix-experiment");
  OptionTexts texts;
  add_options(app, texts);
  // Unknown arguments are collected instead of thrown, so that they can be refused below by name.
  app.allow_extras();
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    // Help returns before any number is read, so a value out of range beside --help does not
    // matter.
    CommandLine help_only;
    help_only.help = app.help();
    return help_only;
  } catch (const CLI::ParseError& error) {
    // Throws its own message when an option lacks its value; only otherwise does the library's
    // message go out.
    refuse_missing_values(argc, argv);
    throw UsageError(error.what());
  }
  // Checked after a successful parse too, and ahead of the extras: "--runs --other" is reported as
  // --runs without a value, not as an unknown option.
  refuse_missing_values(argc, argv);
  // Only the first extra is named, which keeps the message to one line.
  if (const std::vector<std::string> extras = app.remaining(); !extras.empty()) {
    const bool option = extras.front().starts_with('-');
    refuse(extras.front(), option ? "no such option" : "unexpected argument");
  }
  try {
    // A UsageError thrown by refuse inside passes this handler untouched, as it is no RuleError.
    return read_command_line(texts);
  } catch (const RuleError& error) {
    refuse(option_of(error.input()), error.what());
  }
}
