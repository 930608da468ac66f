#!/bin/sh
# Runs every fuzz target in BUILD_DIR at once for SECONDS each (0: until
# interrupted). Each grows its corpus in BUILD_DIR/NAME.corpus from the seeds
# in fuzz/corpus/NAME and keeps failing inputs as BUILD_DIR/findings/NAME-*.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS
set -u
build=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$build/findings"

pids=""
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe")
  # A target's own dictionary (command_line.dict for command_line_fuzz), else
  # that of the settings texts.
  dict="$here/${name%_fuzz}.dict"
  [ -f "$dict" ] || dict="$here/settings.dict"
  mkdir -p "$build/$name.corpus"
  echo "fuzzing $name for ${seconds}s, log in $build/$name.log"
  "$exe" -max_total_time="$seconds" -print_final_stats=1 -dict="$dict" \
    -artifact_prefix="$build/findings/$name-" "$build/$name.corpus" "$here/corpus/$name" \
    >"$build/$name.log" 2>&1 &
  pids="$pids $!"
done
trap 'kill $pids 2>/dev/null' INT TERM

status=0
for pid in $pids; do wait "$pid" || status=1; done
for exe in "$build"/*_fuzz; do
  name=$(basename "$exe")
  printf '%s: ' "$name"
  grep -E '^(Done|stat::number_of_executed_units)' "$build/$name.log" | tail -1
done
[ "$status" -eq 0 ] || echo "a fuzz target failed: see the logs and $build/findings"
exit "$status"
