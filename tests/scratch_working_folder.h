#pragma once

// An empty temporary folder that is the working folder while it lives, so that
// a test sees whatever the code under test writes there, and nothing that an
// earlier run left behind.

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

class ScratchWorkingFolder {
 public:
  ScratchWorkingFolder() { QDir::setCurrent(folder_.path()); }
  ~ScratchWorkingFolder() { QDir::setCurrent(previous_); }
  ScratchWorkingFolder(const ScratchWorkingFolder&) = delete;
  ScratchWorkingFolder& operator=(const ScratchWorkingFolder&) = delete;

  // The names of everything written there, hidden files included.
  QStringList entries() const {
    return QDir(folder_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private:
  QString previous_ = QDir::currentPath();
  QTemporaryDir folder_;
};
