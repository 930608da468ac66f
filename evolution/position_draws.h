#pragma once

// What both ways of drawing every position at once share. An offspring takes
// four steps of the generator's four lanes: 64 bytes, read as 32 little-endian
// 16-bit draws, of which the first 28 belong to positions 1 to 28.

#include <array>
#include <cstdint>

#include "evolution/phrase.h"

inline constexpr int draws_per_offspring = 32;

// A symbol's number in the alphabet, or not_a_symbol.
inline constexpr std::uint16_t not_a_symbol = 0x7FFF;
constexpr std::uint16_t symbol_number(char16_t symbol) {
  if (symbol == u' ') return 0;
  if (symbol >= u'A' && symbol <= u'Z') return static_cast<std::uint16_t>(symbol - u'A' + 1);
  return not_a_symbol;
}

// The phrase's symbol numbers in 32 lanes. The four spare lanes hold pad,
// which no draw gives.
inline std::array<std::uint16_t, draws_per_offspring> symbol_lanes(const Phrase& phrase,
                                                                   std::uint16_t pad) {
  std::array<std::uint16_t, draws_per_offspring> lanes{};
  lanes.fill(pad);
  for (int j = 0; j < phrase_length; ++j) lanes[j] = symbol_number(phrase[j]);
  return lanes;
}
