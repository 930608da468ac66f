/*
 * Builds the progress line as plain text without a line end, so that the caller can redraw it in
 * place.
 */
#include "experiment_cli/progress_bar.h"

#include <cstdio>

#include "experiment/time_left.h"

namespace {
constexpr int bar_width = 30;
}

std::string progress_line(const Progress& progress, double elapsed_seconds) {
  // Needs a total of at least 1.
  const double share = static_cast<double>(progress.done) / static_cast<double>(progress.total);
  // Rounds down, as the percentage does: 699 of 2000 runs is 0.3495, which gives 10 marks and 34%.
  const int filled = static_cast<int>(share * bar_width);
  std::string line = "[" + std::string(filled, '#') + std::string(bar_width - filled, ' ') + "]";
  char figures[96];
  std::snprintf(figures, sizeof figures, " %3d%%  %lld/%lld runs", static_cast<int>(share * 100),
                static_cast<long long>(progress.done), static_cast<long long>(progress.total));
  line += figures;
  if (const auto left = seconds_left(progress, elapsed_seconds))
    line += ", " + duration_text(*left) + " left";
  return line;
}
