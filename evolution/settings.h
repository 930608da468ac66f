#pragma once

// The three run settings, read from the window's entry fields.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

// A field's text is not an integer. message() is the text shown to the user;
// what() is its UTF-8 form.
class ConversionError : public std::runtime_error {
 public:
  explicit ConversionError(std::u16string_view text);
  const std::u16string& message() const { return message_; }

 private:
  std::u16string message_;
};

// Reads the whole text as a signed 32-bit integer: leading blanks, one sign,
// then decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or
// "0X" (at most 32 bits, taken as two's complement), and nothing after them.
// Throws ConversionError for any other text.
std::int32_t integer_from_text(std::u16string_view text);

// Returns the percentage of mutations, 1 to 100. Fills an empty Mutations
// field with "5" and writes a clamped value back; a value in range stays as
// typed.
std::int32_t get_percent();

// Reads mutation_percent, max_generations and offspring_count, in that order,
// storing each as soon as its field is converted and writing corrected texts
// back. Throws ConversionError at the first field that is not an integer,
// which keeps its text, its old value and the fields after it unread.
void get_settings();
