#pragma once

// Small conversions between numbers and the simulation's UTF-16 texts.

#include <cstdint>
#include <string>
#include <string_view>

// The decimal text of value: a minus sign for negatives, no blanks or zeros.
std::u16string decimal_text(std::int32_t value);

// The last four characters of four blanks followed by the decimal text of
// value: 7 gives "   7", 12345 gives "2345".
std::u16string number_field(std::int32_t value);

// UTF-8 form of text; an unpaired surrogate becomes U+FFFD.
std::string to_utf8(std::u16string_view text);
