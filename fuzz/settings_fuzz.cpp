// Fuzzes get_settings on three field texts (the input's lines, in the order
// Mutations, MaxGen, Offspring) through the recording view: every field read
// holds its value and corrected text, a rejected field stops the reading where
// it stands, and reading the corrected texts again changes nothing.

#include <algorithm>
#include <array>
#include <optional>

#include "evolution/evolution.h"
#include "evolution/text.h"
#include "fuzz/fuzz_input.h"
#include "tests/recording_main_view.h"

namespace {

// The checks also take this as the order of reading: once one field is rejected, those at later
// indices must be untouched.
constexpr std::array fields = {EntryField::Mutations, EntryField::MaxGen, EntryField::Offspring};
constexpr std::array<std::u16string_view, 3> default_texts = {u"5", u"100", u"100"};
// Stored values are expected to be at least 1, so a negative one marks a field the reading never
// reached.
constexpr std::int32_t unread = -12345;  // no reading stores it

// What one reading leaves behind, compared as a whole; values follows the order of fields.
struct Reading {
  std::map<EntryField, std::u16string> texts;
  std::array<std::int32_t, 3> values{};
  std::optional<std::u16string> rejection;  // the error's message
  bool operator==(const Reading&) const = default;
};

Reading read_settings(RecordingMainView& view) {
  Reading reading;
  try {
    get_settings();
  } catch (const ConversionError& error) {
    // The snapshot below is taken after a rejection too, so it shows how far the reading got.
    reading.rejection = error.message();
  }
  reading.texts = view.fields;
  reading.values = {run_state.mutation_percent, run_state.max_generations,
                    run_state.offspring_count};
  return reading;
}

std::optional<std::int32_t> value_of(std::u16string_view text) {
  try {
    return integer_from_text(text);
  } catch (const ConversionError&) {
    return std::nullopt;
  }
}

// What reading one field must leave: its value and its text.
std::pair<std::int32_t, std::u16string> corrected(std::size_t field, std::u16string_view text,
                                                  std::int32_t value) {
  // Counts are rewritten in plain decimal, while a percentage within 1 to 100 keeps its typed
  // text: "$10" gives 16 in both, but the text becomes "16" for a count and stays "$10" for
  // Mutations.
  if (fields[field] != EntryField::Mutations) {
    const std::int32_t count = std::max(value, std::int32_t{1});
    return {count, decimal_text(count)};
  }
  if (value < 1) return {1, u"1"};
  if (value > 100) return {100, u"100"};
  return {value, std::u16string(text)};
}

std::string describe(const std::array<std::u16string, 3>& typed) {
  return "fields " + quoted(typed[0]) + ", " + quoted(typed[1]) + ", " + quoted(typed[2]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::array<std::u16string, 3> typed;
  for (std::size_t field = 0; field < typed.size(); ++field) {
    // The last field takes all that is left, further line breaks included. With too few lines the
    // later fields are empty: "5" and "100" alone leave Offspring "".
    const std::size_t end = field + 1 < typed.size() ? bytes.find('\n') : bytes.npos;
    typed[field] = fuzz_text(bytes.substr(0, end));
    // npos + 1 would wrap to 0 and remove nothing, giving the next field the same text again.
    bytes.remove_prefix(end == bytes.npos ? bytes.size() : end + 1);
  }

  RecordingMainView view;
  install_main_view(&view);
  // run_state outlives one input, so it is reset before each to keep a failure reproducible from
  // its input alone.
  run_state = RunState{};
  run_state.mutation_percent = run_state.max_generations = run_state.offspring_count = unread;
  for (std::size_t field = 0; field < fields.size(); ++field)
    view.fields[fields[field]] = typed[field];

  const Reading first = read_settings(view);

  bool stopped = false;
  for (std::size_t field = 0; field < fields.size(); ++field) {
    const std::u16string& text = first.texts.at(fields[field]);
    const std::int32_t value = first.values[field];
    // An empty field counts as its default text, both for the value and in the corrected text.
    const std::u16string read =
        typed[field].empty() ? std::u16string(default_texts[field]) : typed[field];
    const std::optional<std::int32_t> typed_value = value_of(read);
    const auto where = [&] { return describe(typed) + ", field " + std::to_string(field + 1); };
    if (stopped || !typed_value) {
      // Compared with the typed text, not the default: an empty field after the rejected one must
      // stay empty.
      if (text != typed[field] || value != unread)
        property_failed(where() + ": a field at or after the rejected one changed");
      if (!stopped && first.rejection != u"''" + read + u"'' is not a valid integer value")
        property_failed(where() + ": rejected without its message");
      stopped = true;
      continue;
    }
    if (std::pair{value, text} != corrected(field, read, *typed_value))
      property_failed(where() + ": stored " + std::to_string(value) + " and wrote " + quoted(text));
  }
  if (first.rejection && !stopped) property_failed(describe(typed) + ": rejected though valid");

  // run_state is not reset here, so fields never reached still hold unread, and a rejected input
  // must be rejected again with the same message.
  if (read_settings(view) != first)
    property_failed(describe(typed) + ": reading the corrected fields again changed them");
  // view is local to this call, so the installed pointer must not outlast it.
  install_main_view(nullptr);
  return 0;
}
