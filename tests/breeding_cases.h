#pragma once

// Helpers shared by the breeding kernel's tests: the methods by name and a
// sink that keeps every listed offspring.

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "evolution/breeding.h"

inline const char* method_name(BreedingMethod method) {
  switch (method) {
    case BreedingMethod::gaps:
      return "gaps";
    case BreedingMethod::positions_plain:
      return "positions_plain";
    case BreedingMethod::positions_vector:
      return "positions_vector";
    case BreedingMethod::positions_vector_avx2:
      return "positions_vector_avx2";
  }
  return "?";
}

// Every method that can run on this processor.
inline std::vector<BreedingMethod> available_methods() {
  std::vector<BreedingMethod> methods;
  for (const BreedingMethod method :
       {BreedingMethod::gaps, BreedingMethod::positions_plain, BreedingMethod::positions_vector,
        BreedingMethod::positions_vector_avx2})
    if (method_available(method)) methods.push_back(method);
  return methods;
}

// Rates to try each method at: gaps serve divisors of 3 and more.
inline std::vector<std::int32_t> percents_for(BreedingMethod method) {
  if (method == BreedingMethod::gaps) return {1, 5, 33};
  return {1, 5, 34, 51, 100};
}

// A method at a mutation percentage, named for a test row.
struct MethodCase {
  std::string name;
  BreedingMethod method;
  std::int32_t percent;
};

inline void PrintTo(const MethodCase& c, std::ostream* os) {
  *os << c.name;
}

// Every available method at each of its rates.
inline std::vector<MethodCase> method_cases() {
  std::vector<MethodCase> cases;
  for (const BreedingMethod method : available_methods())
    for (const std::int32_t percent : percents_for(method))
      cases.push_back(
          {std::string(method_name(method)) + "_at_" + std::to_string(percent) + "_percent", method,
           percent});
  return cases;
}

struct Listed {
  std::int32_t number = 0;
  Phrase offspring{};
  int fitness = 0;
  bool operator==(const Listed&) const = default;
};

inline void PrintTo(const Listed& listed, std::ostream* os) {
  *os << "offspring " << listed.number << " (fit=" << listed.fitness << ")";
}

// Lists every offspring up to listed_through and keeps them; ends the
// generation after offspring stop_after when that is not 0.
class KeepingSink : public OffspringSink {
 public:
  std::int32_t listed_through_ = 2147483647;
  std::int32_t stop_after = 0;
  std::vector<Listed> listed;

  std::int32_t listed_through() const override { return listed_through_; }
  bool list(std::int32_t number, const Phrase& offspring, int fitness) override {
    listed.push_back({number, offspring, fitness});
    return number != stop_after;
  }
};
