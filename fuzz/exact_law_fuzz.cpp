// Fuzzes the exact law's inputs, any settings the program accepts: its
// shares lie in 0 to 1 and sum to 1 (to the law's rounding, some 10^-16 a
// generation), its generations lie within the limit in
// their order (10th percentile, median, 90th), and what it expects with no
// limit is finite and at least 1.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "experiment/exact_law.h"
#include "fuzz/fuzz_input.h"

namespace {

std::int32_t read_number(const std::uint8_t*& data, std::size_t& size) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4 && size > 0; ++i, --size) value = value << 8 | *data++;
  return static_cast<std::int32_t>(value & 0x7fffffffu);
}

std::string shown(const RunSettings& s) {
  return std::to_string(s.mutation_percent) + "% mutations, " + std::to_string(s.offspring_count) +
         " offspring, limit " + std::to_string(s.max_generations);
}

constexpr double rounding = 1e-9;

bool share(double value) {
  return std::isfinite(value) && value >= -rounding && value <= 1 + rounding;
}

std::string exactly(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunSettings settings;
  settings.mutation_percent = 1 + read_number(data, size) % 100;
  settings.offspring_count = std::max(1, read_number(data, size));
  settings.max_generations = std::max(1, read_number(data, size));

  const LawSummary law = summarise_law(settings);
  const double limit = settings.max_generations;
  if (!share(law.reached_share) || !share(law.stopped_share) ||
      std::abs(law.reached_share + law.stopped_share - 1) > rounding)
    property_failed("shares " + exactly(law.reached_share) + " and " +
                    exactly(law.stopped_share) + " for " + shown(settings));
  if (law.reached_share > 0 &&
      !(1 <= law.percentile_10 && law.percentile_10 <= law.median &&
        law.median <= law.percentile_90 && law.percentile_90 <= limit && 1 <= law.mean &&
        law.mean <= limit * (1 + rounding)))
    property_failed("generations out of order or range for " + shown(settings));
  if (!std::isfinite(law.expected_generations) || law.expected_generations < 1)
    property_failed("expected generations " + std::to_string(law.expected_generations) +
                    " for " + shown(settings));
  return 0;
}
