// The program's main block.

#include <QApplication>

#include "shell/application.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  VorlixApplication vorlix;
  return vorlix.run();
}
