#pragma once

// What the histogram of a setting's runs (experiment/statistics.h) holds by
// the exact law: the runs expected in each of its bins and at its limit.

#include <cstdint>
#include <vector>

#include "experiment/exact_law.h"
#include "experiment/statistics.h"

struct ExpectedHistogram {
  std::vector<double> counts;  // one per bin of the histogram
  double stopped = 0;          // at the limit
};

// For runs runs of law's setting, whose limit is histogram.limit: each bin
// gets runs times the chance of reaching the phrase at one of its
// generations, those beyond the limit left out.
ExpectedHistogram expected_histogram(const ExactLaw& law, const Histogram& histogram,
                                     std::int64_t runs);
