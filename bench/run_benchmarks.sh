#!/bin/sh
# Runs every benchmark in turn. Each prints its goals beside its figures,
# "met" or "missed"; after the last, this names every benchmark that missed a
# goal (by its exit status or a line that ends in "missed") or failed, and
# exits 1 when there was one.
# Usage: run_benchmarks.sh build-folder
set -u
build=$1
here=$(dirname "$0")
failed=""
log=$(mktemp)
status=$(mktemp)
trap 'rm -f "$log" "$status"' EXIT

run() {
  printf '\n== %s\n' "$*"
  { "$@"; echo $? >"$status"; } 2>&1 | tee "$log"
  if [ "$(cat "$status")" != 0 ] || grep -q 'missed$' "$log"; then
    failed="$failed
  $*"
  fi
}

run "$build/bench/engine_bench"
run "$here/instructions_per_offspring.sh" "$build/bench/engine_instructions"
run "$build/bench/window_bench"
run "$here/chart_instructions.sh" "$build/bench/chart_instructions"
run "$build/bench/event_gap_bench"
run "$here/under_xvfb.sh" "$build/bench/event_gap_bench"
run "$build/bench/log_memory"
run "$build/bench/step_memory"
run "$build/bench/experiment_bench"
run "$build/bench/experiment_cli_bench"
run "$build/bench/experiments_window_memory"
run "$build/bench/law_bench"

if [ -n "$failed" ]; then
  printf '\nGoals missed, or the benchmark failed, in:%s\n' "$failed"
  exit 1
fi
printf '\nEvery goal met.\n'
