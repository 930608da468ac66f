// Fuzzes the integer conversion of the settings fields against a second
// reading of its rules, and checks that an accepted value reads back from its
// decimal text and that a rejected text is quoted whole in the message.

#include <charconv>
#include <cstring>
#include <optional>

#include "evolution/settings.h"
#include "evolution/text.h"
#include "fuzz/fuzz_input.h"

namespace {

// The same rules, read another way: the text split into blanks, sign, prefix
// and digits, and the digits' value taken by std::from_chars once leading
// zeros are gone and their count shows the value fits.
std::optional<std::int32_t> expected_value(std::u16string_view text) {
  std::size_t start = text.find_first_not_of(u' ');
  if (start == std::u16string_view::npos) return std::nullopt;
  const bool negative = text[start] == u'-';
  if (negative || text[start] == u'+') ++start;
  std::u16string_view rest = text.substr(start);

  int base = 10;
  for (const std::u16string_view prefix : {u"0x", u"0X", u"$", u"x", u"X"}) {
    if (rest.starts_with(prefix)) {
      base = 16;
      rest.remove_prefix(prefix.size());
      break;
    }
  }
  if (rest.empty()) return std::nullopt;

  std::string digits;
  for (const char16_t c : rest) {
    if (c > 0x7F) return std::nullopt;
    digits += static_cast<char>(c);
  }
  if (digits.find_first_not_of(base == 16 ? "0123456789abcdefABCDEF" : "0123456789") !=
      std::string::npos)
    return std::nullopt;
  digits.erase(0, digits.find_first_not_of('0'));
  if (digits.size() > (base == 16 ? 8u : 10u)) return std::nullopt;

  std::uint64_t magnitude = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
  if (base == 10) {
    if (magnitude > 2147483647u + (negative ? 1u : 0u)) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
  }
  // 32 bits as two's complement; a minus negates that, modulo 2^32.
  const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
  return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(bits)) : bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::u16string text = fuzz_text({reinterpret_cast<const char*>(data), size});
  const std::optional<std::int32_t> expected = expected_value(text);

  std::optional<std::int32_t> value;
  try {
    value = integer_from_text(text);
  } catch (const ConversionError& error) {
    const std::u16string message = u"''" + text + u"'' is not a valid integer value";
    if (error.message() != message) property_failed("message of " + quoted(text));
    // what() is a C string, which ends at the text's first NUL.
    if (std::strcmp(error.what(), to_utf8(message).c_str()) != 0)
      property_failed("what() of " + quoted(text));
  }

  if (value != expected) {
    property_failed(quoted(text) + (value ? " read as " + std::to_string(*value) : " rejected") +
                    (expected ? ", expected " + std::to_string(*expected) : ", expected rejected"));
  }
  if (value && integer_from_text(decimal_text(*value)) != *value)
    property_failed("decimal text of " + std::to_string(*value) + " reads back differently");
  return 0;
}
