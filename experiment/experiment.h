#pragma once

// Runs an experiment's runs on several threads, or in slices on the calling
// thread, and hands their results to a sink in run order as they finish.
// Each run draws from a generator of its own, derived from the seed and its
// run number, so the results do not depend on the number of threads or on
// which thread finishes first.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "evolution/mutation_law.h"
#include "experiment/plan.h"
#include "experiment/results.h"
#include "experiment/run_sink.h"

struct Progress {
  std::int64_t done = 0;   // runs finished so far
  std::int64_t total = 0;  // runs of the whole experiment
};

// How an experiment ended.
struct ExperimentEnd {
  std::int64_t runs_taken = 0;  // runs 1 to runs_taken went to the sink
  bool cancelled = false;       // by cancel() or by the sink: not every run went
};

class Experiment {
 public:
  // For threads: runs nothing until run_some() is called.
  static constexpr int calling_thread = 0;

  // Starts the runs of plan, handing their results to sink, which must
  // outlive the experiment; with threads threads (at least 1) it returns at
  // once. Finished runs wait for the sink in a buffer of at most 1,024 runs
  // a thread (16 takes of up to 64): threads that run that far ahead of a
  // long run wait for it, so that memory stays bounded. With runs, does only
  // runs 1 to runs (at least 1, at most the plan's). Throws
  // std::system_error when a thread cannot be started.
  Experiment(ExperimentPlan plan, RunSink& sink, int threads,
             std::optional<std::int64_t> runs = std::nullopt);
  // Cancels what is still running and waits for the threads.
  ~Experiment();
  Experiment(const Experiment&) = delete;
  Experiment& operator=(const Experiment&) = delete;

  // Safe to call from any thread at any time.
  Progress progress() const;
  // True once no more runs will be done: all are, or a cancel took effect.
  bool finished() const;
  // Asks every thread to stop; each does within a few milliseconds.
  void cancel();

  // For a calling_thread experiment: does the next runs, at most runs of
  // them (at least 1), on the calling thread and hands them to the sink.
  void run_some(std::int64_t runs);

  // Waits for the threads and tells how the experiment ended.
  ExperimentEnd wait();

 private:
  void work();
  // The next take, or -1 when there is none to do.
  std::int64_t next_take();
  // Runs the take's runs into its place in the buffer; returns how many
  // were done before a cancel.
  std::int64_t run_take(std::int64_t take, std::int64_t most_runs);
  // Marks take done and hands every take that is next in run order to the
  // sink, unless another thread is already doing so.
  void hand_over(std::int64_t take, std::int64_t done);
  std::int64_t runs_in_take(std::int64_t take) const;

  ExperimentPlan plan_;
  RunSink& sink_;
  std::int64_t total_runs_ = 0;
  std::vector<MutationLaw> laws_;            // shared by the threads
  std::vector<std::size_t> law_of_setting_;  // index into laws_ of each setting's law
  std::int64_t runs_per_take_ = 1;
  std::int64_t takes_ = 0;
  std::int64_t buffered_takes_ = 1;  // takes that may wait for the sink
  bool on_calling_thread_ = false;

  mutable std::mutex mutex_;
  std::condition_variable room_;  // a take was handed over or a cancel came
  // Guarded by mutex_: the runs of take t wait in buffer_ at slot t %
  // buffered_takes_; slot_done_ holds how many were done, or -1 while they
  // are not ready.
  std::vector<RunResult> buffer_;
  std::vector<std::int64_t> slot_done_;
  std::int64_t next_take_ = 0;
  std::int64_t takes_handed_over_ = 0;
  std::int64_t runs_taken_ = 0;
  bool handing_over_ = false;
  bool stopped_ = false;  // a take ended short or the sink refused: no more hand-overs

  std::atomic<std::int64_t> runs_done_ = 0;
  std::atomic<int> threads_working_ = 0;
  std::atomic<bool> cancelled_ = false;
  std::vector<std::thread> threads_;
};

// Runs the whole experiment on threads threads (at least 1) and returns the
// tally of its runs.
ExperimentResults run_experiment(const ExperimentPlan& plan, int threads);

// The result of every run of plan, in run order, computed on threads
// threads: for small experiments, since it holds 8 bytes per run.
std::vector<RunResult> experiment_rows(const ExperimentPlan& plan, int threads);

// The number of threads the processor runs at once, at least 1.
int all_cores();
