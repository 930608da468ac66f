#pragma once

// The rows an experiment produced: its plan and the outcome of each run done,
// in run order.

#include <cstdint>
#include <span>
#include <vector>

#include "experiment/plan.h"
#include "experiment/run_result.h"

struct ExperimentResults {
  ExperimentPlan plan;
  // Runs 1 to outcomes.size(): every run unless the experiment was cancelled,
  // else the runs before the first one that was not done. Cutting there keeps
  // the rows a fair sample, since long runs are the ones still going.
  std::vector<RunResult> outcomes;
  bool cancelled = false;

  // The outcomes of the settings at index setting of plan.settings (possibly
  // fewer than runs_per_setting, or none, after a cancel).
  std::span<const RunResult> outcomes_of_setting(std::size_t setting) const;
};
