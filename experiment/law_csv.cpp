#include "experiment/law_csv.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <string>

#include "experiment/exact_law.h"
#include "experiment/law_rows.h"

namespace {
void append(std::string& line, std::int64_t value, char separator) {
  char digits[24];
  line.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
  line += separator;
}

// Twelve significant digits, as printf's %.12g writes them in the C locale.
void append(std::string& line, double value, char separator) {
  char digits[32];
#if __cpp_lib_to_chars >= 201611L
  line.append(
      digits,
      std::to_chars(digits, digits + sizeof digits, value, std::chars_format::general, 12).ptr);
#else
  // A standard library without std::to_chars for doubles (emscripten's, for
  // the web edition): the same digits, with the decimal point put back should
  // the locale have changed it.
  const int length = std::snprintf(digits, sizeof digits, "%.12g", value);
  std::replace(digits, digits + length, *std::localeconv()->decimal_point, '.');
  line.append(digits, static_cast<std::size_t>(length));
#endif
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
