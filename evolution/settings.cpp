/*
 * Turns the texts of the window's entry fields into integers in range and stores them in
 * run_state, writing defaults and corrected values back to the window. An empty field is filled
 * first, so the parse then reads the default like typed text. integer_from_text does the strict
 * conversion, and its callers clamp the result. Its exception passes through them before the
 * setting is assigned.
 */
#include "evolution/settings.h"

#include <algorithm>

#include "evolution/run_state.h"
#include "evolution/text.h"

namespace {
std::u16string conversion_message(std::u16string_view text) {
  std::u16string message = u"''";
  message += text;
  message += u"'' is not a valid integer value";
  return message;
}

int digit_value(char16_t c, int base) {
  // 99 lies above both bases, so a character that none of the tests accepts comes out as -1, as
  // does a digit too large for the base.
  int value = 99;
  if (c >= u'0' && c <= u'9') value = c - u'0';
  if (base == 16 && c >= u'a' && c <= u'f') value = c - u'a' + 10;
  if (base == 16 && c >= u'A' && c <= u'F') value = c - u'A' + 10;
  return value < base ? value : -1;
}

// Length of the hexadecimal prefix at the start of digits, 0 for decimal.
std::size_t hex_prefix_length(std::u16string_view digits) {
  if (digits.starts_with(u'$') || digits.starts_with(u'x') || digits.starts_with(u'X')) return 1;
  if (digits.starts_with(u"0x") || digits.starts_with(u"0X")) return 2;
  return 0;
}

void set_default_if_empty(EntryField field, std::u16string_view default_text) {
  if (main_view().entry_text(field).empty()) main_view().set_entry_text(field, default_text);
}

// Reads a count field into setting: empty gives the default "100", below 1
// gives 1, and the value is always written back as plain decimal.
void read_count(EntryField field, std::int32_t& setting) {
  set_default_if_empty(field, u"100");
  setting = std::max(integer_from_text(main_view().entry_text(field)), std::int32_t{1});
  // A hexadecimal entry changes its look here: "$1F" becomes "31".
  main_view().set_entry_text(field, decimal_text(setting));
}
}  // namespace

ConversionError::ConversionError(std::u16string_view text)
    : std::runtime_error(to_utf8(conversion_message(text))), message_(conversion_message(text)) {}

std::int32_t integer_from_text(std::u16string_view text) {
  std::u16string_view rest = text;
  while (rest.starts_with(u' ')) rest.remove_prefix(1);
  const bool negative = rest.starts_with(u'-');
  if (negative || rest.starts_with(u'+')) rest.remove_prefix(1);
  const std::size_t prefix = hex_prefix_length(rest);
  const int base = prefix > 0 ? 16 : 10;
  rest.remove_prefix(prefix);
  // A sign or prefix with nothing after it, such as "-" or "0x", is refused here, as is a blank
  // text; the loop below would take it as 0.
  if (rest.empty()) throw ConversionError(text);

  // Decimal values may reach 2^31 only when negated; hexadecimal ones fill 32 bits.
  const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull : 0x7FFFFFFFull + negative;
  std::uint64_t magnitude = 0;
  for (const char16_t c : rest) {
    const int digit = digit_value(c, base);
    if (digit < 0) throw ConversionError(text);
    // The check after each digit keeps magnitude at or below limit before this step, so the result
    // stays below 2^36 and cannot overflow 64 bits, however long the text is.
    magnitude = magnitude * base + digit;
    if (magnitude > limit) throw ConversionError(text);
  }
  const auto bits = static_cast<std::uint32_t>(magnitude);
  // Negating the unsigned value avoids signed overflow: "-2147483648" has the bits 0x80000000,
  // which negate to themselves and convert to -2^31. Without a sign, "$FFFFFFFF" gives -1.
  return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

std::int32_t get_percent() {
  set_default_if_empty(EntryField::Mutations, u"5");
  const std::int32_t value = integer_from_text(main_view().entry_text(EntryField::Mutations));
  if (value < 1) {
    main_view().set_entry_text(EntryField::Mutations, u"1");
    return 1;
  }
  if (value > 100) {
    main_view().set_entry_text(EntryField::Mutations, u"100");
    return 100;
  }
  return value;
}

void get_settings() {
  run_state.mutation_percent = get_percent();
  read_count(EntryField::MaxGen, run_state.max_generations);
  read_count(EntryField::Offspring, run_state.offspring_count);
}
