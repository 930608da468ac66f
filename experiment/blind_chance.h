#pragma once

// What blind chance would need: strings drawn wholly at random until one
// equals the target. Each equals it with probability 27^-28, so on average
// 27^28 strings are drawn for each one that is the phrase. Selection is
// measured the same way: offspring bred for each run that reached the phrase.

#include "evolution/phrase.h"
#include "experiment/plan.h"
#include "experiment/statistics.h"

// 27^28, about 1.197 x 10^40.
inline constexpr double blind_chance_strings = [] {
  double strings = 1;
  for (int i = 0; i < phrase_length; ++i) strings *= static_cast<double>(alphabet.size());
  return strings;
}();

// The offspring that the runs of summary, with settings, bred in all, those
// of the runs that stopped at the limit included, for each run that reached
// the phrase; summary.reached is at least 1.
inline double offspring_per_phrase_found(const Summary& summary, const RunSettings& settings) {
  const double generations = summary.mean * static_cast<double>(summary.reached) +
                             static_cast<double>(summary.stopped) * settings.max_generations;
  return generations * settings.offspring_count / static_cast<double>(summary.reached);
}
