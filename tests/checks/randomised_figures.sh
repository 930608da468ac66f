#!/bin/sh
# Prints what the randomised tests of a CTest run did, from its log, so that
# a run of `make check` shows them: the monkey's seed, events, program starts
# and windows met, and each fuzz target's seed and executions.
# Usage: randomised_figures.sh BUILD_DIR
set -eu
log="$1/Testing/Temporary/LastTest.log"
[ -f "$log" ] || exit 0
awk '
  / Testing: / { test = $3 }
  /^monkey passed:/ { print; monkey = 1; next }
  monkey && /^(  [0-9]+ |events begun)/ { print; next }
  /^<end of output>/ { monkey = 0 }
  /^INFO: Seed:/ { seed = $3 }
  /^stat::number_of_executed_units:/ { print test ": seed " seed ", " $2 " executions" }
' "$log"
