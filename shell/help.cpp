#include "shell/help.h"

#include <QFileInfo>
#include <QProcess>

#include "shell/message_boxes.h"

QString app_folder;

namespace {
#ifdef Q_OS_MACOS
QString document_opener = QStringLiteral("open");
#else
QString document_opener = QStringLiteral("xdg-open");
#endif
}  // namespace

QString folder_part(const QString& path) {
  return path.left(path.lastIndexOf(u'/') + 1);
}

bool help_document_present(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && !info.isDir();
}

void set_document_opener(const QString& program) {
  document_opener = program;
}

void show_help_file() {
  const QString path = app_folder + QStringLiteral("vorlix.htm");
  if (!help_document_present(path)) {
    mymessage(QStringLiteral("Can't Find Help File"), path);
    return;
  }
  // The path is the opener's only argument and no shell sees it, so blanks
  // and shell characters in it stay part of the path. The result is -2 when
  // the opener cannot be started, -1 when it crashes, else its exit code.
  if (QProcess::execute(document_opener, {path}) != 0)
    mymessage(QStringLiteral("Can't Open Help File"), path);
}
