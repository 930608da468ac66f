#pragma once

// Goals printed beside the figures that decide them, each "met" or "missed";
// the benchmark's exit status is 1 when one was missed.

#include <cstdio>
#include <string>

class Goals {
 public:
  // format prints one figure, with its unit: "%.2fx", "%.0f MB".
  void at_most(const std::string& what, double figure, double goal, const char* format) {
    report(what, figure, "at most ", goal, format, figure <= goal);
  }
  void at_least(const std::string& what, double figure, double goal, const char* format) {
    report(what, figure, "at least ", goal, format, figure >= goal);
  }

  // The benchmark's exit status: 0 when every goal was met.
  int exit_status() const { return missed_ ? 1 : 0; }

 private:
  void report(const std::string& what, double figure, const char* bound, double goal,
              const char* format, bool met) {
    char figure_text[32], goal_text[48];
    std::snprintf(figure_text, sizeof figure_text, format, figure);
    std::snprintf(goal_text, sizeof goal_text, format, goal);
    std::printf("  %-70s %12s   goal %-20s %s\n", what.c_str(), figure_text,
                (bound + std::string(goal_text)).c_str(), met ? "met" : "missed");
    missed_ |= !met;
  }

  bool missed_ = false;
};
