/*
 * Writes the exact law as CSV, for one setting by generation or for a sweep by setting. A sweep
 * goes in batches: the threads fill a shared vector of lines, each index its own slot, and the
 * calling thread then writes them in index order, so the order of the rows does not depend on
 * which thread ends first.
 */
#include "experiment_cli/law_output.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/law_csv.h"
#include "experiment/on_threads.h"

namespace {
// The values a setting takes: those of its sweep, or its one value.
SweepRange values_of(const std::optional<SweepRange>& sweep, std::int32_t value) {
  // Equal ends make a range of one value, so an unswept setting fits the same index arithmetic.
  return sweep ? *sweep : SweepRange{.from = value, .to = value, .step = 1};
}

void write_sweep(std::ostream& out, const LawPlan& plan, int threads) {
  const SweepRange percents = values_of(plan.mutation_sweep, plan.base.mutation_percent);
  const SweepRange offspring = values_of(plan.offspring_sweep, plan.base.offspring_count);
  const std::int64_t settings = percents.count() * offspring.count();
  // Batches small enough that the first lines come at once, large enough to
  // keep every thread busy.
  const std::int64_t batch = std::int64_t{16} * threads;
  std::vector<std::string> lines(static_cast<std::size_t>(batch));
  out << law_settings_header << '\n';
  for (std::int64_t first = 0; first < settings && out; first += batch) {
    const std::int64_t count = std::min(batch, settings - first);
    on_threads(count, threads, [&](std::int64_t i) {
      const std::int64_t index = first + i;
      RunSettings setting = plan.base;
      // The percentage is the outer part of the index: with 20 offspring counts, index 45 is
      // percentage number 2 and offspring number 5, both counted from 0.
      setting.mutation_percent = percents.value(index / offspring.count());
      setting.offspring_count = offspring.value(index % offspring.count());
      std::ostringstream line;
      write_law_setting(line, setting);
      lines[static_cast<std::size_t>(i)] = line.str();
    });
    // The last batch may be shorter; the slots past count then still hold lines of the batch
    // before.
    for (std::int64_t i = 0; i < count; ++i) out << lines[static_cast<std::size_t>(i)];
  }
}
}  // namespace

void write_law(std::ostream& out, const LawPlan& plan, int threads) {
  if (plan.mutation_sweep || plan.offspring_sweep)
    write_sweep(out, plan, threads);
  else
    write_law_generations(out, plan.base);
}
