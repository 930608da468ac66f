#pragma once

// The rows of an experiment as comma-separated values: a header line, then
// one line per run in run order. reached_target is 1 or 0.

#include <functional>
#include <string>
#include <string_view>

#include "experiment/plan.h"
#include "experiment/run_sink.h"

inline constexpr std::string_view csv_header =
    "run,mutation_percent,offspring,max_generations,generations,reached_target";

// Writes the header and then a line for each run it takes through write,
// which returns false when it cannot take the text. The lines gather in a
// buffer that goes to write whenever it holds 64 KiB and at every flush.
class CsvSink : public RunSink {
 public:
  using Writer = std::function<bool(std::string_view text)>;
  CsvSink(const ExperimentPlan& plan, Writer write);

  bool take(std::int64_t first_run, std::span<const RunResult> results) override;
  bool flush() override;

 private:
  ExperimentPlan plan_;
  Writer write_;
  std::string buffer_;
};
