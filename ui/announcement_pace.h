#pragma once

// When the status line speaks, so that a listener can follow a run: what a
// run control did (an outcome: the end of a run, a Step, a Pause) is spoken
// once such outcomes have settled for `settle`, and at least every `period`
// while they keep coming, as they do while Step is held; the progress of a
// run is spoken at most once every `period` after the last message spoken.
// Only the newest message of a kind waits: a newer one replaces it, and an
// outcome replaces waiting progress.
//
// An outcome that came in a stream of messages, less than
// `settle_after_stream` after the one before (the end of a run after its
// generations, the Steps of a held Step button), settles for that long
// instead: each generation tells screen readers of a dozen changes (the logs,
// the rows, the fields), and a screen reader that is still working through
// them drops what it is told meanwhile of objects away from the focus.

#include <chrono>
#include <optional>

class AnnouncementPace {
 public:
  using Time = std::chrono::milliseconds;  // since any fixed start
  enum class Kind { progress, outcome };

  static constexpr Time settle{250};
  static constexpr Time settle_after_stream{1500};
  static constexpr Time period{5000};

  // A message of this kind came at `now`.
  void add(Kind kind, Time now);
  // The kind of the message that waits, if one does.
  std::optional<Kind> waiting() const;
  // When the waiting message falls due; nothing when none waits.
  std::optional<Time> due() const;
  // The waiting message was spoken at `now`; returns its kind. Progress that
  // came after a waiting outcome waits on for its turn.
  std::optional<Kind> take(Time now);

 private:
  std::optional<Time> last_spoken_;
  std::optional<Time> first_outcome_;  // of the outcomes waiting, the first and the newest
  std::optional<Time> newest_outcome_;
  bool streamed_ = false;               // one of them came in a stream
  std::optional<Time> last_came_;       // the newest message of any kind
  std::optional<Time> progress_since_;  // progress waits
};
