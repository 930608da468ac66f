// The Experiments window's CSV export on disks that fail as real ones do:
// the old file stays byte for byte and nothing else is left behind.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "experiment_window/csv_export.h"
#include "tests/small_disks.h"

namespace {

const QByteArray old_rows = "run,generations\n1,50\n";

// Of twenty thousand quick runs, some 400 KiB of rows, the first kept ones,
// as a cancel leaves them.
ExperimentResults many_rows(std::int64_t kept = 20'000) {
  ExperimentPlan plan;
  plan.settings = {{.max_generations = 1}};
  plan.runs_per_setting = 20'000;
  plan.seed = 3;
  TallySink tally(plan);
  Experiment experiment(plan, tally, 4, kept);
  experiment.wait();
  return tally.results(kept < plan.total_runs());
}

class CsvExportTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { small_disks::enter_private_mounts(); }

  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    small_disks::mount_small_disk(scratch_.path().toStdString(), 64);
    QFile file(target());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(old_rows), old_rows.size());
  }
  void TearDown() override { small_disks::unmount(scratch_.path().toStdString()); }

  QString target() const { return scratch_.filePath(QStringLiteral("rows.csv")); }
  QByteArray target_content() const {
    QFile file(target());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  }
  QStringList entries() const {
    return QDir(scratch_.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QTemporaryDir scratch_;
};

TEST_F(CsvExportTest, on_a_full_disk_fails_naming_the_file_and_keeps_the_old_one) {
  CsvExport export_rows(many_rows(), target(), 4);
  try {
    export_rows.finish();
    ADD_FAILURE() << "400 KiB fitted on a disk of 64 KiB";
  } catch (const SaveError& error) {
    EXPECT_EQ(error.what(), "Could not save \"" + QDir::toNativeSeparators(target()).toStdString() +
                                "\": No space left on device. The old file is unchanged.");
  }
  EXPECT_EQ(target_content(), old_rows);
  EXPECT_EQ(entries(), QStringList{QStringLiteral("rows.csv")});
}

TEST_F(CsvExportTest, into_a_folder_it_cannot_write_fails_at_once_and_keeps_the_old_file) {
  small_disks::make_read_only(scratch_.path().toStdString());
  EXPECT_THROW(CsvExport(many_rows(), target(), 4), SaveError);
  EXPECT_EQ(target_content(), old_rows);
}

TEST_F(CsvExportTest, that_fits_replaces_the_old_file_with_every_row) {
  CsvExport export_rows(many_rows(100), target(), 4);
  EXPECT_TRUE(export_rows.finish());
  const QList<QByteArray> lines = target_content().split('\n');
  ASSERT_EQ(lines.size(), 102);  // the header, 100 rows and the end of the last line
  EXPECT_TRUE(lines[100].startsWith("100,5,100,1,1,"));
  EXPECT_EQ(entries(), QStringList{QStringLiteral("rows.csv")});
}

}  // namespace
