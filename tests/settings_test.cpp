/*
 * Checks how typed settings become numbers, in two layers. integer_from_text is tested alone on
 * decimal and hexadecimal texts, together with the message of the ConversionError it throws.
 * get_settings is then tested through the fixture's view: a text is put in a field, the call
 * stores a number in run_state, and the field may be rewritten with the corrected text. The last
 * tests pin down what remains when a field is rejected: the fields before it are already stored,
 * and it and those after it are untouched.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "evolution/text.h"
#include "tests/case_name.h"
#include "tests/simulation_fixture.h"

namespace {

struct ConversionCase {
  const char* name;
  std::u16string text;
  std::optional<std::int32_t> value;  // nullopt: rejected
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
  *os << "\"" << to_utf8(c.text) << "\" ";
  // Tests the optional itself, not the number, so a text that reads as 0 still counts as accepted.
  if (c.value)
    *os << "reads as " << *c.value;
  else
    *os << "is rejected";
}

class IntegerConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(IntegerConversion, reads_whole_text_or_rejects_it) {
  const ConversionCase& c = GetParam();
  if (c.value) {
    EXPECT_EQ(integer_from_text(c.text), *c.value);
  } else {
    // Rejection is reported only by the exception; there is no special return value to compare.
    EXPECT_THROW(integer_from_text(c.text), ConversionError);
  }
}

constexpr std::nullopt_t rejected = std::nullopt;

// The smallest value is written as -2147483647 - 1 because 2147483648 alone does not fit a 32-bit
// int. Hexadecimal letters may mix case: $aBc is 10 * 256 + 11 * 16 + 12 = 2748. The minus applies
// after the 32 bits are read as signed, so -$FFFFFFFF is the negative of -1, which is 1.
const ConversionCase conversions[] = {
    // decimal, signs, leading blanks and zeros
    {"zero", u"0", 0},
    {"leading_zeros", u"007", 7},
    {"leading_blanks", u"  42", 42},
    {"plus_sign", u"+7", 7},
    {"minus_sign", u"-3", -3},
    {"blanks_then_minus", u"  -12", -12},
    {"largest", u"2147483647", 2147483647},
    {"smallest", u"-2147483648", -2147483647 - 1},
    {"above_largest", u"2147483648", rejected},
    {"below_smallest", u"-2147483649", rejected},
    {"twenty_digits", u"99999999999999999999", rejected},
    // hexadecimal prefixes, 32 bits as two's complement, minus before the prefix
    {"dollar_10_is_16", u"$10", 16},
    {"x_10_is_16", u"x10", 16},
    {"capital_X_10_is_16", u"X10", 16},
    {"0x_10_is_16", u"0x10", 16},
    {"0X_mixed_case_digits", u"0X1f", 31},
    {"dollar_mixed_case_digits", u"$aBc", 2748},
    {"dollar_FFFFFFFF_is_minus_1", u"$FFFFFFFF", -1},
    {"dollar_80000000_is_smallest", u"$80000000", -2147483647 - 1},
    {"dollar_leading_zeros", u"$000000000FF", 255},
    {"minus_dollar", u"-$10", -16},
    {"minus_dollar_FFFFFFFF_is_1", u"-$FFFFFFFF", 1},
    {"plus_0x", u"+0x7", 7},
    {"dollar_above_32_bits", u"$100000000", rejected},
    {"dollar_not_a_digit", u"$G", rejected},
    {"0x_twice_x", u"0xx1", rejected},
    {"x_after_a_digit", u"1x10", rejected},
    {"x_after_two_zeros", u"00x10", rejected},
    // nothing may follow the number, and something must be there
    {"empty", u"", rejected},
    {"blanks_only", u"   ", rejected},
    {"trailing_blank", u"12 ", rejected},
    {"leading_tab", u"\t5", rejected},
    {"blank_after_minus", u"- 5", rejected},
    {"two_signs", u"+-5", rejected},
    {"dollar_alone", u"$", rejected},
    {"0x_alone", u"0x", rejected},
    {"minus_alone", u"-", rejected},
    {"letters", u"abc", rejected},
    {"decimal_point", u"1.5", rejected},
    {"fullwidth_digit", u"\uFF11", rejected},
};

INSTANTIATE_TEST_SUITE_P(Texts, IntegerConversion, ::testing::ValuesIn(conversions), case_name);

TEST(ConversionErrorMessage, quotes_the_whole_text_between_doubled_apostrophes) {
  try {
    integer_from_text(u" 12 ");
    FAIL() << "accepted";
  } catch (const ConversionError& error) {
    // The blanks around 12 are part of the quoted text. message() holds UTF-16, and what() gives
    // the same words as UTF-8 bytes.
    EXPECT_EQ(error.message(), u"'' 12 '' is not a valid integer value");
    EXPECT_STREQ(error.what(), "'' 12 '' is not a valid integer value");
  }
  // Characters beyond ASCII show the encoding: the first takes two bytes in UTF-8 and the second
  // three. The apostrophe after \xac also ends that escape, which would otherwise take in any
  // hexadecimal digits following it.
  EXPECT_STREQ(ConversionError(u"\u00e9\u20ac").what(),
               "''\xc3\xa9\xe2\x82\xac'' is not a valid integer value");
}

// value is what run_state holds after get_settings, and written_back is what the field then shows.
// The two can differ in form: the percentage $10 is stored as 16 but still shown as $10.
struct CorrectionCase {
  const char* name;
  EntryField field;
  std::u16string typed;
  std::int32_t value;
  std::u16string written_back;
};

void PrintTo(const CorrectionCase& c, std::ostream* os) {
  // Indexed by the enumerator's number, so the names must stay in the order of EntryField.
  const char* fields[] = {"Mutations", "MaxGen", "Offspring"};
  *os << fields[static_cast<int>(c.field)] << " typed \"" << to_utf8(c.typed) << "\" stores "
      << c.value << " and shows \"" << to_utf8(c.written_back) << "\"";
}

// Takes the parameter through WithParamInterface because SimulationTest already derives from
// ::testing::Test, and TestWithParam would bring in a second copy of that base.
class FieldCorrection : public SimulationTest,
                        public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(FieldCorrection, stores_value_and_writes_corrected_text) {
  const CorrectionCase& c = GetParam();
  // Only the field under test is set. The other two keep the view's initial texts, which
  // get_settings has to accept for the case to reach its checks.
  view.fields[c.field] = c.typed;
  get_settings();
  const std::int32_t stored = c.field == EntryField::Mutations ? run_state.mutation_percent
                              : c.field == EntryField::MaxGen  ? run_state.max_generations
                                                               : run_state.offspring_count;
  EXPECT_EQ(stored, c.value);
  EXPECT_EQ(view.fields[c.field], c.written_back);
}

constexpr auto Mutations = EntryField::Mutations;
constexpr auto MaxGen = EntryField::MaxGen;
constexpr auto Offspring = EntryField::Offspring;

// Percentages are held within 1 to 100, while the counts have a lower limit of 1 and no upper one
// below the largest 32-bit integer. $FFFFFFFF reads as -1 and is therefore raised to 1 instead of
// becoming a huge count. Only an empty field gets a default: 5 for the percentage, 100 for the
// counts.
const CorrectionCase corrections[] = {
    // the percentage is written back only when clamped or defaulted
    {"Mutations_0_is_raised_to_1", Mutations, u"0", 1, u"1"},
    {"Mutations_negative_is_raised_to_1", Mutations, u"-3", 1, u"1"},
    {"Mutations_250_is_lowered_to_100", Mutations, u"250", 100, u"100"},
    {"Mutations_leading_zeros_kept", Mutations, u"007", 7, u"007"},
    {"Mutations_leading_blanks_kept", Mutations, u"  42", 42, u"  42"},
    {"Mutations_hexadecimal_kept", Mutations, u"$10", 16, u"$10"},
    {"Mutations_empty_defaults_to_5", Mutations, u"", 5, u"5"},
    {"Mutations_100_kept", Mutations, u"100", 100, u"100"},
    // the counts are always written back as plain decimal, at least 1
    {"MaxGen_0_is_raised_to_1", MaxGen, u"0", 1, u"1"},
    {"MaxGen_leading_blanks_dropped", MaxGen, u"  42", 42, u"42"},
    {"MaxGen_dollar_hex_as_decimal", MaxGen, u"$10", 16, u"16"},
    {"MaxGen_x_hex_as_decimal", MaxGen, u"x10", 16, u"16"},
    {"MaxGen_0X_hex_as_decimal", MaxGen, u"0X10", 16, u"16"},
    {"MaxGen_plus_sign_dropped", MaxGen, u"+7", 7, u"7"},
    {"MaxGen_dollar_FFFFFFFF_is_raised_to_1", MaxGen, u"$FFFFFFFF", 1, u"1"},
    {"MaxGen_largest_kept", MaxGen, u"2147483647", 2147483647, u"2147483647"},
    {"MaxGen_smallest_is_raised_to_1", MaxGen, u"-2147483648", 1, u"1"},
    {"MaxGen_empty_defaults_to_100", MaxGen, u"", 100, u"100"},
    {"Offspring_empty_defaults_to_100", Offspring, u"", 100, u"100"},
    {"Offspring_negative_is_raised_to_1", Offspring, u"-5", 1, u"1"},
    {"Offspring_leading_zeros_dropped", Offspring, u"0007", 7, u"7"},
};

INSTANTIATE_TEST_SUITE_P(Fields, FieldCorrection, ::testing::ValuesIn(corrections), case_name);

using GetSettings = SimulationTest;

TEST_F(GetSettings, rejected_field_stops_reading_after_storing_the_fields_before_it) {
  // 77 and 66 differ from the default of 100, so a value stored by mistake would show.
  run_state.max_generations = 77;
  run_state.offspring_count = 66;
  view.fields[Mutations] = u"250";
  view.fields[MaxGen] = u"abc";
  // An empty field would be filled with its default of 100 if it were read, so finding it still
  // empty proves that reading stopped at MaxGen.
  view.fields[Offspring] = u"";

  EXPECT_THROW(get_settings(), ConversionError);

  // The settings are not stored as one unit: 250 has already been lowered to 100, stored and
  // written back when MaxGen throws.
  EXPECT_EQ(run_state.mutation_percent, 100);
  EXPECT_EQ(view.fields[Mutations], u"100");
  EXPECT_EQ(run_state.max_generations, 77);
  EXPECT_EQ(view.fields[MaxGen], u"abc");
  EXPECT_EQ(run_state.offspring_count, 66);
  EXPECT_EQ(view.fields[Offspring], u"") << "a field after the rejected one was read";
}

TEST_F(GetSettings, blanks_only_get_no_default_and_are_rejected_as_typed) {
  // Two blanks are not an empty field. They reach the conversion unchanged, which finds no digits,
  // and the message quotes both of them.
  view.fields[Offspring] = u"  ";
  try {
    get_settings();
    FAIL() << "accepted";
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.message(), u"''  '' is not a valid integer value");
  }
  EXPECT_EQ(view.fields[Offspring], u"  ");
}

}  // namespace
