#pragma once

// The ways the breeding kernel can breed a generation, and the one it takes
// for a divisor. Every way of drawing all positions at once takes the same
// draws, and the choice between drawing gaps and drawing positions depends on
// the divisor alone, so that a seed gives the same offspring on every
// processor.

#include <cstdint>

enum class BreedingMethod {
  gaps,                   // draws the gap to the next mutated position; fastest at low
                          // rates; for divisors of 3 and more
  positions_plain,        // draws all 28 positions of an offspring at once, in plain code:
                          // the reference that the vector code agrees with
  positions_vector,       // the same draws in vector code, compiled for every processor of
                          // its kind (on x86-64 the baseline, SSE2)
  positions_vector_avx2,  // the same vector code compiled for AVX2, where the processor has it
};

// True where method runs on this processor: everywhere but for the AVX2
// compilation, which runs where the processor (and its system) says so.
bool method_available(BreedingMethod method);

// Gaps breed divisors of this and more (5 % and less), positions the rest.
inline constexpr std::int32_t gaps_from_divisor = 20;

// The method for a divisor of 1 to 100: gaps from gaps_from_divisor up, and
// otherwise the fastest compilation of the vector code that runs here.
BreedingMethod fastest_method(std::int32_t divisor);
