#pragma once

// What one run of an experiment ended with: a row of its results.

#include <cstdint>

struct RunResult {
  std::int32_t generations = 0;  // 1 to max_generations once the run is done; 0 before
  bool reached_target = false;   // the run ended on the target, not on the limit

  friend bool operator==(const RunResult&, const RunResult&) = default;
};
