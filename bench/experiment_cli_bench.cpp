// vorlix-experiment as a user runs it: the delay of its first row, how soon
// it ends once the reader of its pipe has gone, and its peak memory for
// 10,000,000 runs. Each figure is printed beside its goal, met or missed.
// Usage: experiment_cli_bench [path of vorlix-experiment]

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts program with arguments, its standard output going to output (a
// descriptor) and its standard error to /dev/null; other, a descriptor of
// this program's own, is closed in it.
pid_t start(const std::string& program, std::vector<std::string> arguments, int output,
            int other = -1) {
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (other >= 0) close(other);
    dup2(output, STDOUT_FILENO);
    const int quiet = open("/dev/null", O_WRONLY);
    dup2(quiet, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return child;
}

const char* verdict(bool met) {
  return met ? "met" : "missed";
}

// Reads from descriptor until the first n line ends; returns the time they
// took, or -1 when the output ended before.
double time_to_lines(int descriptor, int lines, Clock::time_point start) {
  char buffer[4096];
  for (int seen = 0;;) {
    const ssize_t got = read(descriptor, buffer, sizeof buffer);
    if (got <= 0) return -1;
    for (ssize_t i = 0; i < got; ++i)
      if (buffer[i] == '\n' && ++seen == lines) return milliseconds_since(start);
  }
}

// The first row of a default experiment (1000 runs at the defaults), then of
// one of 100,000,000 runs, whose reader closes the pipe after that row.
void first_rows(const std::string& program) {
  for (const char* runs : {"1000", "100000000"}) {
    int ends[2];
    if (pipe(ends) != 0) return;
    const Clock::time_point started = Clock::now();
    const pid_t child = start(program, {"--runs", runs, "--seed", "1"}, ends[1], ends[0]);
    close(ends[1]);
    const double first_row = time_to_lines(ends[0], 2, started);
    std::printf("%s runs: the first row came %.0f ms after the start (goal within 1000 ms): %s\n",
                runs, first_row, verdict(first_row >= 0 && first_row < 1000));
    const Clock::time_point closed = Clock::now();
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    const double ended = milliseconds_since(closed);
    std::printf(
        "  the reader closed the pipe; it ended %.0f ms later, %s (goal within 1000 ms,"
        " by SIGPIPE): %s\n",
        ended, WIFSIGNALED(status) ? "by a signal" : "with a status",
        verdict(ended < 1000 && WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE));
  }
}

// Quick runs, so that ten million of them end in seconds: the memory the
// program holds does not grow with the runs' length, only with the threads.
void peak_memory(const std::string& program) {
  const int nowhere = open("/dev/null", O_WRONLY);
  const Clock::time_point started = Clock::now();
  const pid_t child = start(
      program, {"--runs", "10000000", "--offspring", "1", "--max-generations", "1", "--seed", "1"},
      nowhere);
  close(nowhere);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  const double peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  std::printf(
      "10,000,000 runs (1 offspring, limit 1) in %.1f s: peak resident %.1f MB"
      " (goal under 30 MB): %s\n",
      milliseconds_since(started) / 1000, peak_mb,
      verdict(WIFEXITED(status) && WEXITSTATUS(status) == 0 && peak_mb < 30));
}

}  // namespace

int main(int argc, char* argv[]) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string program = argc > 1 ? argv[1] : VORLIX_EXPERIMENT;
  first_rows(program);
  peak_memory(program);
  return 0;
}
