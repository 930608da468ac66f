// Saving a file the user asked for, on disks that fail as real ones do: a
// full one and a read-only one, each a small file system of the test's own.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ostream>
#include <string>

#include "tests/case_name.h"
#include "tests/small_disks.h"
#include "ui/save_file.h"

namespace {

const QByteArray old_content = "the picture saved last week\n";
const QByteArray big_content(1 << 20, 'x');  // far more than the small disk holds

QByteArray read_all(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void write_plainly(const QString& path, const QByteArray& content) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(content), content.size());
}

class SaveFileTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { small_disks::enter_private_mounts(); }

  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    small_disks::mount_small_disk(folder().toStdString(), 64);
  }
  void TearDown() override { small_disks::unmount(folder().toStdString()); }

  QString folder() const { return scratch_.path(); }
  QString scratch_file(const QString& name) const { return scratch_.filePath(name); }
  QString target() const { return scratch_file(QStringLiteral("chart.png")); }
  QStringList entries() const {
    return QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }

 private:
  QTemporaryDir scratch_;
};

TEST_F(SaveFileTest, replaces_the_old_file_with_the_whole_content_and_leaves_nothing_else) {
  write_plainly(target(), old_content);
  const QByteArray content = "a new picture";
  save_file(target(), [&](QIODevice& device) { return device.write(content) == content.size(); });
  EXPECT_EQ(read_all(target()), content);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("chart.png")});
}

// How the save fails: the disk, the folder or the content itself.
enum class Trouble {
  disk_fills_up,    // a megabyte on a disk of 64 KiB
  disk_was_full,    // a few bytes, on a disk another file has filled
  folder_read_only,
  content_fails,    // the writer returns false after writing a little
};

struct FailureCase {
  const char* name;
  Trouble trouble;
  bool old_file;       // a file is at the target before the save
  const char* reason;  // what the message gives as the cause, %1 the file
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

const FailureCase failures[] = {
    {"disk_filling_up_keeps_the_old_file", Trouble::disk_fills_up, true, "No space left on device"},
    {"disk_filling_up_leaves_no_file", Trouble::disk_fills_up, false, "No space left on device"},
    {"full_disk_keeps_the_old_file", Trouble::disk_was_full, true, "No space left on device"},
    {"full_disk_leaves_no_empty_file", Trouble::disk_was_full, false, "No space left on device"},
    {"read_only_folder_keeps_the_old_file", Trouble::folder_read_only, true,
     "Existing file %1 is not writable"},
    {"read_only_folder_makes_no_file", Trouble::folder_read_only, false, "Read-only file system"},
    {"content_that_cannot_be_made_keeps_the_old_file", Trouble::content_fails, true,
     "the content could not be made"},
};

class SaveFailure : public SaveFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SaveFailure, leaves_the_folder_as_it_was_and_says_why) {
  const FailureCase& c = GetParam();
  if (c.old_file) write_plainly(target(), old_content);
  if (c.trouble == Trouble::disk_was_full) {
    QFile filler(scratch_file(QStringLiteral("filler")));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    filler.write(big_content);
  }
  if (c.trouble == Trouble::folder_read_only) small_disks::make_read_only(folder().toStdString());
  const QStringList before = entries();

  const QByteArray& content = c.trouble == Trouble::disk_fills_up ? big_content : old_content;
  std::string message;
  try {
    save_file(target(), [&](QIODevice& device) {
      return device.write(content) == content.size() && c.trouble != Trouble::content_fails;
    });
  } catch (const SaveError& error) {
    message = error.what();
  }

  const QString file = QDir::toNativeSeparators(target());
  const std::string reason = QString::fromUtf8(c.reason).replace(QStringLiteral("%1"), target()).toStdString();
  const std::string ending = c.old_file ? "The old file is unchanged." : "No file was made.";
  EXPECT_EQ(message, "Could not save \"" + file.toStdString() + "\": " + reason + ". " + ending);
  EXPECT_EQ(entries(), before);
  if (c.old_file) {
    EXPECT_EQ(read_all(target()), old_content);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SaveFailure, ::testing::ValuesIn(failures), case_name);

// A long export the user cancels: the writing stops and is never committed.
TEST_F(SaveFileTest, writing_given_up_before_commit_keeps_the_old_file) {
  write_plainly(target(), old_content);
  {
    FileSave save(target());
    save.device().write("half of the rows\n");
  }
  EXPECT_EQ(read_all(target()), old_content);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("chart.png")});
}

}  // namespace
