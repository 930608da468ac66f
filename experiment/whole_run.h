#pragma once

// One whole run on a generator of its own: a random start, then generations
// until the current fittest equals the target or the generation limit is
// reached, as the simulation's do_run computes them.

#include <atomic>
#include <cstdint>

#include "experiment/plan.h"
#include "experiment/run_generator.h"
#include "experiment/run_result.h"

// The generator of run number run of an experiment with seed seed. Each
// (seed, run) pair has a stream of its own, so that a run's outcome depends on
// nothing but its number, its settings and the seed.
RunGenerator generator_for_run(std::uint64_t seed, std::int64_t run);

// Computes the run and returns its outcome: at least one generation, at most
// max_generations. Returns generations 0 as soon as cancelled is seen set,
// which is checked at least every 65,536 offspring.
RunResult run_whole(const RunSettings& settings, RunGenerator& generator,
                    const std::atomic<bool>& cancelled);

// Run number run of an experiment with seed seed, computed alone.
RunResult run_alone(const RunSettings& settings, std::uint64_t seed, std::int64_t run);
