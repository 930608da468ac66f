#pragma once

// What every way of drawing all positions of an offspring at once shares. An
// offspring takes two steps of the generator's eight lanes: 64 bytes, read as
// 32 little-endian 16-bit draws in lane order, of which the first 28 belong
// to positions 1 to 28. A draw r gives v = (r * 27d) >> 16 (see MutationLaw).

#include <array>
#include <bit>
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

// The target's symbol numbers, one per position, and in the spare lanes a
// number that no draw gives, so that the vector code compares 32 lanes.
inline constexpr DrawLanes target_numbers = [] {
  DrawLanes numbers{};
  for (std::size_t j = 0; j < numbers.size(); ++j)
    numbers[j] = j < phrase_length ? symbol_number(target_phrase[j]) : not_a_symbol;
  return numbers;
}();

// The target's characters, one per position, and in the spare lanes one
// that no phrase holds, so that a phrase copied into 32 lanes with 0 in the
// spare ones matches the target where the phrase does.
inline constexpr DrawLanes target_characters = [] {
  DrawLanes characters{};
  for (std::size_t j = 0; j < characters.size(); ++j)
    characters[j] = j < phrase_length ? target_phrase[j] : 0xFFFF;
  return characters;
}();

// The offspring of parent that the drawn values give: a value below 27 puts
// that symbol in, any other leaves the parent's.
Phrase spell_offspring(const DrawLanes& values, const Phrase& parent);

// Draws the value of every rejected position again from words, in position
// order: bit j of rejected stands for position j + 1.
inline void redraw_rejected(DrawLanes& values, std::uint32_t rejected, std::uint32_t range,
                            WordGenerator& words) {
  for (; rejected != 0; rejected &= rejected - 1)
    values[std::countr_zero(rejected)] = static_cast<std::uint16_t>(words.below(range));
}
