#!/bin/sh
# Counts, with callgrind, the instructions spent inside make_new_generation
# and prints them per offspring bred.
set -eu
program=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
offspring=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
  --toggle-collect='make_new_generation*' "$program" 2>/dev/null)
total=$(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out")
echo "make_new_generation: $total instructions for $offspring offspring," \
  "$((total / offspring)) per offspring"
