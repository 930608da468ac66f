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
constexpr auto check_interval = std::chrono::milliseconds(20);
constexpr int checks_per_drawing = 5;  // the progress bar changes every 100 ms

// Runs the experiment into sink, which writes to out; stops it when the
// reader of out has gone, even while no row is due, and then returns true.
// Draws a progress bar on err when err_is_terminal.
bool run_experiment(const CommandLine& command_line, RunSink& sink, const Output& out,
                    std::ostream& err, bool err_is_terminal) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  Experiment experiment(command_line.plan, sink, command_line.threads);
  bool reader_gone = false;
  // Drawn at least once, however quickly the runs end, and last when they have.
  for (int check = 0;; ++check) {
    const bool finished = experiment.finished();
    if (err_is_terminal && (finished || check % checks_per_drawing == 0)) {
      const std::chrono::duration<double> elapsed = Clock::now() - start;
      err << '\r' << progress_line(experiment.progress(), elapsed.count()) << std::flush;
    }
    if (finished) break;
    if (!reader_gone && out.reader_gone()) {
      reader_gone = true;
      experiment.cancel();
    }
    std::this_thread::sleep_for(check_interval);
  }
  if (err_is_terminal) err << "\r\033[K" << std::flush;  // leaves the line empty
  experiment.wait();
  return reader_gone;
}

// The status after writing to out, with the message of a failed write.
int status_of(const Output& out, std::ostream& err, bool reader_gone = false) {
  if (reader_gone || out.closed_pipe()) return closed_pipe_status;
  if (!out.failed()) return 0;
  err << program_name << ": cannot write to standard output: " << out.reason() << '\n';
  return 1;
}
}  // namespace

int run_command_line(int argc, const char* const* argv, Output& out, std::ostream& err,
                     bool err_is_terminal) {
  CommandLine command_line;
  try {
    command_line = parse_command_line(argc, argv);
  } catch (const UsageError& error) {
    err << program_name << ": " << error.what() << '\n';
    return 2;
  }
  if (!command_line.help.empty()) {
    out.write(command_line.help);
    return status_of(out, err);
  }
  if (command_line.law) {
    OutputBuffer buffer(out);
    std::ostream law_out(&buffer);
    write_law(law_out, *command_line.law, command_line.threads);
    law_out.flush();
    return status_of(out, err);
  }
  if (!command_line.seed_given) err << program_name << ": seed " << command_line.plan.seed << '\n';
  CsvSink rows(command_line.plan, [&out](std::string_view text) { return out.write(text); });
  const bool reader_gone = run_experiment(command_line, rows, out, err, err_is_terminal);
  if (!reader_gone && !out.failed()) rows.flush();
  return status_of(out, err, reader_gone);
}
