#pragma once

// Where an experiment hands its runs' results: in run order, as they finish.

#include <cstdint>
#include <span>

#include "experiment/run_result.h"

class RunSink {
 public:
  virtual ~RunSink() = default;

  // Takes the results of runs first_run, first_run + 1, ...: every run once,
  // in run order from run 1, and from one thread at a time. Returns false to
  // end the experiment, as a cancel does.
  virtual bool take(std::int64_t first_run, std::span<const RunResult> results) = 0;

  // Called when the sink has taken every run finished so far, so that a sink
  // that gathers its output can pass it on. Returns false as take does.
  virtual bool flush() { return true; }
};
