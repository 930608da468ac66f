#include <gtest/gtest.h>

#include <optional>

#include "tests/simulation_fixture.h"

namespace {

struct ConversionCase {
  std::u16string text;
  std::optional<std::int32_t> value;  // nullopt: rejected
};

class IntegerConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(IntegerConversion, reads_whole_text_or_rejects_it) {
  const ConversionCase& c = GetParam();
  if (c.value) {
    EXPECT_EQ(integer_from_text(c.text), *c.value);
  } else {
    EXPECT_THROW(integer_from_text(c.text), ConversionError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntegerConversion,
    ::testing::Values(
        // decimal, signs, leading blanks and zeros
        ConversionCase{u"0", 0}, ConversionCase{u"007", 7}, ConversionCase{u"  42", 42},
        ConversionCase{u"+7", 7}, ConversionCase{u"-3", -3}, ConversionCase{u"  -12", -12},
        ConversionCase{u"2147483647", 2147483647}, ConversionCase{u"-2147483648", -2147483647 - 1},
        ConversionCase{u"2147483648", std::nullopt}, ConversionCase{u"-2147483649", std::nullopt},
        ConversionCase{u"99999999999999999999", std::nullopt},
        // hexadecimal prefixes, 32 bits as two's complement, minus before the prefix
        ConversionCase{u"$10", 16}, ConversionCase{u"x10", 16}, ConversionCase{u"X10", 16},
        ConversionCase{u"0x10", 16}, ConversionCase{u"0X1f", 31}, ConversionCase{u"$aBc", 2748},
        ConversionCase{u"$FFFFFFFF", -1}, ConversionCase{u"$80000000", -2147483647 - 1},
        ConversionCase{u"$000000000FF", 255}, ConversionCase{u"-$10", -16},
        ConversionCase{u"-$FFFFFFFF", 1}, ConversionCase{u"+0x7", 7},
        ConversionCase{u"$100000000", std::nullopt}, ConversionCase{u"$G", std::nullopt},
        ConversionCase{u"0xx1", std::nullopt}, ConversionCase{u"1x10", std::nullopt},
        ConversionCase{u"00x10", std::nullopt},
        // nothing may follow the number, and something must be there
        ConversionCase{u"", std::nullopt}, ConversionCase{u"   ", std::nullopt},
        ConversionCase{u"12 ", std::nullopt}, ConversionCase{u"\t5", std::nullopt},
        ConversionCase{u"- 5", std::nullopt}, ConversionCase{u"+-5", std::nullopt},
        ConversionCase{u"$", std::nullopt}, ConversionCase{u"0x", std::nullopt},
        ConversionCase{u"-", std::nullopt}, ConversionCase{u"abc", std::nullopt},
        ConversionCase{u"1.5", std::nullopt}, ConversionCase{u"\uFF11", std::nullopt}));

TEST(ConversionErrorMessage, quotes_the_whole_text_between_doubled_apostrophes) {
  try {
    integer_from_text(u" 12 ");
    FAIL() << "accepted";
  } catch (const ConversionError& error) {
    EXPECT_EQ(error.message(), u"'' 12 '' is not a valid integer value");
    EXPECT_STREQ(error.what(), "'' 12 '' is not a valid integer value");
  }
  EXPECT_STREQ(ConversionError(u"\u00e9\u20ac").what(),
               "''\xc3\xa9\xe2\x82\xac'' is not a valid integer value");
}

struct CorrectionCase {
  EntryField field;
  std::u16string typed;
  std::int32_t value;
  std::u16string written_back;
};

class FieldCorrection : public SimulationTest,
                        public ::testing::WithParamInterface<CorrectionCase> {};

TEST_P(FieldCorrection, stores_value_and_writes_corrected_text) {
  const CorrectionCase& c = GetParam();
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

INSTANTIATE_TEST_SUITE_P(
    Fields, FieldCorrection,
    ::testing::Values(
        // the percentage is written back only when clamped or defaulted
        CorrectionCase{Mutations, u"0", 1, u"1"}, CorrectionCase{Mutations, u"-3", 1, u"1"},
        CorrectionCase{Mutations, u"250", 100, u"100"},
        CorrectionCase{Mutations, u"007", 7, u"007"},
        CorrectionCase{Mutations, u"  42", 42, u"  42"},
        CorrectionCase{Mutations, u"$10", 16, u"$10"}, CorrectionCase{Mutations, u"", 5, u"5"},
        CorrectionCase{Mutations, u"100", 100, u"100"},
        // the counts are always written back as plain decimal, at least 1
        CorrectionCase{MaxGen, u"0", 1, u"1"}, CorrectionCase{MaxGen, u"  42", 42, u"42"},
        CorrectionCase{MaxGen, u"$10", 16, u"16"}, CorrectionCase{MaxGen, u"x10", 16, u"16"},
        CorrectionCase{MaxGen, u"0X10", 16, u"16"}, CorrectionCase{MaxGen, u"+7", 7, u"7"},
        CorrectionCase{MaxGen, u"$FFFFFFFF", 1, u"1"},
        CorrectionCase{MaxGen, u"2147483647", 2147483647, u"2147483647"},
        CorrectionCase{MaxGen, u"-2147483648", 1, u"1"}, CorrectionCase{MaxGen, u"", 100, u"100"},
        CorrectionCase{Offspring, u"", 100, u"100"}, CorrectionCase{Offspring, u"-5", 1, u"1"},
        CorrectionCase{Offspring, u"0007", 7, u"7"}));

using GetSettings = SimulationTest;

TEST_F(GetSettings, rejected_field_stops_reading_after_storing_the_fields_before_it) {
  run_state.max_generations = 77;
  run_state.offspring_count = 66;
  view.fields[Mutations] = u"250";
  view.fields[MaxGen] = u"abc";
  view.fields[Offspring] = u"";

  EXPECT_THROW(get_settings(), ConversionError);

  EXPECT_EQ(run_state.mutation_percent, 100);
  EXPECT_EQ(view.fields[Mutations], u"100");
  EXPECT_EQ(run_state.max_generations, 77);
  EXPECT_EQ(view.fields[MaxGen], u"abc");
  EXPECT_EQ(run_state.offspring_count, 66);
  EXPECT_EQ(view.fields[Offspring], u"") << "a field after the rejected one was read";
}

TEST_F(GetSettings, blanks_only_get_no_default_and_are_rejected_as_typed) {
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
