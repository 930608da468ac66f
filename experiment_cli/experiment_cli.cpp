#include "experiment_cli/experiment_cli.h"

#include <chrono>
#include <thread>

#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment_cli/options.h"
#include "experiment_cli/progress_bar.h"

namespace {
constexpr auto program_name = "vorlix-experiment";

ExperimentResults run_with_progress_bar(const CommandLine& command_line, std::ostream& err) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Experiment experiment(command_line.plan, command_line.threads);
  // Drawn at least once, however quickly the runs end, and last when they have.
  for (;;) {
    const bool finished = experiment.finished();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    err << '\r' << progress_line(experiment.progress(), elapsed.count()) << std::flush;
    if (finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  err << "\r\033[K" << std::flush;  // leaves the line empty for what follows
  return experiment.wait();
}
}  // namespace

int run_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                     bool err_is_terminal) {
  CommandLine command_line;
  try {
    command_line = parse_command_line(argc, argv);
  } catch (const UsageError& error) {
    err << program_name << ": " << error.what() << '\n';
    return 2;
  }
  if (!command_line.help.empty()) {
    out << command_line.help;
    return 0;
  }
  if (!command_line.seed_given) err << program_name << ": seed " << command_line.plan.seed << '\n';
  const ExperimentResults results = err_is_terminal
                                        ? run_with_progress_bar(command_line, err)
                                        : run_experiment(command_line.plan, command_line.threads);
  write_csv(out, results);
  out.flush();
  return out ? 0 : 1;
}
