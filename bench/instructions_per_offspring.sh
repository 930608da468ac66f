#!/bin/sh
# Counts, with callgrind, the instructions spent inside make_new_generation
# at 1, 5, 34 and 100 % mutations, and inside the loop it had before the
# breeding kernel, and prints them per offspring bred.
set -eu
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
count() {
  offspring=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='make_new_generation*' --toggle-collect='baseline_make_new_generation*' \
    "$program" "$@" 2>/dev/null)
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  echo $((total / offspring))
}
echo "Instructions per offspring (callgrind), kernel against the loop before it:"
for percent in 1 5 34 100; do
  printf '  %3d %%: %4d   (baseline %4d)\n' "$percent" "$(count "$percent")" \
    "$(count "$percent" baseline)"
done
