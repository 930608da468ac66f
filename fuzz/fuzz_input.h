#pragma once

// What the fuzz targets share: turning fuzzer bytes into field texts, and
// stopping with a readable report when a property fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Each byte stands for the character of the same code (so seed files are
// plain text), except that byte 0x01 and the two bytes after it, high byte
// first, stand for any UTF-16 code unit, surrogates included.
inline std::u16string fuzz_text(std::string_view bytes) {
  std::u16string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == 0x01 && i + 2 < bytes.size()) {
      const auto high = static_cast<unsigned char>(bytes[i + 1]);
      const auto low = static_cast<unsigned char>(bytes[i + 2]);
      text += static_cast<char16_t>(high << 8u | low);
      i += 2;
    } else {
      text += static_cast<char16_t>(byte);
    }
  }
  return text;
}

// A text as a C++ literal would show it, so that a failure names its input.
inline std::string quoted(std::u16string_view text) {
  std::string out = "u\"";
  for (const char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
      out += escape;
    }
  }
  return out + "\"";
}

// Stops the fuzzer with what went wrong; it keeps the input as a crash file.
[[noreturn]] inline void property_failed(const std::string& what) {
  std::fprintf(stderr, "property failed: %s\n", what.c_str());
  std::abort();
}
