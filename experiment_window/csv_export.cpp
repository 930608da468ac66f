/*
 * Recomputes an experiment's rows on worker threads and writes them as CSV through a FileSave.
 * Rows stands between the two: each batch goes first to a tally and then to the CSV sink, whose
 * writer remembers whether a write failed. finish waits for the threads, flushes, and compares the
 * new tally with the old before it commits.
 */
#include "experiment_window/csv_export.h"

#include <QCoreApplication>

#include "experiment/csv.h"

// The rows as CSV into the file, tallied on the way. Its calls come from one
// worker thread at a time, and the window reads nothing of it before the
// threads have stopped.
class CsvExport::Rows : public RunSink {
 public:
  Rows(const ExperimentPlan& plan, QIODevice& device)
      : csv_(plan,
             [this, &device](std::string_view text) {
               const auto size = static_cast<qint64>(text.size());
               // After one short or failed write nothing more is written, as && skips the device
               // and written_ stays false.
               written_ = written_ && device.write(text.data(), size) == size;
               return written_;
             }),
        tally_(plan) {}

  bool take(std::int64_t first_run, std::span<const RunResult> results) override {
    tally_.take(first_run, results);
    return csv_.take(first_run, results);
  }
  bool flush() override { return csv_.flush(); }

  bool written() const { return written_; }
  ExperimentResults tallies(bool cancelled) const { return tally_.results(cancelled); }

 private:
  bool written_ = true;
  CsvSink csv_;
  TallySink tally_;
};

CsvExport::CsvExport(const ExperimentResults& results, const QString& path, int threads)
    : results_(results),
      save_(path),
      rows_(std::make_unique<Rows>(results.plan, save_.device())),
      experiment_(std::make_unique<Experiment>(results.plan, *rows_, threads, results.runs_kept)) {}

// Defined here, where Rows is complete. Members go in reverse order, so experiment_ goes before
// the rows and file it uses.
CsvExport::~CsvExport() = default;

bool CsvExport::finish() {
  const ExperimentEnd end = experiment_->wait();
  // Before the check of written(), so that a failure in the last rows counts too.
  rows_->flush();
  if (!rows_->written()) save_.fail();
  if (end.cancelled) return false;
  if (rows_->tallies(false).tallies != results_.tallies)
    save_.fail(QCoreApplication::translate("CsvExport",
                                           "the rows computed again differ from the "
                                           "experiment's"));
  save_.commit();
  return true;
}
