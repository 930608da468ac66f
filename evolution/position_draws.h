#pragma once

// What every way of drawing all positions of an offspring at once shares. An
// offspring takes two steps of the generator's eight lanes: 64 bytes, read as
// 32 little-endian 16-bit draws in lane order, of which the first 28 belong
// to positions 1 to 28. A draw r gives v = (r * 27d) >> 16 (see MutationLaw).

#include <array>
#include <cstdint>

#include "evolution/generator.h"
#include "evolution/phrase.h"

inline constexpr int draws_per_offspring = 32;
using DrawLanes = std::array<std::uint16_t, draws_per_offspring>;

// A symbol's number in the alphabet, or not_a_symbol.
inline constexpr std::uint16_t not_a_symbol = 0x7FFF;
constexpr std::uint16_t symbol_number(char16_t symbol) {
  const std::size_t number = alphabet.find(symbol);
  return number == alphabet.npos ? not_a_symbol : static_cast<std::uint16_t>(number);
}

// What the vector code compares with, in 32 lanes: the target's symbol
// numbers (spare lanes hold a number no draw gives), and where the parent
// matches the target (all ones).
struct ParentLanes {
  DrawLanes target{};
  DrawLanes matches{};
};
ParentLanes parent_lanes(const Phrase& parent);

// The offspring of parent that the drawn values give: a value below 27 puts
// that symbol in, any other leaves the parent's.
Phrase spell_offspring(const DrawLanes& values, const Phrase& parent);

// Draws the value of every rejected position again from words, in position
// order: bit j of rejected stands for position j + 1.
void redraw_rejected(DrawLanes& values, std::uint32_t rejected, std::uint32_t range,
                     WordGenerator& words);
