#pragma once

// The phrase model: the alphabet, the target and the score.

#include <array>
#include <string_view>

inline constexpr int phrase_length = 28;

// A phrase is a value of exactly 28 UTF-16 characters; copying one copies its
// characters. Index 0 holds position 1.
using Phrase = std::array<char16_t, phrase_length>;

// The blank first, then A to Z.
inline constexpr std::u16string_view alphabet = u" ABCDEFGHIJKLMNOPQRSTUVWXYZ";

constexpr Phrase make_phrase(std::u16string_view text) {
  Phrase phrase{};
  for (int i = 0; i < phrase_length; ++i) phrase[i] = text[i];
  return phrase;
}

inline constexpr std::u16string_view target_text = u"METHINKS IT IS LIKE A VORLIX";
static_assert(target_text.size() == phrase_length);
inline constexpr Phrase target_phrase = make_phrase(target_text);

inline std::u16string_view as_text(const Phrase& phrase) {
  return {phrase.data(), phrase.size()};
}

// Returns 0 to 28: the positions at which phrase equals target_phrase.
inline int get_fitness_value(const Phrase& phrase) {
  int fitness = 0;
  for (int i = 0; i < phrase_length; ++i) fitness += phrase[i] == target_phrase[i];
  return fitness;
}
