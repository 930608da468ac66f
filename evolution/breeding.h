#pragma once

// The breeding kernel: breeds the offspring of one generation from a parent
// by the law of mutation, and chooses the first offspring with the highest
// score above 0 (the parent stays when none scores above 0). It reads no
// module state and draws only from the generator handed to it, so any number
// of threads may breed at once, each with its own generator.

#include <atomic>
#include <cstdint>
#include <limits>

#include "evolution/breeding_method.h"
#include "evolution/breeding_state.h"
#include "evolution/generator.h"
#include "evolution/mutation_law.h"
#include "evolution/phrase.h"

// Receives the offspring that are listed. The kernel builds an offspring as a
// phrase only when it is listed or beats the best so far.
class OffspringSink {
 public:
  virtual ~OffspringSink() = default;

  // Offspring numbered up to this are listed, the later ones are not. Asked
  // once at the start of every Generation::breed call.
  virtual std::int32_t listed_through() const = 0;

  // Takes one listed offspring, in number order, after it was weighed for
  // the choice. Returns false to end the generation after it.
  virtual bool list(std::int32_t number, const Phrase& offspring, int fitness) = 0;
};

// One generation, bred in as many calls as the caller likes: the best so far,
// the chosen offspring and its number are carried from call to call, and the
// draws do not depend on how the offspring are split between calls.
class Generation {
 public:
  // Offspring 1 to count of parent (none when count < 1), bred by the
  // fastest method for the law's divisor. law must outlive the generation.
  Generation(const Phrase& parent, std::int32_t count, const MutationLaw& law)
      : Generation(parent, 1, count, law, fastest_method(law.divisor())) {}

  // Offspring numbered first to last (none when last < first), first >= 1,
  // bred by method, which must be available and, for gaps, the law must draw
  // gaps.
  Generation(const Phrase& parent, std::int32_t first, std::int32_t last, const MutationLaw& law,
             BreedingMethod method);

  // Breeds the next offspring, at most at_most of them (at_most >= 1), or
  // fewer when the generation ends or the sink ends it. A null sink lists
  // none.
  void breed(Generator& generator, OffspringSink* sink = nullptr,
             std::int32_t at_most = std::numeric_limits<std::int32_t>::max());

  // Every offspring is bred, or the sink ended the generation.
  bool done() const { return state_.stopped || state_.next > state_.last; }

  // Number of the last offspring bred; first - 1 before any.
  std::int32_t bred_through() const { return static_cast<std::int32_t>(state_.next - 1); }

  // The first offspring with the highest score above 0 so far, or the parent.
  const Phrase& chosen() const { return state_.chosen; }
  // The chosen offspring's number; 0 while none is chosen.
  std::int32_t child() const { return state_.child; }
  // The chosen offspring's score; 0 while none is chosen.
  int best_fitness() const { return state_.best; }

 private:
  const MutationLaw* law_;
  BreedingMethod method_;
  BreedingState state_;
};

// Breeds a whole generation of count offspring without listing any. Returns
// the chosen phrase and sets child to its number only when one is chosen.
Phrase breed_generation(const Phrase& parent, std::int32_t count, const MutationLaw& law,
                        Generator& generator, std::int32_t& child);

// A phrase of 28 symbols, each drawn with chance 1/27.
Phrase random_phrase(Generator& generator);

struct RunOutcome {
  std::int32_t generations = 0;  // generations computed
  bool reached_target = false;   // the last one's chosen phrase is the target
  bool cancelled = false;        // cancel was set before the run ended
  Phrase fittest{};              // the current fittest after the last generation
};

// A whole run as the simulation's instant run computes it: generations of
// offspring_count offspring from start, each bred from the previous one's
// choice, until the target is reached or max_generations are computed (at
// least one generation). When cancel is given, it is checked before every
// generation and every 65,536 offspring, and a set flag ends the run there.
RunOutcome breed_run(const Phrase& start, std::int32_t offspring_count,
                     std::int32_t max_generations, const MutationLaw& law, Generator& generator,
                     const std::atomic<bool>* cancel = nullptr);

// Offspring per call of Generation::breed in breed_run and in the engine, so
// that long generations can be stopped between calls.
inline constexpr std::int32_t breeding_chunk = 65536;
