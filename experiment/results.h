#pragma once

// What an experiment found: its plan and the exact tally of each setting's
// runs.

#include <cstdint>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_sink.h"
#include "experiment/statistics.h"

struct ExperimentResults {
  ExperimentPlan plan;
  // One per setting of plan, in its order, over runs 1 to runs_kept: every
  // run unless the experiment was cancelled, else the runs before the first
  // one that was not done. Cutting there keeps the runs a fair sample, since
  // long runs are the ones still going.
  std::vector<RunTally> tallies;
  std::int64_t runs_kept = 0;
  bool cancelled = false;
};

// One summary for each setting of results that has at least one run kept.
struct SettingSummary {
  std::size_t setting = 0;  // index into plan.settings
  Summary summary;
};
std::vector<SettingSummary> summarise_settings(const ExperimentResults& results);

// Tallies each run it takes into its setting's tally.
class TallySink : public RunSink {
 public:
  explicit TallySink(const ExperimentPlan& plan);

  bool take(std::int64_t first_run, std::span<const RunResult> results) override;

  // The tallies of the runs taken so far, with plan and cancelled.
  ExperimentResults results(bool cancelled) const;

 private:
  ExperimentPlan plan_;
  std::vector<RunTally> tallies_;
  std::int64_t runs_taken_ = 0;
};

// Keeps the results of every run it takes, in run order: for small
// experiments and tests, since its memory grows with the runs.
class RowSink : public RunSink {
 public:
  bool take(std::int64_t first_run, std::span<const RunResult> results) override;
  const std::vector<RunResult>& rows() const { return rows_; }

 private:
  std::vector<RunResult> rows_;
};
