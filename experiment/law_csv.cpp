#include "experiment/law_csv.h"

#include <charconv>
#include <string>

#include "experiment/exact_law.h"
#include "experiment/law_rows.h"

namespace {
void append(std::string& line, std::int64_t value, char separator) {
  char digits[24];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  line += separator;
}

void append(std::string& line, double value, char separator) {
  char digits[32];
  line.append(
      digits,
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 12).ptr);
  line += separator;
}
}  // namespace

bool write_law_generations(std::ostream& out, const RunSettings& settings) {
  out << law_generations_header << '\n';
  LawRows rows(ScoreChain(settings.mutation_percent, settings.offspring_count));
  std::string line;
  for (std::int64_t g = 1; g <= settings.max_generations && out; ++g) {
    const LawRow row = rows.next();
    line.clear();
    append(line, row.generation, ',');
    append(line, row.probability, ',');
    append(line, row.cumulative, '\n');
    out << line;
  }
  return static_cast<bool>(out);
}

void write_law_setting(std::ostream& out, const RunSettings& settings) {
  const ScoreChain chain(settings.mutation_percent, settings.offspring_count);
  std::string line;
  append(line, std::int64_t{settings.mutation_percent}, ',');
  append(line, std::int64_t{settings.offspring_count}, ',');
  append(line, std::int64_t{settings.max_generations}, ',');
  append(line, ExactLaw(chain, settings.max_generations).reached_share(), ',');
  append(line, expected_generations(chain), '\n');
  out << line;
}
