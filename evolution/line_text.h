#pragma once

// A log line built in place, in a fixed buffer on the stack: no heap
// allocation however many lines are built.

#include <array>
#include <cassert>
#include <charconv>
#include <cstdint>
#include <string_view>

class LineText {
 public:
  static constexpr std::size_t capacity = 64;

  LineText& append(std::u16string_view text) {
    assert(size_ + text.size() <= capacity);
    for (const char16_t c : text) chars_[size_++] = c;
    return *this;
  }

  // The decimal text of value: a minus sign for negatives, no blanks or zeros.
  LineText& append_decimal(std::int32_t value) {
    char digits[12];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    for (const char* d = digits; d != end; ++d) append_char(static_cast<char16_t>(*d));
    return *this;
  }

  // The last four characters of four blanks followed by the decimal text of
  // value: 7 gives "   7", 12345 gives "2345".
  LineText& append_number_field(std::int32_t value) {
    char digits[12];
    const char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = end - digits;
    for (auto i = length; i < 4; ++i) append_char(u' ');
    for (const char* d = length > 4 ? end - 4 : digits; d != end; ++d)
      append_char(static_cast<char16_t>(*d));
    return *this;
  }

  std::u16string_view view() const { return {chars_.data(), size_}; }

 private:
  void append_char(char16_t c) {
    assert(size_ < capacity);
    chars_[size_++] = c;
  }

  std::array<char16_t, capacity> chars_{};
  std::size_t size_ = 0;
};
