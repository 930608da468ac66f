#pragma once

// The Experiments window's export of an experiment's rows to a CSV file,
// done while the window stays live. The window keeps only the tally of the
// runs, not their rows; since a run's row is a pure function of the seed,
// the plan and its run number, the export computes the rows again on worker
// threads and writes them in run order as they come, through FileSave, so
// that the file takes the place of an old one only once it is whole. The
// rows computed again are tallied too and must give the experiment's tally.

#include <QString>
#include <memory>

#include "experiment/experiment.h"
#include "experiment/results.h"
#include "ui/save_file.h"

class CsvExport {
 public:
  // Starts writing the rows of runs 1 to results.runs_kept to path on
  // threads threads; throws SaveError when the file cannot be made.
  CsvExport(const ExperimentResults& results, const QString& path, int threads);
  // Gives the export up, leaving any old file at path as it was.
  ~CsvExport();
  CsvExport(const CsvExport&) = delete;
  CsvExport& operator=(const CsvExport&) = delete;

  Progress progress() const { return experiment_->progress(); }
  bool finished() const { return experiment_->finished(); }
  void cancel() { experiment_->cancel(); }

  // Waits for the threads, then puts the whole file in place and returns
  // true, or returns false after a cancel, which leaves the old file as it
  // was and no new one. Throws SaveError, the old file kept, when a write
  // failed or the rows differ from the experiment's. Call it once.
  bool finish();

 private:
  class Rows;

  ExperimentResults results_;
  FileSave save_;
  std::unique_ptr<Rows> rows_;
  std::unique_ptr<Experiment> experiment_;
};
