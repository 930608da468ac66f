#include "experiment_cli/experiment_cli.h"

#include <chrono>
#include <thread>

#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment_cli/law_output.h"
#include "experiment_cli/options.h"
#include "experiment_cli/progress_bar.h"

namespace {
constexpr auto program_name = "vorlix-experiment";

// Runs the experiment into sink, drawing a progress bar on err when
// err_is_terminal.
void run_experiment(const CommandLine& command_line, RunSink& sink, std::ostream& err,
                    bool err_is_terminal) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Experiment experiment(command_line.plan, sink, command_line.threads);
  if (!err_is_terminal) {
    experiment.wait();
    return;
  }
  // Drawn at least once, however quickly the runs end, and last when they have.
  for (;;) {
    const bool finished = experiment.finished();
    const std::chrono::duration<double> elapsed = Clock::now() - start;
    err << '\r' << progress_line(experiment.progress(), elapsed.count()) << std::flush;
    if (finished) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  err << "\r\033[K" << std::flush;  // leaves the line empty for what follows
  experiment.wait();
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
  if (command_line.law) {
    write_law(out, *command_line.law, command_line.threads);
    out.flush();
    return out ? 0 : 1;
  }
  if (!command_line.seed_given) err << program_name << ": seed " << command_line.plan.seed << '\n';
  CsvSink rows(command_line.plan, [&out](std::string_view text) {
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.flush();
    return static_cast<bool>(out);
  });
  run_experiment(command_line, rows, err, err_is_terminal);
  rows.flush();
  return out ? 0 : 1;
}
