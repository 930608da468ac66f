#pragma once

// The exact law along a sweep of one setting, at every value between the
// sweep's ends rather than only at the swept ones: the curve the sweep chart
// draws beside the runs.

#include <atomic>
#include <cstdint>
#include <vector>

#include "experiment/exact_law.h"
#include "experiment/plan.h"

enum class SweptSetting { mutation_percent, offspring_count };

struct LawPoint {
  std::int32_t value = 0;  // of the swept setting
  LawSummary law;
};

// The values from to to (from <= to): every whole value when there are at
// most most_values (at least 2) of them, else most_values of them spread
// evenly, both ends included.
std::vector<std::int32_t> curve_values(std::int32_t from, std::int32_t to,
                                       std::int32_t most_values = 1000);

// The law at each of values of the swept setting, with base's other
// settings, on threads threads (1: on the calling thread); percentages of one
// divisor, which share their law, are computed once. A set cancel, checked
// between settings, ends the work early with no points.
std::vector<LawPoint> law_curve(const RunSettings& base, SweptSetting swept,
                                const std::vector<std::int32_t>& values, int threads,
                                const std::atomic<bool>* cancel = nullptr);
