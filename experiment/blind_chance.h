#pragma once

// What blind chance would need: strings drawn wholly at random until one
// equals the target. Each equals it with probability 27^-28, so on average
// 27^28 strings are drawn.

#include "evolution/phrase.h"
#include "experiment/plan.h"
#include "experiment/statistics.h"

// 27^28, about 1.197 x 10^40.
inline constexpr double blind_chance_strings = [] {
  double strings = 1;
  for (int i = 0; i < phrase_length; ++i) strings *= static_cast<double>(alphabet.size());
  return strings;
}();

// Offspring a run of these settings bred on average: every generation breeds
// offspring_count of them.
inline double mean_offspring_bred(const Summary& summary, const RunSettings& settings) {
  return summary.mean * settings.offspring_count;
}
