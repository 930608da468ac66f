/*
 * Picks the breeding method from the divisor first and the processor second, so the processor only
 * decides between two compilations that take the same draws.
 */
#include "evolution/breeding_method.h"

namespace {

bool processor_has_avx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  __builtin_cpu_init();  // in case this runs before the run-time library's own start-up
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool method_available(BreedingMethod method) {
  if (method != BreedingMethod::positions_vector_avx2) return true;
  // The processor is asked once, on the first call that gets here; initialization of a local
  // static is thread-safe.
  static const bool has_avx2 = processor_has_avx2();
  return has_avx2;
}

BreedingMethod fastest_method(std::int32_t divisor) {
  if (divisor >= gaps_from_divisor) return BreedingMethod::gaps;
  return method_available(BreedingMethod::positions_vector_avx2)
             ? BreedingMethod::positions_vector_avx2
             : BreedingMethod::positions_vector;
}
