// Fuzzes the CSV writer of the experiments' rows: a plan of up to four
// settings, runs of any results handed over in pieces of any size, and a
// writer that may refuse its text from some point on. What it took reads back
// as the header and one line per run with the run's own numbers; every text
// it was handed ends on a whole line; and once the writer refused, the sink
// said so and wrote nothing more.

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "experiment/csv.h"
#include "fuzz/fuzz_input.h"

namespace {

// The input read as numbers, then a generator seeded from what is left, so
// that a short input can still make runs enough for the 64 KiB buffer.
class Draws {
 public:
  Draws(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {
    std::seed_seq seeds(data, data + size);
    more_.seed(seeds);
  }
  std::uint32_t next() {
    if (at_ + 4 <= size_) {
      std::uint32_t value = 0;
      for (int i = 0; i < 4; ++i) value = value << 8 | data_[at_++];
      return value;
    }
    return static_cast<std::uint32_t>(more_());
  }
  std::int64_t within(std::int64_t lowest, std::int64_t highest) {
    return lowest + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(highest - lowest + 1));
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::mt19937 more_;
};

std::string expected_line(std::int64_t run, const RunSettings& s, const RunResult& r) {
  return std::to_string(run) + ',' + std::to_string(s.mutation_percent) + ',' +
         std::to_string(s.offspring_count) + ',' + std::to_string(s.max_generations) + ',' +
         std::to_string(r.generations) + ',' + (r.reached_target ? "1" : "0");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Draws draws(data, size);
  ExperimentPlan plan;
  plan.settings.resize(static_cast<std::size_t>(draws.within(1, 4)));
  for (RunSettings& s : plan.settings)
    s = {static_cast<std::int32_t>(draws.within(1, 100)),
         static_cast<std::int32_t>(draws.within(1, count_range.highest)),
         static_cast<std::int32_t>(draws.within(1, count_range.highest))};
  plan.runs_per_setting = draws.within(1, 1500);
  std::vector<RunResult> results(static_cast<std::size_t>(plan.total_runs()));
  for (RunResult& r : results)
    r = {static_cast<std::int32_t>(draws.within(1, count_range.highest)), draws.next() % 2 == 1};
  const std::int64_t accepted_texts = draws.within(0, 8);  // then the writer refuses

  std::string written;
  std::int64_t texts = 0;
  bool refused = false;
  CsvSink sink(plan, [&](std::string_view text) {
    if (refused) property_failed("a text handed over after the writer refused");
    if (text.empty() || text.back() != '\n') property_failed("a text not ending on a whole line");
    if (texts++ == accepted_texts) return !(refused = true);
    written += text;
    return true;
  });

  bool ok = true;
  for (std::size_t done = 0; ok && done < results.size();) {
    const auto piece = std::min<std::size_t>(results.size() - done,
                                             static_cast<std::size_t>(draws.within(1, 3000)));
    ok = sink.take(static_cast<std::int64_t>(done) + 1, {results.data() + done, piece});
    done += piece;
  }
  if (ok) ok = sink.flush();
  if (ok == refused) property_failed(refused ? "a refusal the sink did not report"
                                             : "a failure reported with no refusal");

  std::istringstream lines(written);
  std::string line;
  std::int64_t run = 0;
  while (std::getline(lines, line)) {
    if (run == 0) {
      if (line != csv_header) property_failed("the header reads \"" + line + "\"");
    } else if (line != expected_line(run, plan.settings_of_run(run),
                                     results[static_cast<std::size_t>(run - 1)])) {
      property_failed("run " + std::to_string(run) + " reads \"" + line + "\"");
    }
    ++run;
  }
  if (!refused && run != plan.total_runs() + 1) property_failed("lines missing");
  return 0;
}
