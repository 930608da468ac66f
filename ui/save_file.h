#pragma once

// Writing a file the user asked for, so that a failure never destroys what
// was there: the content goes to a temporary file in the target's folder
// (QSaveFile), which is renamed over the target only once it is complete. On
// any failure, or when the writing is given up, the file at the target stays
// byte for byte as it was and no partial file is left behind.
//
// Every failure is thrown as SaveError, whose message names the file, gives
// the system's reason and says whether the old file is unchanged or no file
// was made, ready for the program's error report. For example:
//
//   save_file(path, [&](QIODevice& device) { return picture.save(&device, "PNG"); });
//
// or, for long work that shows progress and can be cancelled:
//
//   FileSave save(path);              // throws SaveError
//   while (...) save.device().write(chunk);
//   save.commit();                    // throws SaveError; skip it to cancel

#include <QSaveFile>
#include <QString>
#include <functional>
#include <stdexcept>

class SaveError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// QSaveFile, made strict about short writes: a write that puts only part of
// its bytes on a full disk sets no error in Qt, so that the cut-off file would
// be renamed over the target as if it were whole. The rest is written again,
// which fails with the system's reason.
class StrictSaveFile : public QSaveFile {
 public:
  using QSaveFile::QSaveFile;
  // Whether every byte handed over so far reached the file.
  bool all_written() const { return all_written_; }

 protected:
  qint64 writeData(const char* data, qint64 length) override;

 private:
  bool all_written_ = true;
};

// One file being written. The target is replaced only by commit(); destroying
// the FileSave before that leaves the target as it was.
class FileSave {
 public:
  // Opens the temporary file beside path; throws SaveError when it cannot.
  explicit FileSave(const QString& path);
  FileSave(const FileSave&) = delete;
  FileSave& operator=(const FileSave&) = delete;

  // Where the content goes, unbuffered: hand it large pieces (a QTextStream
  // or a buffer of some kilobytes). Its write errors need no check of their
  // own: commit() fails with them; long work may stop at the first.
  QIODevice& device() { return file_; }

  // Puts the complete content in place of the target; throws SaveError when
  // anything written failed or the rename fails. Call it once.
  void commit();
  // Gives the writing up with the reason a failed step of the content gave
  // (empty: the device's own error); throws SaveError.
  [[noreturn]] void fail(const QString& reason = {});

 private:
  [[noreturn]] void throw_error(const QString& reason);

  QString path_;
  bool target_existed_ = false;
  StrictSaveFile file_;
};

// Writes the whole file at path: write puts the content into the device and
// returns false when it cannot make it. Throws SaveError as FileSave does.
void save_file(const QString& path, const std::function<bool(QIODevice&)>& write);
