#include "experiment/experiment.h"

#include <algorithm>
#include <cassert>

#include "experiment/whole_run.h"

Experiment::Experiment(ExperimentPlan plan, int threads)
    : plan_(std::move(plan)),
      total_runs_(plan_.total_runs()),
      outcomes_(static_cast<std::size_t>(total_runs_)) {
  assert(threads >= 1 && total_runs_ >= 1);
  laws_.reserve(plan_.settings.size());
  for (const RunSettings& settings : plan_.settings)
    laws_.push_back(MutationLaw::for_percent(settings.mutation_percent));
  const std::int64_t total = total_runs_;
  // Small takes keep the threads busy to the end although runs differ in
  // length; at least a few runs per take keep the shared counter quiet.
  runs_per_take_ = std::clamp<std::int64_t>(total / (std::int64_t{threads} * 16), 1, 64);
  const auto takes = (total + runs_per_take_ - 1) / runs_per_take_;
  const int started = static_cast<int>(std::min<std::int64_t>(threads, takes));
  threads_working_ = started;
  threads_.reserve(static_cast<std::size_t>(started));
  try {
    for (int i = 0; i < started; ++i) threads_.emplace_back([this] { work(); });
  } catch (...) {
    // The destructor does not run for a half-built experiment.
    cancel();
    for (std::thread& thread : threads_) thread.join();
    throw;
  }
}

Experiment::~Experiment() {
  cancel();
  for (std::thread& thread : threads_)
    if (thread.joinable()) thread.join();
}

void Experiment::work() {
  const std::int64_t total = total_runs_;
  while (!cancelled_.load(std::memory_order_relaxed)) {
    const std::int64_t first = next_run_index_.fetch_add(runs_per_take_, std::memory_order_relaxed);
    if (first >= total) break;
    const std::int64_t last = std::min(first + runs_per_take_, total);
    std::int64_t done = 0;
    for (std::int64_t index = first; index < last; ++index) {
      const std::int64_t run = index + 1;
      const auto setting = static_cast<std::size_t>(index / plan_.runs_per_setting);
      Generator generator = generator_for_run(plan_.seed, run);
      const RunResult outcome =
          run_whole(plan_.settings[setting], laws_[setting], generator, cancelled_);
      if (outcome.generations == 0) break;  // cancelled in the middle of the run
      outcomes_[static_cast<std::size_t>(index)] = outcome;
      ++done;
    }
    runs_done_.fetch_add(done, std::memory_order_relaxed);
  }
  threads_working_.fetch_sub(1, std::memory_order_release);
}

Progress Experiment::progress() const {
  return {.done = runs_done_.load(std::memory_order_relaxed), .total = total_runs_};
}

bool Experiment::finished() const {
  return threads_working_.load(std::memory_order_acquire) == 0;
}

void Experiment::cancel() {
  cancelled_.store(true, std::memory_order_relaxed);
}

ExperimentResults Experiment::wait() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  const auto not_done =
      std::find_if(outcomes_.begin(), outcomes_.end(),
                   [](const RunResult& outcome) { return outcome.generations == 0; });
  const bool cancelled = not_done != outcomes_.end();
  outcomes_.erase(not_done, outcomes_.end());
  return {.plan = std::move(plan_), .outcomes = std::move(outcomes_), .cancelled = cancelled};
}

ExperimentResults run_experiment(const ExperimentPlan& plan, int threads) {
  Experiment experiment(plan, threads);
  return experiment.wait();
}

int all_cores() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
