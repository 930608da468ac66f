#pragma once

// The program under test, started as a user would start it on the X server,
// in a sandbox: it sees the whole file system read-only but for a scratch
// folder of its own that is its home, working and temporary folder, so that
// random clicks in its file dialogs can neither replace nor delete a file
// outside it. The help's document opener is a stand-in that opens nothing.
//
// What the program writes to its standard and error output is passed on,
// each line marked, and searched for the reports of the sanitizers.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class SandboxedProgram {
 public:
  // Starts program with arguments on $DISPLAY through xcb; the environment's
  // sanitizer options reach it. Throws std::runtime_error when it cannot.
  SandboxedProgram(const std::string& program, const std::vector<std::string>& arguments);
  // Ends the program if it still runs.
  ~SandboxedProgram();
  SandboxedProgram(const SandboxedProgram&) = delete;
  SandboxedProgram& operator=(const SandboxedProgram&) = delete;

  pid_t pid() const { return pid_; }

  // Reads what the program has written since the last call.
  void read_output();
  // The first sanitizer report's line, if one came.
  const std::optional<std::string>& sanitizer_report() const { return report_; }

  // Once the program has ended: how, as "exit status N" or "signal N
  // (name)"; nullopt while it runs.
  std::optional<std::string> ending();
  // Whether it ended with exit status 0 and no sanitizer report.
  bool ended_cleanly();
  // Waits up to seconds for the program to end by itself.
  bool wait_for_end(double seconds);

 private:
  void scan(const std::string& line);

  std::string scratch_;  // its mount point, removed only once the program has ended
  pid_t pid_ = -1;
  int output_ = -1;  // the read end of the program's output
  std::string partial_line_;
  std::optional<std::string> report_;
  std::optional<int> status_;
};
