#pragma once

// What a generation carries from one call of the kernel to the next, and the
// ways of breeding it (one per BreedingMethod).

#include <cstdint>

#include "evolution/generator.h"
#include "evolution/mutation_law.h"
#include "evolution/phrase.h"
#include "evolution/position_draws.h"

class OffspringSink;

struct BreedingState {
  Phrase parent{};
  int parent_fitness = 0;
  DrawLanes parent_matches{};  // 1 where parent equals the target
  Phrase chosen{};             // parent until an offspring scores above 0
  int best = 0;                // chosen's score; 0 while none is chosen
  std::int32_t child = 0;      // chosen's number; 0 while none is chosen
  std::int64_t next = 1;       // number of the next offspring to breed
  std::int64_t last = 0;       // number of the generation's last offspring
  bool stopped = false;        // the sink ended the generation
  // The gaps method's next mutation, its gap counted from the start of
  // offspring next; a gap of -1 until drawn.
  Mutation pending{-1, 0};

  // Keeps offspring number when it beats the best so far (strictly).
  void consider(std::int64_t number, int fitness, const Phrase& offspring) {
    if (fitness <= best) return;
    best = fitness;
    child = static_cast<std::int32_t>(number);
    chosen = offspring;
  }

  // Weighs offspring number for the choice and, when it is listed, hands it
  // to sink. Returns false when the sink ends the generation, and marks the
  // generation stopped.
  bool take(std::int64_t number, int fitness, const Phrase& offspring, bool listed,
            OffspringSink* sink) {
    consider(number, fitness, offspring);
    return !listed || list(*sink, number, offspring, fitness);
  }

 private:
  bool list(OffspringSink& sink, std::int64_t number, const Phrase& offspring, int fitness);
};

// Each breeds offspring state.next to end (end <= state.last), handing those
// numbered up to listed_through to sink (which may be null when none is
// listed), and stops early when the sink says so.
void breed_by_gaps(BreedingState& state, const MutationLaw& law, Generator& generator,
                   OffspringSink* sink, std::int64_t listed_through, std::int64_t end);
void breed_by_positions_plain(BreedingState& state, const MutationLaw& law, Generator& generator,
                              OffspringSink* sink, std::int64_t listed_through, std::int64_t end);
void breed_by_positions_vector(BreedingState& state, const MutationLaw& law, Generator& generator,
                               OffspringSink* sink, std::int64_t listed_through, std::int64_t end);
// Only where method_available(BreedingMethod::positions_vector_avx2).
void breed_by_positions_vector_avx2(BreedingState& state, const MutationLaw& law,
                                    Generator& generator, OffspringSink* sink,
                                    std::int64_t listed_through, std::int64_t end);
