// The experiment rules that the command line and the window share: numbers,
// seeds and plans, and the texts of the rules they break.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "experiment/rules.h"
#include "tests/case_name.h"

namespace {

// Feeds texts and plan requests to the rules and compares either the result or the full message of
// the RuleError thrown. The number cases come from a table in which a null refusal decides whether
// a value or an error is expected. Seeds, placeholder texts and plans have tests of their own. The
// plan test changes one request step by step, so its checks depend on their order.
struct NumberCase {
  const char* name;
  std::string text;
  ValueRange range;
  std::int64_t value;   // when read
  const char* refusal;  // else what() of the error
};

void PrintTo(const NumberCase& c, std::ostream* os) {
  *os << c.name << ": \"" << c.text << "\"";
}

class Numbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(Numbers, read_as_the_main_window_does_or_say_what_is_wrong) {
  const NumberCase& c = GetParam();
  // Rows that expect a value end here, which keeps the null refusal away from the string
  // comparison below.
  if (c.refusal == nullptr) {
    EXPECT_EQ(read_number(Input::offspring, c.text, c.range), c.value);
    return;
  }
  try {
    read_number(Input::offspring, c.text, c.range);
    // Reached when read_number returns instead of throwing; without it a missing error would pass
    // unnoticed.
    ADD_FAILURE() << "read";
  } catch (const RuleError& error) {
    // Compares characters, where EXPECT_EQ on two C strings would compare their addresses.
    EXPECT_STREQ(error.what(), c.refusal);
    EXPECT_EQ(error.input(), Input::offspring);
  }
}

constexpr ValueRange percent{1, 100};

// In $1F the value is 1 * 16 + 15 = 31. Leading blanks are skipped, and the messages about size
// leave them out, but a trailing blank makes the text no integer and is quoted with it. Numbers
// beyond 32 bits must be reported as too large or too small, not wrapped into the range.
INSTANTIATE_TEST_SUITE_P(
    Texts, Numbers,
    ::testing::Values(
        NumberCase{"decimal", "42", percent, 42, nullptr},
        NumberCase{"blanks_sign_and_hexadecimal", "  +$1F", percent, 31, nullptr},
        NumberCase{"both_ends", "100", percent, 100, nullptr},
        NumberCase{"below", "0", percent, 0, "0 is too small: the smallest allowed is 1"},
        NumberCase{"above", "101", percent, 0, "101 is too large: the largest allowed is 100"},
        NumberCase{"beyond_32_bits", "  99999999999", runs_range, 0,
                   "99999999999 is too large: the largest allowed is 100000000"},
        NumberCase{"beyond_32_bits_in_hexadecimal", "0x1FFFFFFFF", count_range, 0,
                   "0x1FFFFFFFF is too large: the largest allowed is 2147483647"},
        NumberCase{"far_below", "-99999999999", percent, 0,
                   "-99999999999 is too small: the smallest allowed is 1"},
        NumberCase{"not_a_number", "12a", percent, 0, "\"12a\" is not an integer"},
        NumberCase{"empty", "", percent, 0, "\"\" is not an integer"},
        NumberCase{"trailing_blank", "12 ", percent, 0, "\"12 \" is not an integer"}),
    case_name);

TEST(Seed, is_a_whole_number_of_64_bits_in_decimal_digits) {
  EXPECT_EQ(read_seed("0"), 0u);
  EXPECT_EQ(read_seed("18446744073709551615"), 18446744073709551615u);
  // The first text is one above the largest 64-bit value and must not wrap to 0. The last has a
  // leading blank, which read_number would accept.
  for (const char* text : {"18446744073709551616", "-1", "", "1e5", " 7"}) {
    try {
      read_seed(text);
      ADD_FAILURE() << text;
    } catch (const RuleError& error) {
      EXPECT_EQ(error.input(), Input::seed);
      EXPECT_EQ(error.what(), "\"" + std::string(text) +
                                  "\" is not a whole number from 0 to 18446744073709551615");
    }
  }
}

TEST(RuleText, fills_its_placeholders_in_one_pass) {
  // The text put in for %1 is itself "%2" and must stay; a second pass would turn it into 7.
  EXPECT_EQ(fill_placeholders("%1 runs at each of %2 settings", {"%2", "7"}),
            "%2 runs at each of 7 settings");
  EXPECT_EQ(fill_placeholders("100 % of %1", {"x"}), "100 % of x");
}

// The error a request gives, or "" when it makes a plan.
std::string refusal(const PlanRequest& request) {
  try {
    make_plan(request);
    return "";
  } catch (const RuleError& error) {
    return error.what();
  }
}

TEST(Plan, is_refused_past_the_most_settings_and_runs_and_for_a_backwards_sweep) {
  PlanRequest request;
  // 10,000 settings of 10,000 runs make exactly 100,000,000 runs, so both limits are met and
  // neither is passed.
  request.offspring_sweep = SweepRange{.from = 1, .to = 10'000, .step = 1};
  request.runs_per_setting = 10'000;
  EXPECT_EQ(refusal(request), "") << "10,000 settings of 10,000 runs are the most";
  EXPECT_EQ(make_plan(request).settings.size(), 10'000u);
  request.runs_per_setting = 10'001;
  EXPECT_EQ(refusal(request),
            "10001 runs at each of 10000 settings are more than the 100000000 runs an experiment "
            "allows");
  request.offspring_sweep->to = 10'001;
  // With one run per setting the total is only 10,001, so the refusal can come only from the
  // number of settings.
  request.runs_per_setting = 1;
  EXPECT_EQ(refusal(request), "10001 settings are more than the 10000 an experiment allows");
  request.offspring_sweep = std::nullopt;
  request.mutation_sweep = SweepRange{.from = 9, .to = 3, .step = 1};
  EXPECT_EQ(refusal(request), "From 9 lies above To 3");
  request.mutation_sweep = SweepRange{.from = 0, .to = 3, .step = 1};
  EXPECT_EQ(refusal(request), "0 is too small: the smallest allowed is 1");
}

}  // namespace
