#!/bin/sh
# Counts, with callgrind, the instructions spent breeding: per offspring in
# generations of 100,000 at 1, 5, 34 and 100 % mutations, through
# make_new_generation (the method it picks on this processor), through each
# method of the kernel (the vector kernel compiled for the baseline and for
# AVX2) and through the loop the engine had before the kernel; and per
# generation of 1, 10 and 100 offspring. Prints the goals and exits 1 when
# one is missed.
# Usage: instructions_per_offspring.sh build/bench/engine_instructions
set -eu
program=$1
. "$(dirname "$0")/goals.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT

# count PERCENT WAY OFFSPRING PER: instructions per offspring or per
# generation, "-" when the way does not run here.
count() {
  bred=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='*breeding_by_*' "$program" "$1" "$2" "$3" 2>/dev/null)
  if [ -z "$bred" ]; then echo "-"; return; fi
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  if [ "$4" = offspring ]; then echo $((total / ${bred% *})); else echo $((total / ${bred#* })); fi
}

echo "Instructions per offspring (callgrind), generations of 100,000:"
echo "           make_new_generation   gaps  vector   avx2   old loop"
for percent in 1 5 34 100; do
  engine=$(count "$percent" engine 100000 offspring)
  eval "engine_$percent=$engine"
  printf '  %3d %%:  %20s %6s %7s %6s %10s\n' "$percent" "$engine" \
    "$(count "$percent" gaps 100000 offspring)" "$(count "$percent" vector 100000 offspring)" \
    "$(count "$percent" avx2 100000 offspring)" "$(count "$percent" baseline 100000 offspring)"
done

echo
echo "Instructions per generation (callgrind), make_new_generation (the old loop):"
echo "  offspring             1 %                5 %               34 %              100 %"
for offspring in 1 10 100; do
  printf '  %9d' "$offspring"
  for percent in 1 5 34 100; do
    engine=$(count "$percent" engine "$offspring" generation)
    [ "$offspring$percent" = 1100 ] && single_at_100=$engine
    printf ' %8s (%7s)' "$engine" "$(count "$percent" baseline "$offspring" generation)"
  done
  echo
done

echo
goal_at_most "make_new_generation at 1 %, instructions per offspring" "$engine_1" 35
goal_at_most "make_new_generation at 5 %, instructions per offspring" "$engine_5" 80
goal_at_most "make_new_generation at 34 %, instructions per offspring" "$engine_34" 75
goal_at_most "make_new_generation at 100 %, instructions per offspring" "$engine_100" 75
goal_at_most "a generation of 1 offspring at 100 %, instructions" "$single_at_100" 600
exit "$goals_missed"
