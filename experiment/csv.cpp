#include "experiment/csv.h"

#include <charconv>

namespace {
// Appends value and a separator to line.
template <class Integer>
void append(std::string& line, Integer value, char separator) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
  line += separator;
}
}  // namespace

void write_csv(std::ostream& out, const ExperimentResults& results) {
  out << csv_header << '\n';
  std::string line;
  for (std::size_t index = 0; index < results.outcomes.size(); ++index) {
    const auto run = static_cast<std::int64_t>(index) + 1;
    const RunSettings& settings = results.plan.settings_of_run(run);
    const RunResult& outcome = results.outcomes[index];
    line.clear();
    append(line, run, ',');
    append(line, settings.mutation_percent, ',');
    append(line, settings.offspring_count, ',');
    append(line, settings.max_generations, ',');
    append(line, outcome.generations, ',');
    append(line, int{outcome.reached_target}, '\n');
    out << line;
  }
}
