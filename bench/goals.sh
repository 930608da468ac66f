# Goals printed beside the figures that decide them, each "met" or "missed",
# as bench/goals.h prints them; sourced by the benchmark scripts, which end
# with `exit "$goals_missed"`.
goals_missed=0

# goal_at_most WHAT FIGURE GOAL [UNIT]
goal_at_most() {
  goal_report "$1" "$2" "at most" "$3" "${4:-}" "$(awk -v a="$2" -v b="$3" 'BEGIN { print (a <= b) }')"
}

# goal_at_least WHAT FIGURE GOAL [UNIT]
goal_at_least() {
  goal_report "$1" "$2" "at least" "$3" "${4:-}" "$(awk -v a="$2" -v b="$3" 'BEGIN { print (a >= b) }')"
}

goal_report() {
  if [ "$6" = 1 ]; then verdict=met; else verdict=missed; goals_missed=1; fi
  printf '  %-70s %12s   goal %-20s %s\n' "$1" "$2$5" "$3 $4$5" "$verdict"
}
