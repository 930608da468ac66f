#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <thread>

#include "evolution/breeding.h"
#include "tests/breeding_cases.h"
#include "tests/case_name.h"

namespace {

constexpr std::int32_t int32_max = std::numeric_limits<std::int32_t>::max();
const Phrase near_target = make_phrase(u"MXTHANKS IT IZ LIKE A VARLEX");  // scores 23
const Phrase lower_case = make_phrase(u"abcdefghijklmnopqrstuvwxyzab");   // scores 0

class EveryMethod : public ::testing::TestWithParam<MethodCase> {
 protected:
  // Offspring 1 to count of parent, bred by the case's method.
  Generation generation_of(const Phrase& parent, std::int32_t count) const {
    return Generation(parent, 1, count, law, GetParam().method);
  }

  MutationLaw law{100 / GetParam().percent};
};

// The first offspring with the highest score above 0 is chosen, whether the
// offspring are listed or not, and whatever the parent's own score.
TEST_P(EveryMethod, chooses_the_first_offspring_with_the_highest_score) {
  bool saw_a_tie = false;
  for (const Phrase& parent : {near_target, target_phrase}) {
    for (const std::uint64_t seed : {1, 2, 3}) {
      Generator listing_generator(seed), silent_generator(seed);
      Generation listed = generation_of(parent, 300), silent = generation_of(parent, 300);
      KeepingSink sink;
      listed.breed(listing_generator, &sink);
      silent.breed(silent_generator);

      ASSERT_EQ(sink.listed.size(), 300u);
      const auto best = std::max_element(sink.listed.begin(), sink.listed.end(),
                                         [](auto& a, auto& b) { return a.fitness < b.fitness; });
      saw_a_tie |= std::count_if(sink.listed.begin(), sink.listed.end(),
                                 [&](auto& l) { return l.fitness == best->fitness; }) > 1;
      EXPECT_EQ(listed.child(), best->number);
      EXPECT_EQ(listed.chosen(), best->offspring);
      EXPECT_EQ(listed.best_fitness(), best->fitness);
      EXPECT_EQ(get_fitness_value(best->offspring), best->fitness);
      EXPECT_EQ(silent.child(), listed.child()) << "seed " << seed;
      EXPECT_EQ(silent.chosen(), listed.chosen()) << "seed " << seed;
    }
  }
  EXPECT_TRUE(saw_a_tie) << "no generation had two offspring with the best score";
}

// The first seed whose generation of three offspring of lower_case has none
// that scores, found by listing them.
std::uint64_t seed_where_every_offspring_scores_zero(const MutationLaw& law,
                                                     BreedingMethod method) {
  for (std::uint64_t seed = 1; seed < 1000; ++seed) {
    Generator generator(seed);
    Generation generation(lower_case, 1, 3, law, method);
    KeepingSink sink;
    generation.breed(generator, &sink);
    if (std::all_of(sink.listed.begin(), sink.listed.end(), [](auto& l) { return l.fitness == 0; }))
      return seed;
  }
  return 0;
}

TEST_P(EveryMethod, parent_stays_when_every_offspring_scores_zero) {
  const std::uint64_t seed = seed_where_every_offspring_scores_zero(law, GetParam().method);
  ASSERT_NE(seed, 0u);
  Generator generator(seed);
  Generation generation = generation_of(lower_case, 3);
  KeepingSink sink;
  generation.breed(generator, &sink);
  EXPECT_EQ(generation.chosen(), lower_case);
  EXPECT_EQ(generation.child(), 0);
  EXPECT_EQ(generation.best_fitness(), 0);
}

// Chunks of any size give the same offspring, choice and draws as one call.
TEST_P(EveryMethod, chunks_breed_the_same_generation_as_one_call) {
  Generator whole_generator(7);
  Generation whole = generation_of(near_target, 2000);
  KeepingSink whole_sink;
  whole.breed(whole_generator, &whole_sink);
  for (const std::int32_t chunk : {1, 7, 999}) {
    Generator generator(7);
    Generation chunked = generation_of(near_target, 2000);
    KeepingSink sink;
    while (!chunked.done()) {
      const std::int32_t before = chunked.bred_through();
      chunked.breed(generator, &sink, chunk);
      ASSERT_EQ(chunked.bred_through(), std::min(before + chunk, 2000));
    }
    EXPECT_EQ(sink.listed, whole_sink.listed) << "chunks of " << chunk;
    EXPECT_EQ(chunked.child(), whole.child());
    EXPECT_EQ(generator.next(), Generator(whole_generator).next()) << "chunks of " << chunk;
  }
}

// Listing only the first offspring changes no draw: later ones are bred by
// the fast path, which passes over runs of copies without building them.
TEST_P(EveryMethod, listing_a_prefix_changes_no_draw) {
  Generator all_generator(8), prefix_generator(8);
  Generation all = generation_of(near_target, 5000), prefix = generation_of(near_target, 5000);
  KeepingSink all_sink, prefix_sink;
  prefix_sink.listed_through_ = 10;
  all.breed(all_generator, &all_sink);
  prefix.breed(prefix_generator, &prefix_sink);
  ASSERT_EQ(prefix_sink.listed.size(), 10u);
  EXPECT_TRUE(
      std::equal(prefix_sink.listed.begin(), prefix_sink.listed.end(), all_sink.listed.begin()));
  EXPECT_EQ(prefix.child(), all.child());
  EXPECT_EQ(prefix.chosen(), all.chosen());
  EXPECT_EQ(prefix_generator.next(), all_generator.next());
}

TEST_P(EveryMethod, a_sink_that_says_stop_ends_the_generation_after_that_offspring) {
  Generator generator(9);
  Generation generation = generation_of(near_target, 100);
  KeepingSink sink;
  sink.stop_after = 3;
  generation.breed(generator, &sink);
  EXPECT_TRUE(generation.done());
  EXPECT_EQ(generation.bred_through(), 3);
  ASSERT_EQ(sink.listed.size(), 3u);
  generation.breed(generator, &sink);
  EXPECT_EQ(sink.listed.size(), 3u) << "a stopped generation bred on";
  const auto best = std::max_element(sink.listed.begin(), sink.listed.end(),
                                     [](auto& a, auto& b) { return a.fitness < b.fitness; });
  EXPECT_EQ(generation.child(), best->number);
}

// The largest numbers: the generation ends after offspring 2147483647.
TEST_P(EveryMethod, the_last_offspring_number_is_the_largest_32_bit_number) {
  for (const bool listing : {true, false}) {
    Generator generator(10);
    Generation generation(target_phrase, int32_max - 5, int32_max, law, GetParam().method);
    KeepingSink sink;
    generation.breed(generator, listing ? &sink : nullptr, 4);
    EXPECT_EQ(generation.bred_through(), int32_max - 2);
    generation.breed(generator, listing ? &sink : nullptr);
    EXPECT_TRUE(generation.done());
    EXPECT_EQ(generation.bred_through(), int32_max);
    EXPECT_GE(generation.child(), int32_max - 5);
    if (listing) {
      ASSERT_EQ(sink.listed.size(), 6u);
      EXPECT_EQ(sink.listed.front().number, int32_max - 5);
      EXPECT_EQ(sink.listed.back().number, int32_max);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, EveryMethod, ::testing::ValuesIn(method_cases()), case_name);

// breed_generation, as whole runs use it, sets child only when it chooses
// an offspring.
TEST(BreedGeneration, leaves_the_child_alone_when_none_is_chosen) {
  for (const std::int32_t divisor : {1, 20}) {
    const MutationLaw law(divisor);
    const std::uint64_t seed = seed_where_every_offspring_scores_zero(law, fastest_method(divisor));
    ASSERT_NE(seed, 0u);
    std::int32_t child = -1;
    Generator generator(seed);
    EXPECT_EQ(breed_generation(lower_case, 3, law, generator, child), lower_case);
    EXPECT_EQ(child, -1) << "divisor " << divisor;
  }
}

TEST(Generation, of_no_offspring_keeps_the_parent) {
  const MutationLaw law(20);
  Generator generator(1);
  for (const std::int32_t count : {0, -5}) {
    Generation generation(near_target, count, law);
    EXPECT_TRUE(generation.done());
    generation.breed(generator);
    EXPECT_EQ(generation.bred_through(), 0);
    EXPECT_EQ(generation.chosen(), near_target);
    EXPECT_EQ(generation.child(), 0);
  }
}

// Each way of drawing positions against the plain code, at a rate.
class PositionDraws : public ::testing::TestWithParam<MethodCase> {};

// The vector code takes the same draws as the plain code, offspring for
// offspring, listed or not, whatever the generation's size, also where draws
// are rejected and drawn again (at 1 % about one offspring in four has a
// rejected draw): the same offspring, the same choice, and the generator
// left in the same state for the next generation.
TEST_P(PositionDraws, agree_with_the_plain_code_draw_for_draw) {
  const MutationLaw law = MutationLaw::for_percent(GetParam().percent);
  for (const bool listing : {true, false}) {
    for (const std::int32_t count : {1, 2, 7, 8, 9, 100}) {
      SCOPED_TRACE(std::to_string(count) + (listing ? " listed" : " unlisted") + " offspring");
      Generator plain_generator(static_cast<std::uint64_t>(count)), generator(plain_generator);
      Phrase plain_parent = near_target, parent = near_target;
      for (int g = 0; g < 40; ++g) {
        Generation plain(plain_parent, 1, count, law, BreedingMethod::positions_plain);
        Generation other(parent, 1, count, law, GetParam().method);
        KeepingSink plain_sink, sink;
        plain.breed(plain_generator, listing ? &plain_sink : nullptr);
        other.breed(generator, listing ? &sink : nullptr);
        ASSERT_EQ(sink.listed, plain_sink.listed) << "generation " << g;
        ASSERT_EQ(other.child(), plain.child()) << "generation " << g;
        ASSERT_EQ(other.best_fitness(), plain.best_fitness()) << "generation " << g;
        plain_parent = plain.chosen();
        parent = other.chosen();
        ASSERT_EQ(parent, plain_parent) << "generation " << g;
      }
      EXPECT_EQ(generator.next(), plain_generator.next());
      std::uint32_t plain_lanes[8], lanes[8];
      next_lanes(plain_generator.lanes(), plain_lanes);
      next_lanes(generator.lanes(), lanes);
      EXPECT_TRUE(std::equal(plain_lanes, plain_lanes + 8, lanes));
    }
  }
}

std::vector<MethodCase> vector_cases() {
  std::vector<MethodCase> cases;
  for (const BreedingMethod method :
       {BreedingMethod::positions_vector, BreedingMethod::positions_vector_avx2}) {
    if (!method_available(method)) continue;
    for (const std::int32_t percent : {1, 3, 4, 5, 10, 34, 51, 100})
      cases.push_back(
          {std::string(method_name(method)) + "_at_" + std::to_string(percent) + "_percent", method,
           percent});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Methods, PositionDraws, ::testing::ValuesIn(vector_cases()), case_name);

struct ChoiceCase {
  std::string name;
  std::int32_t percent;
  bool by_gaps;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.percent << " % by " << (c.by_gaps ? "gaps" : "positions");
}

class MethodChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Gaps up to 5 %, the vector code from 6 % up, in its fastest compilation
// here.
TEST_P(MethodChoice, depends_on_the_divisor_alone) {
  const BreedingMethod method = fastest_method(100 / GetParam().percent);
  if (GetParam().by_gaps) {
    EXPECT_EQ(method, BreedingMethod::gaps);
  } else {
    EXPECT_EQ(method, method_available(BreedingMethod::positions_vector_avx2)
                          ? BreedingMethod::positions_vector_avx2
                          : BreedingMethod::positions_vector);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, MethodChoice,
    ::testing::Values(ChoiceCase{"percent_1", 1, true}, ChoiceCase{"percent_3", 3, true},
                      ChoiceCase{"percent_4", 4, true}, ChoiceCase{"percent_5", 5, true},
                      ChoiceCase{"percent_6", 6, false}, ChoiceCase{"percent_10", 10, false},
                      ChoiceCase{"percent_34", 34, false}, ChoiceCase{"percent_100", 100, false}),
    case_name);

TEST(Generator, streams_of_one_seed_differ_and_each_repeats) {
  std::vector<std::uint64_t> firsts;
  for (std::uint64_t stream = 0; stream < 100; ++stream) {
    Generator generator(11, stream), again(11, stream);
    const std::uint64_t first = generator.next();
    EXPECT_EQ(again.next(), first);
    firsts.push_back(first);
  }
  std::sort(firsts.begin(), firsts.end());
  EXPECT_EQ(std::adjacent_find(firsts.begin(), firsts.end()), firsts.end());
  EXPECT_NE(Generator(11, 0).next(), Generator(12, 0).next());
  EXPECT_NE(Generator(0, 1).next(), Generator(1, 0).next());
}

// A run depends only on its seed and stream: the same on every thread,
// whatever runs beside it, and the same from one build to the next, so that
// a seed shown to a user repeats a result.
TEST(BreedRun, depends_only_on_seed_and_stream) {
  constexpr int runs = 16;
  const MutationLaw law = MutationLaw::for_percent(5);
  Generator start_generator(11);
  const Phrase start = random_phrase(start_generator);
  const auto run = [&](int stream) {
    Generator generator(11, static_cast<std::uint64_t>(stream));
    return breed_run(start, 100, 1000, law, generator);
  };
  std::vector<RunOutcome> alone(runs), threaded(runs);
  for (int k = 0; k < runs; ++k) alone[k] = run(k);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int k = t; k < runs; k += 4) threaded[k] = run(k);
    });
  for (std::thread& thread : threads) thread.join();
  for (int k = 0; k < runs; ++k) {
    EXPECT_EQ(threaded[k].generations, alone[k].generations) << "run " << k;
    EXPECT_EQ(threaded[k].fittest, alone[k].fittest) << "run " << k;
    EXPECT_TRUE(alone[k].reached_target) << "run " << k;
  }
  EXPECT_EQ(as_text(start), u"JUELRL SCORCKCQLTTZCVTXQ URM");
  EXPECT_EQ(alone[0].generations, 82);
}

TEST(BreedRun, stops_at_the_generation_limit_and_when_cancelled) {
  const MutationLaw law = MutationLaw::for_percent(100);
  Generator generator(12);
  const RunOutcome limited = breed_run(lower_case, 1, 250, law, generator);
  EXPECT_EQ(limited.generations, 250);
  EXPECT_FALSE(limited.reached_target);
  EXPECT_FALSE(limited.cancelled);

  const std::atomic<bool> cancel{true};
  const RunOutcome cancelled = breed_run(lower_case, 1, 250, law, generator, &cancel);
  EXPECT_TRUE(cancelled.cancelled);
  EXPECT_EQ(cancelled.generations, 0);
}

// Like a run of the simulation, a run computes its first generation even
// when it starts at the target (at 1 % an unmutated copy keeps it there).
TEST(BreedRun, computes_one_generation_from_the_target) {
  const MutationLaw law = MutationLaw::for_percent(1);
  Generator generator(13);
  const RunOutcome outcome = breed_run(target_phrase, 100, 1000, law, generator);
  EXPECT_EQ(outcome.generations, 1);
  EXPECT_TRUE(outcome.reached_target);
}

}  // namespace
