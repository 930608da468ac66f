// The program's main block.

#include "shell/application.h"
#include "shell/command_line.h"

int main(int argc, char* argv[]) {
  // Comes before open_display, so these options are answered without a display.
  if (const auto answered = answer_command_line(argc, argv)) return *answered;
  const auto application = open_display(argc, argv);
  // Qt has removed the options it recognises from these arguments by now.
  if (const auto rejected = reject_unknown_options(QApplication::arguments())) return *rejected;
  VorlixApplication vorlix;
  return vorlix.run();
}
