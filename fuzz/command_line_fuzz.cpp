// Fuzzes the options of vorlix-experiment: the input's lines are the words
// after the program's name. Every command line is either read into a plan
// within the documented ranges or refused with a UsageError of one line;
// nothing else may escape, and reading the same words twice gives the same.

#include <algorithm>
#include <string>
#include <vector>

#include "experiment_cli/options.h"
#include "fuzz/fuzz_input.h"

namespace {

std::vector<std::string> words_of(std::string_view bytes) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= bytes.size() && words.size() < 24) {
    const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
    words.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

bool in_ranges(const RunSettings& settings) {
  return mutation_percent_range.contains(settings.mutation_percent) &&
         count_range.contains(settings.offspring_count) &&
         count_range.contains(settings.max_generations);
}

// The plan as text, to compare two readings.
std::string shown(const CommandLine& line) {
  std::string text = std::to_string(line.threads) + ' ' + std::to_string(line.law.has_value()) +
                     ' ' + line.help + ' ' + std::to_string(line.plan.runs_per_setting) + ' ' +
                     std::to_string(line.seed_given ? line.plan.seed : 0);
  for (const RunSettings& s : line.plan.settings)
    text += ' ' + std::to_string(s.mutation_percent) + '/' + std::to_string(s.offspring_count) +
            '/' + std::to_string(s.max_generations);
  return text;
}

void check_plan(const CommandLine& line, const std::string& words) {
  if (line.threads < 1) property_failed("threads below 1 for " + words);
  if (!line.help.empty()) return;
  if (line.law) {
    if (!in_ranges(line.law->base)) property_failed("a law setting out of range for " + words);
    return;
  }
  const ExperimentPlan& plan = line.plan;
  if (plan.settings.empty() || !runs_range.contains(plan.runs_per_setting) ||
      plan.total_runs() > most_runs)
    property_failed("a plan's runs out of range for " + words);
  if (!std::all_of(plan.settings.begin(), plan.settings.end(), in_ranges))
    property_failed("a setting out of range for " + words);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> words =
      words_of(std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<const char*> argv{"vorlix-experiment"};
  std::string shown_words;
  for (const std::string& word : words) {
    argv.push_back(word.c_str());
    shown_words += " [" + word + "]";
  }
  const auto argc = static_cast<int>(argv.size());
  try {
    const CommandLine line = parse_command_line(argc, argv.data());
    check_plan(line, shown_words);
    const CommandLine again = parse_command_line(argc, argv.data());
    if (line.seed_given && shown(again) != shown(line))
      property_failed("two readings differ for" + shown_words);
  } catch (const UsageError& error) {
    const std::string message = error.what();
    if (message.empty() || message.find('\n') != std::string::npos)
      property_failed("a refusal that is not one line for" + shown_words + ": " + message);
  }
  return 0;
}
