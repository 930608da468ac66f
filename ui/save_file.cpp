#include "ui/save_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

qint64 StrictSaveFile::writeData(const char* data, qint64 length) {
  qint64 done = 0;
  while (done < length) {
    const qint64 written = QSaveFile::writeData(data + done, length - done);
    if (written <= 0) {
      all_written_ = false;
      return -1;
    }
    done += written;
  }
  return done;
}

// Unbuffered, so that no bytes wait to be written when the file is closed:
// QSaveFile would commit a file whose last bytes failed to go out then.
FileSave::FileSave(const QString& path)
    : path_(path), target_existed_(QFileInfo::exists(path)), file_(path) {
  if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw_error(file_.errorString());
}

void FileSave::commit() {
  if (!file_.all_written()) fail();
  if (!file_.commit()) throw_error(file_.errorString());
}

void FileSave::fail(const QString& reason) {
  const QString why = !reason.isEmpty()        ? reason
                      : !file_.all_written()   ? file_.errorString()
                                               : QCoreApplication::translate(
                                                   "FileSave", "the content could not be made");
  file_.cancelWriting();
  file_.commit();  // removes the temporary file, since the writing was cancelled
  throw_error(why);
}

void FileSave::throw_error(const QString& reason) {
  const QString shown = QDir::toNativeSeparators(path_);
  const QString message =
      target_existed_
          ? QCoreApplication::translate("FileSave",
                                        "Could not save \"%1\": %2. The old file is unchanged.")
          : QCoreApplication::translate("FileSave", "Could not save \"%1\": %2. No file was made.");
  throw SaveError(message.arg(shown, reason).toStdString());
}

void save_file(const QString& path, const std::function<bool(QIODevice&)>& write) {
  FileSave save(path);
  if (!write(save.device())) save.fail();
  save.commit();
}
