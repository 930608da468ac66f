/*
 * Takes in run results batch by batch, as one tally per setting or as plain rows, and turns
 * tallies into summaries.
 */
#include "experiment/results.h"

#include <cassert>

std::vector<SettingSummary> summarise_settings(const ExperimentResults& results) {
  std::vector<SettingSummary> summaries;
  // A setting without kept runs is skipped, so a summary's place in the list can differ from its
  // setting index.
  for (std::size_t setting = 0; setting < results.tallies.size(); ++setting)
    if (results.tallies[setting].runs() > 0)
      summaries.push_back({setting, summarise(results.tallies[setting])});
  return summaries;
}

TallySink::TallySink(const ExperimentPlan& plan) : plan_(plan), tallies_(plan.settings.size()) {}

bool TallySink::take(std::int64_t first_run, std::span<const RunResult> results) {
  // Batches must join without a gap, because the run number alone selects the tally.
  assert(first_run == runs_taken_ + 1);
  std::int64_t run = first_run;
  for (const RunResult& outcome : results)
    tallies_[static_cast<std::size_t>(plan_.setting_of_run(run++))].add(outcome);
  // From run 5, three results leave run at 8, so 7 is stored.
  runs_taken_ = run - 1;
  return true;
}

ExperimentResults TallySink::results(bool cancelled) const {
  return {.plan = plan_, .tallies = tallies_, .runs_kept = runs_taken_, .cancelled = cancelled};
}

bool RowSink::take([[maybe_unused]] std::int64_t first_run, std::span<const RunResult> results) {
  assert(first_run == static_cast<std::int64_t>(rows_.size()) + 1);
  rows_.insert(rows_.end(), results.begin(), results.end());
  return true;
}
