#!/bin/sh
# Counts, with callgrind, the instructions of instant runs at the default
# settings through the real window with its chart and without it, and prints
# them per run and as a ratio beside its goal; exits 1 when it is missed.
set -eu
program=$1
. "$(dirname "$0")/goals.sh"
out=$(mktemp)
trap 'rm -f "$out"' EXIT
count() {
  runs=$(valgrind --tool=callgrind --callgrind-out-file="$out" \
    --toggle-collect='run_and_paint*' "$program" "$1" 2>/dev/null)
  echo $(($(sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out") / runs))
}
with=$(count chart)
without=$(count no-chart)
echo "instant run at defaults through the window (Generations tab in view):" \
  "$with instructions with the chart, $without without it"
goal_at_most "instant run at the defaults, window / window without chart, instructions" \
  "$(awk -v a="$with" -v b="$without" 'BEGIN { printf "%.4f", a / b }')" 1.05
exit "$goals_missed"
