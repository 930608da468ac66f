/*
 * Collects an experiment's rows as text and hands them to the writer in large pieces. The header
 * enters the buffer at construction, so it leaves with the first piece, and a failed write ends
 * take early with the remaining rows not added.
 */
#include "experiment/csv.h"

#include <charconv>

namespace {
constexpr std::size_t buffer_size = 65536;

// Appends value and a separator to line.
template <class Integer>
void append(std::string& line, Integer value, char separator) {
  // A 64-bit integer needs at most 20 characters with its sign, so to_chars cannot run out of
  // room.
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  line.append(digits, end);
  line += separator;
}
}  // namespace

CsvSink::CsvSink(const ExperimentPlan& plan, Writer write) : plan_(plan), write_(std::move(write)) {
  buffer_.reserve(buffer_size + 128);
  buffer_.append(csv_header);
  buffer_ += '\n';
}

bool CsvSink::take(std::int64_t first_run, std::span<const RunResult> results) {
  std::int64_t run = first_run;
  for (const RunResult& outcome : results) {
    const RunSettings& settings = plan_.settings_of_run(run);
    append(buffer_, run++, ',');
    append(buffer_, settings.mutation_percent, ',');
    append(buffer_, settings.offspring_count, ',');
    append(buffer_, settings.max_generations, ',');
    append(buffer_, outcome.generations, ',');
    append(buffer_, int{outcome.reached_target}, '\n');
    if (buffer_.size() >= buffer_size && !flush()) return false;
  }
  return true;
}

bool CsvSink::flush() {
  if (buffer_.empty()) return true;
  const bool written = write_(buffer_);
  // Cleared after a failed write too, so the refused text is not offered again.
  buffer_.clear();
  return written;
}
