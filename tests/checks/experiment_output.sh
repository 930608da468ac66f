#!/bin/bash
# vorlix-experiment as a shell runs it: a reader that closes the pipe ends it
# at once and quietly, by SIGPIPE, even in the middle of a hundred million
# runs; an output that cannot take the rows or the help gives one line naming
# it and status 1.
# Usage: experiment_output.sh PROGRAM
set -u
program=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "vorlix-experiment output: $*" >&2; exit 1; }

"$program" --runs 100000000 --seed 1 2>"$scratch/err" | head -1 >"$scratch/first"
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || fail "a closed pipe ended it with status $status, not by SIGPIPE"
[ ! -s "$scratch/err" ] || fail "a closed pipe printed: $(cat "$scratch/err")"
grep -qx 'run,mutation_percent,offspring,max_generations,generations,reached_target' \
  "$scratch/first" || fail "the first line is not the header"

expected='vorlix-experiment: cannot write to standard output: No space left on device'
for arguments in "--runs 20 --seed 1" "--help"; do
  # shellcheck disable=SC2086
  "$program" $arguments >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" -eq 1 ] || fail "$arguments to /dev/full: status $status"
  [ "$(cat "$scratch/err")" = "$expected" ] ||
    fail "$arguments to /dev/full printed: $(cat "$scratch/err")"
done
