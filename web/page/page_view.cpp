#include "web/page/page_view.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// The page's side of the view, in page_bridge.js. Texts cross as UTF-16
// code units with their length; texts the page returns are written into
// memory it takes with malloc, which the caller frees.
extern "C" {
void page_set_tile_letter(int row, int position, const char16_t* text, int length);
void page_set_tile_colour(int row, int position, std::uint32_t colour);
void page_clear_log(int log);
void page_append_line(int log, const char16_t* text, int length);
void page_set_generation_label(const char16_t* text, int length);
// The status line shows the report; page_speak has it spoken, after
// page_schedule_speech's delay has passed and the page called speak().
void page_report_run(int event, std::int32_t generation, int score, std::int32_t limit,
                     std::int32_t chosen_offspring);
void page_speak(int event, std::int32_t generation, int score, std::int32_t limit,
                std::int32_t chosen_offspring);
void page_schedule_speech(double delay_ms);
void page_report_score(std::int32_t generation, int score);
char16_t* page_entry_text(int field, int* length);
void page_set_entry_text(int field, const char16_t* text, int length);
double page_speed_value();
char16_t* page_pause_caption(int* length);
void page_set_pause_caption(const char16_t* text, int length);
int page_log_tab();
void page_select_log_tab(int tab);
void page_set_step_auto_repeat(int on);
void page_set_timer_interval(int milliseconds);
void page_set_timer_enabled(int on);
// Hands the browser a turn and comes back after it (Asyncify).
void page_yield();
}

namespace {
constexpr int generation_log = 0;
constexpr int offspring_log = 1;

int length_of(std::u16string_view text) {
  return static_cast<int>(text.size());
}

AnnouncementPace::Time now() {
  return AnnouncementPace::Time(static_cast<std::int64_t>(emscripten_get_now()));
}

// Takes over the text the page handed back.
std::u16string taken_text(char16_t* text, int length) {
  std::u16string result(text, static_cast<std::size_t>(length));
  std::free(text);
  return result;
}
}  // namespace

void PageView::set_tile_letter(TileRow row, int position, std::u16string_view text) {
  page_set_tile_letter(static_cast<int>(row), position, text.data(), length_of(text));
}

void PageView::set_tile_colour(TileRow row, int position, Colour colour) {
  page_set_tile_colour(static_cast<int>(row), position, colour);
}

void PageView::clear_generation_log() {
  page_clear_log(generation_log);
}

void PageView::append_generation_line(std::u16string_view line) {
  page_append_line(generation_log, line.data(), length_of(line));
}

void PageView::clear_offspring_log() {
  page_clear_log(offspring_log);
}

void PageView::append_offspring_line(std::u16string_view line) {
  page_append_line(offspring_log, line.data(), length_of(line));
}

void PageView::set_generation_label(std::u16string_view text) {
  page_set_generation_label(text.data(), length_of(text));
}

void PageView::report_run(const RunReport& report) {
  page_report_run(static_cast<int>(report.event), report.generation, report.score, report.limit,
                  report.chosen_offspring);
  const bool progress = report.event == RunEvent::generation;
  (progress ? progress_ : outcome_) = report;
  pace_.add(progress ? AnnouncementPace::Kind::progress : AnnouncementPace::Kind::outcome, now());
  schedule_speech();
}

void PageView::schedule_speech() {
  if (const auto due = pace_.due())
    page_schedule_speech(static_cast<double>(std::max<std::int64_t>(0, (*due - now()).count())));
}

void PageView::speak() {
  // An outcome that came after the timer was set may be due later now.
  if (const auto due = pace_.due(); due && *due > now()) {
    schedule_speech();
    return;
  }
  if (const auto kind = pace_.take(now())) {
    const RunReport& report = *kind == AnnouncementPace::Kind::outcome ? outcome_ : progress_;
    page_speak(static_cast<int>(report.event), report.generation, report.score, report.limit,
               report.chosen_offspring);
  }
  schedule_speech();
}

void PageView::report_score(std::int32_t generation, int score) {
  page_report_score(generation, score);
}

std::u16string PageView::entry_text(EntryField field) const {
  int length = 0;
  char16_t* text = page_entry_text(static_cast<int>(field), &length);
  return taken_text(text, length);
}

void PageView::set_entry_text(EntryField field, std::u16string_view text) {
  page_set_entry_text(static_cast<int>(field), text.data(), length_of(text));
}

double PageView::speed_value() const {
  return page_speed_value();
}

std::u16string PageView::pause_caption() const {
  int length = 0;
  char16_t* text = page_pause_caption(&length);
  return taken_text(text, length);
}

void PageView::set_pause_caption(std::u16string_view caption) {
  page_set_pause_caption(caption.data(), length_of(caption));
}

int PageView::log_tab() const {
  return page_log_tab();
}

void PageView::select_log_tab(int tab) {
  page_select_log_tab(tab);
}

void PageView::set_step_auto_repeat(bool on) {
  page_set_step_auto_repeat(on ? 1 : 0);
}

void PageView::set_timer_interval(int milliseconds) {
  page_set_timer_interval(milliseconds);
}

void PageView::set_timer_enabled(bool on) {
  page_set_timer_enabled(on ? 1 : 0);
}

// A page has no window of its own to close; the page offers no Exit.
void PageView::close_window() {}

bool PageView::handle_pending_events() {
  page_yield();
  return true;
}
