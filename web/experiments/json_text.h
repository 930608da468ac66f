/*
 * Appends JSON to one string in the order of the calls. Keys, values and opening brackets first
 * pass through separate(), which decides from two flags whether a comma is due. Nesting is not
 * tracked, so the caller must pair begin with end and give a key before each value in an object.
 */
#pragma once

// A small writer of JSON text, for what the experiments' binding hands the
// page: objects, arrays, numbers and plain strings.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

class JsonText {
 public:
  JsonText& begin_object() { return open('{'); }
  JsonText& end_object() { return close('}'); }
  JsonText& begin_array() { return open('['); }
  JsonText& end_array() { return close(']'); }

  // The key of the next value in an object.
  JsonText& key(std::string_view name) {
    separate();
    string_value(name);
    text_ += ':';
    after_key_ = true;
    return *this;
  }

  JsonText& value(std::string_view text) {
    separate();
    string_value(text);
    return *this;
  }
  // Without this overload a string literal would convert to bool and be written as true.
  JsonText& value(const char* text) { return value(std::string_view(text)); }
  JsonText& value(bool on) {
    separate();
    text_ += on ? "true" : "false";
    return *this;
  }
  JsonText& value(std::int64_t number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  JsonText& value(std::int32_t number) { return value(std::int64_t{number}); }
  JsonText& value(std::uint64_t number) {
    separate();
    text_ += std::to_string(number);
    return *this;
  }
  // Seventeen significant digits, enough to give back the same double; a
  // number that is not finite is null.
  JsonText& value(double number) {
    separate();
    if (!std::isfinite(number)) {
      text_ += "null";
      return *this;
    }
    char digits[32];
    // The longest result, such as -1.7976931348623157e+308, has 24 characters and fits; 0.1 gives
    // 0.10000000000000001.
    const int length = std::snprintf(digits, sizeof digits, "%.17g", number);
    text_.append(digits, static_cast<std::size_t>(length));
    return *this;
  }

  template <class Value>
  JsonText& field(std::string_view name, const Value& v) {
    key(name);
    return value(v);
  }

  const std::string& text() const { return text_; }

 private:
  JsonText& open(char bracket) {
    separate();
    text_ += bracket;
    first_ = true;
    return *this;
  }
  JsonText& close(char bracket) {
    text_ += bracket;
    // The closed container is itself an item of its parent, so what follows needs a comma, even
    // after an empty one: [[],1].
    first_ = false;
    return *this;
  }
  void separate() {
    // The value after a key follows the colon directly, without a comma.
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (!first_ && !text_.empty()) text_ += ',';
    first_ = false;
  }
  void string_value(std::string_view text) {
    text_ += '"';
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
        text_ += escaped;
      } else {
        // Bytes from 0x80 up, as in UTF-8, pass unchanged; the unsigned cast keeps them out of the
        // control range.
        text_ += c;
      }
    }
    text_ += '"';
  }

  std::string text_;
  bool first_ = true;
  bool after_key_ = false;
};
