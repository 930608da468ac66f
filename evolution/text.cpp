/*
 * Formats integers through LineText and encodes UTF-16 as UTF-8, joining each surrogate pair into
 * one code point before its length of one to four bytes is chosen.
 */
#include "evolution/text.h"

#include "evolution/line_text.h"

std::u16string decimal_text(std::int32_t value) {
  // The string copies the characters while the temporary LineText still exists; returning the view
  // itself would outlive it.
  return std::u16string(LineText().append_decimal(value).view());
}

std::u16string number_field(std::int32_t value) {
  return std::u16string(LineText().append_number_field(value).view());
}

std::string to_utf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. Advancing i here consumes the
      // low half, which the next pass would otherwise treat as unpaired.
      c = 0x10000 + ((c - 0xD800) << 10u) + (text[++i] - 0xDC00);
    } else if (high || low) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6u));
      out += static_cast<char>(0x80 | (c & 0x3Fu));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12u));
      out += static_cast<char>(0x80 | ((c >> 6u) & 0x3Fu));
      out += static_cast<char>(0x80 | (c & 0x3Fu));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18u));
      out += static_cast<char>(0x80 | ((c >> 12u) & 0x3Fu));
      out += static_cast<char>(0x80 | ((c >> 6u) & 0x3Fu));
      out += static_cast<char>(0x80 | (c & 0x3Fu));
    }
  }
  return out;
}
