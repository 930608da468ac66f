#!/bin/sh
# Counts, with callgrind, the instructions spent breeding at 1, 5, 34 and
# 100 % mutations, and prints them per offspring: through make_new_generation
# (the method it picks on this processor), through each method of the kernel,
# and through the loop the engine had before the kernel.
set -eu
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
count() {
  offspring=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect="*breeding_by_*" "$program" "$@" 2>/dev/null | cut -d" " -f1)
  if [ -z "$offspring" ]; then echo "   -"; return; fi
  total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
  printf '%4d' $((total / offspring))
}
echo "Instructions per offspring (callgrind):"
echo "          make_new_generation   gaps  plain vector   avx2   baseline"
for percent in 1 5 34 100; do
  printf '  %3d %%:  %19s   %s   %s   %s   %s   %8s\n' "$percent" "$(count "$percent")" \
    "$(count "$percent" gaps)" "$(count "$percent" plain)" "$(count "$percent" vector)" \
    "$(count "$percent" avx2)" "$(count "$percent" baseline)"
done
