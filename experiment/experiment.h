#pragma once

// Runs an experiment's runs on several threads. Each run draws from a
// generator of its own, derived from the seed and its run number, so the
// outcomes do not depend on the number of threads or on which thread finishes
// first.

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "evolution/mutation_law.h"
#include "experiment/results.h"

struct Progress {
  std::int64_t done = 0;   // runs finished so far
  std::int64_t total = 0;  // runs of the whole experiment
};

class Experiment {
 public:
  // Starts the runs of plan on threads threads (at least 1) and returns at
  // once. Throws std::bad_alloc when the rows do not fit in memory, and
  // std::system_error when a thread cannot be started.
  Experiment(ExperimentPlan plan, int threads);
  // Cancels what is still running and waits for the threads.
  ~Experiment();
  Experiment(const Experiment&) = delete;
  Experiment& operator=(const Experiment&) = delete;

  // Safe to call from any thread at any time.
  Progress progress() const;
  // True once every thread has stopped: all runs are done, or a cancel took
  // effect.
  bool finished() const;
  // Asks every thread to stop; each does within a few milliseconds.
  void cancel();

  // Waits for the threads and hands over the results; call it once.
  ExperimentResults wait();

 private:
  void work();

  ExperimentPlan plan_;
  std::int64_t total_runs_ = 0;
  std::vector<RunResult> outcomes_;
  std::vector<MutationLaw> laws_;  // one per setting, shared by the threads
  std::int64_t runs_per_take_ = 1;
  std::atomic<std::int64_t> next_run_index_ = 0;
  std::atomic<std::int64_t> runs_done_ = 0;
  std::atomic<int> threads_working_ = 0;
  std::atomic<bool> cancelled_ = false;
  std::vector<std::thread> threads_;
};

// Runs the whole experiment on threads threads and returns its results.
ExperimentResults run_experiment(const ExperimentPlan& plan, int threads);

// The number of threads the processor runs at once, at least 1.
int all_cores();
