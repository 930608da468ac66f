/*
 * Scales the exact law's chances by the number of runs, bin by bin, to set beside a histogram of
 * actual runs.
 */
#include "experiment/law_histogram.h"

#include <algorithm>
#include <cassert>

ExpectedHistogram expected_histogram(const ExactLaw& law, const Histogram& histogram,
                                     std::int64_t runs) {
  assert(law.max_generations() == histogram.limit);
  const auto scale = static_cast<double>(runs);
  ExpectedHistogram expected{.counts = {}, .stopped = scale * law.stopped_share()};
  for (std::size_t bin = 0; bin < histogram.counts.size(); ++bin) {
    // Bins are cut to generations 1 to the limit: with starts at 0 and 10, the first covers 1 to
    // 9.
    const std::int64_t first = std::max<std::int64_t>(histogram.bin_start(bin), 1);
    const std::int64_t last =
        std::min<std::int64_t>(histogram.bin_start(bin + 1) - 1, law.max_generations());
    expected.counts.push_back(scale * law.reached_within(first, last));
  }
  return expected;
}
