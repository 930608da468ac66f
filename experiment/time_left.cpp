/*
 * Extrapolates the time per finished run to the runs still open, and puts a duration into words of
 * at most two units.
 */
#include "experiment/time_left.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

std::optional<double> seconds_left(const Progress& progress, double elapsed_seconds) {
  if (progress.done <= 0) return std::nullopt;
  const auto left = static_cast<double>(progress.total - progress.done);
  return elapsed_seconds * left / static_cast<double>(progress.done);
}

std::string duration_text(double seconds) {
  // Rounding comes before the choice of unit, so 59.2 becomes 60 and reads "1 min 00 s", not "60
  // s".
  const auto whole = static_cast<long long>(std::ceil(std::max(seconds, 0.0)));
  char text[48];
  if (whole < 60)
    std::snprintf(text, sizeof text, "%lld s", whole);
  else if (whole < 3600)
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
  else
    std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole / 60 % 60);
  return text;
}
