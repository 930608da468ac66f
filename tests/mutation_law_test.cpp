#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "evolution/breeding.h"
#include "evolution/position_draws.h"
#include "tests/breeding_cases.h"
#include "tests/case_name.h"

namespace {

// Bounds that a correct law exceeds with a chance of about 1e-9 each, so
// that all the checks below together fail a correct law about once in a
// million seeds; the seeds are fixed, so every run gives the same verdict.
constexpr double z_bound = 6.0;

// Wilson and Hilferty's cube-root normal approximation of the chi-squared
// quantile, good for the 26 and more degrees of freedom used here.
double chi_squared_bound(int degrees) {
  const double k = degrees;
  return k * std::pow(1 - 2 / (9 * k) + z_bound * std::sqrt(2 / (9 * k)), 3);
}

double binomial(int n, int k, double p) {
  return std::exp(std::lgamma(n + 1) - std::lgamma(k + 1) - std::lgamma(n - k + 1) +
                  k * std::log(p) + (n - k) * std::log1p(-p));
}

// Observed against expected counts, with neighbouring cells merged from each
// end until every cell expects at least 5; returns chi-squared and sets
// degrees to its degrees of freedom.
double chi_squared(const std::vector<double>& observed, const std::vector<double>& expected,
                   int& degrees) {
  std::vector<double> o, e;
  double o_sum = 0, e_sum = 0;
  for (std::size_t k = 0; k < observed.size(); ++k) {
    o_sum += observed[k];
    e_sum += expected[k];
    if (e_sum >= 5) {
      o.push_back(o_sum);
      e.push_back(e_sum);
      o_sum = e_sum = 0;
    }
  }
  if (!e.empty()) {
    o.back() += o_sum;
    e.back() += e_sum;
  }
  double statistic = 0;
  for (std::size_t k = 0; k < o.size(); ++k) statistic += (o[k] - e[k]) * (o[k] - e[k]) / e[k];
  degrees = static_cast<int>(o.size()) - 1;
  return statistic;
}

// Counts, over every listed offspring, the symbol at each position and how
// many positions differ from the parent.
class SymbolCounts : public OffspringSink {
 public:
  explicit SymbolCounts(const Phrase& parent) : parent_(parent) {}
  std::int32_t listed_through() const override { return 2147483647; }
  bool list(std::int32_t, const Phrase& offspring, int fitness) override {
    int changed = 0;
    for (int j = 0; j < phrase_length; ++j) {
      const std::uint16_t symbol = symbol_number(offspring[j]);
      if (symbol == not_a_symbol)
        ++not_symbols;
      else
        ++by_position[j][symbol];
      changed += offspring[j] != parent_[j];
    }
    ++by_changes[changed];
    fitness_errors += fitness != get_fitness_value(offspring);
    return true;
  }

  std::array<std::array<double, 27>, phrase_length> by_position{};
  std::array<double, phrase_length + 1> by_changes{};
  int not_symbols = 0;
  int fitness_errors = 0;

 private:
  Phrase parent_;
};

class MutationStatistics : public ::testing::TestWithParam<MethodCase> {
 protected:
  static constexpr int offspring = 2000000;
  const int divisor = 100 / GetParam().percent;
  // A mutated position takes each symbol with chance 1/27, its old one too.
  const double p_symbol = 1.0 / (27.0 * divisor);
  const double p_changed = 26 * p_symbol;
};

// Each position takes every other symbol with chance 1/(27d) and keeps its
// own with the rest, independently of the other positions: per position and
// symbol, in the number of changes, and in how many change together.
TEST_P(MutationStatistics, every_position_and_symbol_follows_the_law) {
  const MutationLaw law(divisor);
  const Phrase parent = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");
  SymbolCounts counts(parent);
  Generator generator(static_cast<std::uint64_t>(GetParam().percent) * 31 + 7);
  Generation generation(parent, 1, offspring, law, GetParam().method);
  generation.breed(generator, &counts);
  ASSERT_EQ(counts.not_symbols, 0);
  ASSERT_EQ(counts.fitness_errors, 0);

  double changes = 0;
  for (int j = 0; j < phrase_length; ++j) {
    std::vector<double> observed, expected;
    const std::uint16_t own = symbol_number(parent[j]);
    for (int s = 0; s < 27; ++s) {
      observed.push_back(counts.by_position[j][s]);
      expected.push_back(offspring * (s == own ? 1 - p_changed : p_symbol));
      if (s != own) changes += counts.by_position[j][s];
    }
    int degrees = 0;
    const double statistic = chi_squared(observed, expected, degrees);
    EXPECT_EQ(degrees, 26);
    EXPECT_LT(statistic, chi_squared_bound(degrees)) << "position " << j + 1;
  }

  const double n = double{offspring} * phrase_length;
  EXPECT_NEAR(changes, n * p_changed, z_bound * std::sqrt(n * p_changed * (1 - p_changed)));

  std::vector<double> observed(counts.by_changes.begin(), counts.by_changes.end()), expected;
  for (int k = 0; k <= phrase_length; ++k)
    expected.push_back(offspring * binomial(phrase_length, k, p_changed));
  int degrees = 0;
  const double statistic = chi_squared(observed, expected, degrees);
  EXPECT_LT(statistic, chi_squared_bound(std::max(degrees, 26))) << degrees << " degrees";
}

INSTANTIATE_TEST_SUITE_P(Laws, MutationStatistics, ::testing::ValuesIn(method_cases()), case_name);

struct DigitsCase {
  std::string name;
  std::uint32_t divisor;
  int exponent;
  std::uint64_t first_word;
  bool exhausted_after_it;
};

void PrintTo(const DigitsCase& c, std::ostream* os) {
  *os << c.name;
}

class Digits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(Digits, are_the_exact_binary_digits_of_the_power) {
  PowerDigits digits(GetParam().divisor, GetParam().exponent);
  EXPECT_EQ(digits.next_digits(64), GetParam().first_word);
  EXPECT_EQ(digits.exhausted(), GetParam().exhausted_after_it);
}

INSTANTIATE_TEST_SUITE_P(
    Powers, Digits,
    ::testing::Values(DigitsCase{"one_half_cubed", 2, 3, std::uint64_t{1} << 61, true},
                      DigitsCase{"two_thirds", 3, 1, 0xAAAAAAAAAAAAAAAAull, false},
                      DigitsCase{"nine_tenths", 10, 1, 16602069666338596454ull, false},
                      DigitsCase{"zero_for_divisor_1", 1, 5, 0, true},
                      DigitsCase{"fifteen_sixteenths_to_the_16th", 16, 16, 0x5B27AC993DF97701ull,
                                 true}),
    case_name);

TEST(Digits, go_on_past_the_first_word) {
  PowerDigits digits(3, 1);  // 2/3 = 0.101010... in binary
  EXPECT_EQ(digits.next_digits(40), 0xAAAAAAAAAAull);
  EXPECT_EQ(digits.next_digits(3), 0b101u);
  EXPECT_EQ(digits.next_digits(64), 0x5555555555555555ull);
}

// A source of scripted words; below(n) draws like the generator does.
class ScriptedSource {
 public:
  explicit ScriptedSource(std::deque<std::uint64_t> words) : words_(std::move(words)) {}
  std::uint64_t next() {
    EXPECT_FALSE(words_.empty()) << "more words drawn than scripted";
    if (words_.empty()) return 0;
    const std::uint64_t word = words_.front();
    words_.pop_front();
    return word;
  }
  std::uint32_t below(std::uint32_t n) {
    return static_cast<std::uint32_t>(((next() >> 32u) * n) >> 32u);
  }
  std::size_t left() const { return words_.size(); }

 private:
  std::deque<std::uint64_t> words_;
};

// A symbol field that draws symbol 13 without rejection.
constexpr std::uint64_t symbol_13 = (std::uint64_t{1} << 23u) + 1000;

// A draw whose first 40 digits equal those of q^g is decided by the next
// digits: below those of q^g the gap reaches g, above them it stays at g - 1.
TEST(GapDraw, a_draw_equal_to_a_threshold_is_decided_by_further_digits) {
  const MutationLaw law(20);
  for (const int g : {1, 5, 63}) {
    PowerDigits digits(20, g);
    digits.next_digits(MutationLaw::gap_digits);
    const std::uint64_t further = digits.next_digits(64);
    const std::uint64_t tie = law.gap_threshold(g) | symbol_13;
    ScriptedSource below({tie, further - 1}), above({tie, further + 1});
    const Mutation short_of = law.draw_mutation(above);
    const Mutation reaching = law.draw_mutation(below);
    EXPECT_EQ(reaching.gap, g) << "g = " << g;
    EXPECT_EQ(short_of.gap, g - 1) << "g = " << g;
    EXPECT_EQ(reaching.symbol, 13);
    EXPECT_EQ(below.left() + above.left(), 0u);
  }
}

// (15/16)^g has only 4g binary digits: up to g = 10 they end within the
// first 40, so a draw equal to them is not below the power, and no further
// digit is drawn.
TEST(GapDraw, a_draw_equal_to_a_power_with_few_digits_needs_no_more) {
  const MutationLaw law(16);
  ScriptedSource source({law.gap_threshold(10) | symbol_13});
  EXPECT_EQ(law.draw_mutation(source).gap, 9);
}

TEST(GapDraw, a_gap_past_the_table_adds_a_fresh_gap) {
  const MutationLaw law(100);
  const std::uint64_t all_unmutated = law.gap_threshold(MutationLaw::gap_steps) - (1u << 30u);
  const std::uint64_t no_gap = (~std::uint64_t{0} << 24u) | symbol_13;  // above every threshold
  ScriptedSource source({all_unmutated, all_unmutated, no_gap});
  const Mutation mutation = law.draw_mutation(source);
  EXPECT_EQ(mutation.gap, 2 * MutationLaw::gap_steps);
  EXPECT_EQ(mutation.symbol, 13);
}

// The few symbol fields that multiply-and-shift cannot map evenly are drawn
// again from a fresh word.
TEST(GapDraw, a_rejected_symbol_field_is_drawn_again) {
  const MutationLaw law(20);
  const std::uint64_t gap_0 = ~std::uint64_t{0} << 24u;  // above every threshold
  ScriptedSource source({gap_0 | 0, std::uint64_t{5} << 59u});
  const Mutation mutation = law.draw_mutation(source);
  EXPECT_EQ(mutation.gap, 0);
  EXPECT_EQ(mutation.symbol, 4);  // floor(27 * 5 / 32)
  EXPECT_EQ(source.left(), 0u);
}

}  // namespace
