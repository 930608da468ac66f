#include "experiment/experiment.h"

#include <algorithm>
#include <cassert>
#include <map>

#include "experiment/whole_run.h"

namespace {
// Takes of runs that may wait for the sink, per thread: enough that threads
// go on past a long run for a while, few enough to stay small.
constexpr std::int64_t buffered_takes_per_thread = 16;
}  // namespace

Experiment::Experiment(ExperimentPlan plan, RunSink& sink, int threads,
                       std::optional<std::int64_t> runs)
    : plan_(std::move(plan)),
      sink_(sink),
      total_runs_(std::min(runs.value_or(plan_.total_runs()), plan_.total_runs())),
      on_calling_thread_(threads == calling_thread) {
  assert(threads >= 0 && total_runs_ >= 1);
  // Settings of the same percentage share its law, which takes a while to build.
  std::map<std::int32_t, std::size_t> law_of_percent;
  for (const RunSettings& settings : plan_.settings) {
    const auto [found, added] = law_of_percent.try_emplace(settings.mutation_percent, laws_.size());
    if (added) laws_.push_back(MutationLaw::for_percent(settings.mutation_percent));
    law_of_setting_.push_back(found->second);
  }
  const std::int64_t workers = std::max(threads, 1);
  // Small takes keep the threads busy to the end although runs differ in
  // length; at least a few runs per take keep the shared counter quiet.
  runs_per_take_ = std::clamp<std::int64_t>(total_runs_ / (workers * 16), 1, 64);
  takes_ = (total_runs_ + runs_per_take_ - 1) / runs_per_take_;
  buffered_takes_ = std::min(takes_, workers * buffered_takes_per_thread);
  buffer_.resize(static_cast<std::size_t>(buffered_takes_ * runs_per_take_));
  slot_done_.assign(static_cast<std::size_t>(buffered_takes_), -1);
  if (on_calling_thread_) return;
  const int started = static_cast<int>(std::min<std::int64_t>(threads, takes_));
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

std::int64_t Experiment::runs_in_take(std::int64_t take) const {
  return std::min(runs_per_take_, total_runs_ - take * runs_per_take_);
}

void Experiment::work() {
  for (std::int64_t take = next_take(); take >= 0; take = next_take()) {
    const std::int64_t done = run_take(take, runs_in_take(take));
    hand_over(take, done);
    if (done < runs_in_take(take)) break;
  }
  threads_working_.fetch_sub(1, std::memory_order_release);
}

void Experiment::run_some(std::int64_t runs) {
  assert(on_calling_thread_ && runs >= 1);
  // Takes hold runs_per_take_ runs; the slice ends with the take that reaches runs.
  for (std::int64_t done = 0; done < runs;) {
    const std::int64_t take = next_take();
    if (take < 0) return;
    const std::int64_t take_done = run_take(take, runs_in_take(take));
    hand_over(take, take_done);
    done += take_done;
  }
}

std::int64_t Experiment::next_take() {
  std::unique_lock lock(mutex_);
  room_.wait(lock, [this] {
    return cancelled_.load(std::memory_order_relaxed) || stopped_ || next_take_ >= takes_ ||
           next_take_ < takes_handed_over_ + buffered_takes_;
  });
  if (cancelled_.load(std::memory_order_relaxed) || stopped_ || next_take_ >= takes_) return -1;
  return next_take_++;
}

std::int64_t Experiment::run_take(std::int64_t take, std::int64_t most_runs) {
  RunResult* slot = buffer_.data() + (take % buffered_takes_) * runs_per_take_;
  std::int64_t done = 0;
  for (; done < most_runs; ++done) {
    const std::int64_t run = take * runs_per_take_ + done + 1;
    const auto setting = static_cast<std::size_t>(plan_.setting_of_run(run));
    Generator generator = generator_for_run(plan_.seed, run);
    const RunResult outcome =
        run_whole(plan_.settings[setting], laws_[law_of_setting_[setting]], generator, cancelled_);
    if (outcome.generations == 0) break;  // cancelled in the middle of the run
    slot[done] = outcome;
  }
  runs_done_.fetch_add(done, std::memory_order_relaxed);
  return done;
}

void Experiment::hand_over(std::int64_t take, std::int64_t done) {
  std::unique_lock lock(mutex_);
  slot_done_[static_cast<std::size_t>(take % buffered_takes_)] = done;
  if (handing_over_) return;  // that thread hands this take over too
  handing_over_ = true;
  // The sink works without the lock, so that the other threads go on
  // meanwhile; after each of its calls the next slot is looked at again, for
  // a take finished in the meantime.
  bool taken_since_flush = false;
  for (;;) {
    const std::int64_t next = takes_handed_over_;
    const auto slot = static_cast<std::size_t>(next % buffered_takes_);
    if (!stopped_ && next < takes_ && slot_done_[slot] >= 0) {
      const std::int64_t ready = slot_done_[slot];
      lock.unlock();
      const bool go_on = ready == 0 || sink_.take(next * runs_per_take_ + 1,
                                                  {buffer_.data() + slot * runs_per_take_,
                                                   static_cast<std::size_t>(ready)});
      lock.lock();
      slot_done_[slot] = -1;
      runs_taken_ += ready;
      ++takes_handed_over_;
      taken_since_flush = true;
      if (!go_on) cancelled_.store(true, std::memory_order_relaxed);
      if (!go_on || ready < runs_in_take(next)) stopped_ = true;
      room_.notify_all();
    } else if (taken_since_flush) {
      lock.unlock();
      const bool flushed = sink_.flush();
      lock.lock();
      taken_since_flush = false;
      if (!flushed) {
        cancelled_.store(true, std::memory_order_relaxed);
        stopped_ = true;
        room_.notify_all();
      }
    } else {
      break;
    }
  }
  handing_over_ = false;
}

Progress Experiment::progress() const {
  return {.done = runs_done_.load(std::memory_order_relaxed), .total = total_runs_};
}

bool Experiment::finished() const {
  if (!on_calling_thread_) return threads_working_.load(std::memory_order_acquire) == 0;
  const std::scoped_lock lock(mutex_);
  return cancelled_.load(std::memory_order_relaxed) || stopped_ || takes_handed_over_ == takes_;
}

void Experiment::cancel() {
  const std::scoped_lock lock(mutex_);
  cancelled_.store(true, std::memory_order_relaxed);
  room_.notify_all();
}

ExperimentEnd Experiment::wait() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
  const std::scoped_lock lock(mutex_);
  return {.runs_taken = runs_taken_, .cancelled = runs_taken_ < total_runs_};
}

ExperimentResults run_experiment(const ExperimentPlan& plan, int threads) {
  TallySink sink(plan);
  Experiment experiment(plan, sink, threads);
  return sink.results(experiment.wait().cancelled);
}

std::vector<RunResult> experiment_rows(const ExperimentPlan& plan, int threads) {
  RowSink sink;
  Experiment experiment(plan, sink, threads);
  experiment.wait();
  return sink.rows();
}

int all_cores() {
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}
