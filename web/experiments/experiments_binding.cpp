// The experiments page's entry points, called by its Web Worker
// (web/site/experiments_worker.js): a plan read from the page's field texts
// by the same rules as the desktop's, its runs on the worker's thread in
// slices or on pthreads, their summaries, histograms and CSV rows, the exact
// law beside them and the Map. Results go to the page as JSON text, which
// stays valid until the next call.

#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "experiment/blind_chance.h"
#include "experiment/csv.h"
#include "experiment/experiment.h"
#include "experiment/experiment_law.h"
#include "experiment/law_histogram.h"
#include "experiment/law_map.h"
#include "experiment/plan.h"
#include "experiment/results.h"
#include "experiment/rules.h"
#include "experiment/statistics.h"
#include "experiment/time_left.h"
#include "web/experiments/json_text.h"

namespace {
enum class Sweep { none = 0, mutations = 1, offspring = 2 };

// The CSV rows of runs, gathered until the page takes them; the sink may be
// called on any of the experiment's threads.
class GatheredCsv {
 public:
  bool write(std::string_view text) {
    const std::lock_guard lock(mutex_);
    text_.append(text);
    return true;
  }
  std::string take() {
    const std::lock_guard lock(mutex_);
    std::string taken;
    taken.swap(text_);
    return taken;
  }

 private:
  std::mutex mutex_;
  std::string text_;
};

struct Session {
  ExperimentPlan plan;
  std::optional<SweptSetting> swept;
  std::unique_ptr<TallySink> tallies;
  std::unique_ptr<GatheredCsv> csv;
  std::unique_ptr<CsvSink> csv_sink;
  std::unique_ptr<Experiment> experiment;  // the runs or the CSV rows in progress
  std::optional<ExperimentResults> results;
  std::optional<ExperimentLaw> law;
  std::string reply;
};
Session session;

const char* input_name(Input input) {
  switch (input) {
    case Input::runs: return "runs";
    case Input::mutations: return "mutations";
    case Input::offspring: return "offspring";
    case Input::max_generations: return "max_generations";
    case Input::seed: return "seed";
    case Input::threads: return "threads";
    case Input::mutation_sweep:
    case Input::offspring_sweep: return "sweep";
    case Input::mutation_sweep_from:
    case Input::offspring_sweep_from: return "from";
    case Input::mutation_sweep_to:
    case Input::offspring_sweep_to: return "to";
    case Input::mutation_sweep_step:
    case Input::offspring_sweep_step: return "step";
  }
  return "";
}

const char* reply(const JsonText& json) {
  session.reply = json.text();
  return session.reply.c_str();
}

PlanRequest read_request(const char* mutations, const char* offspring, const char* max_generations,
                         const char* runs, const char* seed, Sweep sweep, const char* from,
                         const char* to, const char* step) {
  PlanRequest request;
  request.base.mutation_percent =
      static_cast<std::int32_t>(read_number(Input::mutations, mutations, mutation_percent_range));
  request.base.offspring_count =
      static_cast<std::int32_t>(read_number(Input::offspring, offspring, count_range));
  request.base.max_generations =
      static_cast<std::int32_t>(read_number(Input::max_generations, max_generations, count_range));
  request.runs_per_setting = read_number(Input::runs, runs, runs_range);
  request.seed = read_seed(seed);
  if (sweep == Sweep::none) return request;
  const bool of_mutations = sweep == Sweep::mutations;
  const ValueRange range = of_mutations ? mutation_percent_range : count_range;
  const SweepRange values{
      .from = static_cast<std::int32_t>(read_number(
          of_mutations ? Input::mutation_sweep_from : Input::offspring_sweep_from, from, range)),
      .to = static_cast<std::int32_t>(read_number(
          of_mutations ? Input::mutation_sweep_to : Input::offspring_sweep_to, to, range)),
      .step = static_cast<std::int32_t>(read_number(
          of_mutations ? Input::mutation_sweep_step : Input::offspring_sweep_step, step,
          count_range))};
  (of_mutations ? request.mutation_sweep : request.offspring_sweep) = values;
  return request;
}

void write_summary(JsonText& json, const Summary& summary) {
  json.field("runs", summary.runs).field("reached", summary.reached);
  json.field("stopped", summary.stopped).field("mean", summary.mean);
  json.field("median", summary.median).field("percentile_10", summary.percentile_10);
  json.field("percentile_90", summary.percentile_90).field("fewest", summary.fewest);
  json.field("most", summary.most);
}

void write_settings(JsonText& json, const RunSettings& settings) {
  json.field("mutation_percent", settings.mutation_percent);
  json.field("offspring_count", settings.offspring_count);
  json.field("max_generations", settings.max_generations);
}

void write_law(JsonText& json, const LawSummary& law) {
  json.begin_object();
  json.field("reached_share", law.reached_share).field("stopped_share", law.stopped_share);
  json.field("mean", law.mean).field("median", law.median);
  json.field("percentile_10", law.percentile_10).field("percentile_90", law.percentile_90);
  json.field("expected_generations", law.expected_generations);
  json.end_object();
}

void write_histogram(JsonText& json, const Histogram& histogram) {
  json.begin_object();
  json.field("first", histogram.first).field("width", histogram.width);
  json.field("stopped", histogram.stopped).field("limit", histogram.limit);
  json.key("counts").begin_array();
  for (const std::int64_t count : histogram.counts) json.value(count);
  json.end_array().end_object();
}

int thread_count(int threads) {
  return threads <= 0 ? Experiment::calling_thread : threads;
}
}  // namespace

extern "C" {
// Reads the page's texts into a plan. Returns {"settings":n,"runs":n,"seed":s}
// or, for a text that breaks a rule, {"error":{"input":..., "text":...,
// "values":[...]}} with the rule's English text and its values.
EMSCRIPTEN_KEEPALIVE const char* exp_prepare(const char* mutations, const char* offspring,
                                             const char* max_generations, const char* runs,
                                             const char* seed, int sweep, const char* from,
                                             const char* to, const char* step) {
  JsonText json;
  json.begin_object();
  try {
    const auto swept = static_cast<Sweep>(sweep);
    session.plan = make_plan(read_request(mutations, offspring, max_generations, runs, seed, swept,
                                          from, to, step));
    session.swept = swept == Sweep::none        ? std::nullopt
                    : swept == Sweep::mutations ? std::optional(SweptSetting::mutation_percent)
                                                : std::optional(SweptSetting::offspring_count);
    session.results.reset();
    session.law.reset();
    json.field("settings", static_cast<std::int64_t>(session.plan.settings.size()));
    // As text: JavaScript's numbers hold no 64-bit seed exactly.
    json.field("runs", session.plan.total_runs()).field("seed", std::to_string(session.plan.seed));
  } catch (const RuleError& error) {
    json.key("error").begin_object();
    json.field("input", input_name(error.input())).field("text", error.text());
    json.key("values").begin_array();
    for (const std::string& value : error.values()) json.value(value);
    json.end_array().end_object();
  }
  json.end_object();
  return reply(json);
}

// Starts the prepared plan's runs, tallied: on threads threads, or with 0 on
// the calling thread through exp_run_some.
EMSCRIPTEN_KEEPALIVE void exp_start(int threads) {
  session.experiment.reset();
  session.tallies = std::make_unique<TallySink>(session.plan);
  session.experiment =
      std::make_unique<Experiment>(session.plan, *session.tallies, thread_count(threads));
}

// Starts the prepared plan's runs again for their CSV rows, which
// exp_take_csv hands on; the same seed gives the same rows.
EMSCRIPTEN_KEEPALIVE void exp_start_csv(int threads) {
  session.experiment.reset();
  session.csv = std::make_unique<GatheredCsv>();
  session.csv_sink = std::make_unique<CsvSink>(
      session.plan, [csv = session.csv.get()](std::string_view text) { return csv->write(text); });
  session.experiment =
      std::make_unique<Experiment>(session.plan, *session.csv_sink, thread_count(threads));
}

EMSCRIPTEN_KEEPALIVE void exp_run_some(int runs) {
  session.experiment->run_some(std::max(runs, 1));
}

EMSCRIPTEN_KEEPALIVE double exp_done() {
  return static_cast<double>(session.experiment->progress().done);
}

EMSCRIPTEN_KEEPALIVE int exp_finished() {
  return session.experiment->finished() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void exp_cancel() {
  session.experiment->cancel();
}

// The CSV text gathered since the last call.
EMSCRIPTEN_KEEPALIVE const char* exp_take_csv() {
  session.reply = session.csv->take();
  return session.reply.c_str();
}

// Ends the CSV rows: the last of them, after their flush.
EMSCRIPTEN_KEEPALIVE const char* exp_finish_csv() {
  const ExperimentEnd end = session.experiment->wait();
  session.experiment.reset();
  session.csv_sink->flush();
  session.csv_sink.reset();
  std::string rest = session.csv->take();
  session.csv.reset();
  if (end.cancelled) rest.clear();
  session.reply = std::move(rest);
  return session.reply.c_str();
}

// Waits for the runs and tells what they found: for each setting with runs
// kept, its settings, summary and histogram.
EMSCRIPTEN_KEEPALIVE const char* exp_results() {
  const ExperimentEnd end = session.experiment->wait();
  session.experiment.reset();
  session.results = session.tallies->results(end.cancelled);
  session.tallies.reset();
  const ExperimentResults& results = *session.results;
  JsonText json;
  json.begin_object();
  json.field("cancelled", results.cancelled).field("runs_kept", results.runs_kept);
  json.field("total", results.plan.total_runs()).field("seed", std::to_string(results.plan.seed));
  json.field("blind_chance_strings", blind_chance_strings);
  json.key("settings").begin_array();
  for (const SettingSummary& entry : summarise_settings(results)) {
    const RunSettings& settings = results.plan.settings[entry.setting];
    json.begin_object();
    json.field("index", static_cast<std::int64_t>(entry.setting));
    write_settings(json, settings);
    write_summary(json, entry.summary);
    json.field("offspring_per_phrase", offspring_per_phrase_found(entry.summary, settings));
    json.key("histogram");
    write_histogram(json, make_histogram(results.tallies[entry.setting], settings.max_generations));
    json.end_object();
  }
  json.end_array().end_object();
  return reply(json);
}

// The exact law beside the last results, on threads threads (0 or 1: on
// the calling thread): each setting's law and the runs its histogram would
// hold by it, and for a sweep the law along the swept setting.
EMSCRIPTEN_KEEPALIVE const char* exp_law(int threads) {
  const ExperimentResults& results = *session.results;
  session.law = compute_experiment_law(results.plan, session.swept, std::max(threads, 1));
  JsonText json;
  json.begin_object().key("settings").begin_array();
  for (const SettingSummary& entry : summarise_settings(results)) {
    const RunSettings& settings = results.plan.settings[entry.setting];
    json.begin_object();
    json.field("index", static_cast<std::int64_t>(entry.setting));
    json.key("law");
    write_law(json, session.law->settings[entry.setting]);
    const Histogram histogram =
        make_histogram(results.tallies[entry.setting], settings.max_generations);
    const ExpectedHistogram expected =
        expected_histogram(ExactLaw(settings), histogram, entry.summary.runs);
    json.key("expected").begin_object().field("stopped", expected.stopped);
    json.key("counts").begin_array();
    for (const double count : expected.counts) json.value(count);
    json.end_array().end_object();
    json.end_object();
  }
  json.end_array().key("curve").begin_array();
  for (const LawPoint& point : session.law->curve) {
    json.begin_object().field("value", point.value).key("law");
    write_law(json, point.law);
    json.end_object();
  }
  json.end_array().end_object();
  return reply(json);
}

// The Map on threads threads (0 or 1: on the calling thread), and the column
// of the current offspring count, which need not be one of the Map's.
EMSCRIPTEN_KEEPALIVE const char* exp_map(int threads, std::int32_t offspring) {
  std::vector<std::int32_t> percents(100);
  for (int p = 1; p <= 100; ++p) percents[static_cast<std::size_t>(p - 1)] = p;
  const LawMap map = compute_law_map(percents, map_offspring_counts(), std::max(threads, 1));
  const LawMap column = compute_law_map(percents, {std::max(offspring, 1)}, 1);
  JsonText json;
  json.begin_object().key("current").begin_object();
  json.key("expected").begin_array();
  for (const double e : column.expected) json.value(e);
  json.end_array();
  json.field("lowest_percent", column.fastest.front().lowest_percent);
  json.field("highest_percent", column.fastest.front().highest_percent);
  json.field("expected_generations", column.fastest.front().expected_generations);
  json.end_object();
  json.key("percents").begin_array();
  for (const std::int32_t p : map.percents) json.value(p);
  json.end_array().key("offspring").begin_array();
  for (const std::int32_t o : map.offspring) json.value(o);
  json.end_array().key("expected").begin_array();
  for (const double e : map.expected) json.value(e);
  json.end_array().key("fastest").begin_array();
  for (const FastestRate& fastest : map.fastest) {
    json.begin_object().field("lowest_percent", fastest.lowest_percent);
    json.field("highest_percent", fastest.highest_percent);
    json.field("expected_generations", fastest.expected_generations).end_object();
  }
  json.end_array().end_object();
  return reply(json);
}

// A seed drawn from the clock, below 10^9.
EMSCRIPTEN_KEEPALIVE double exp_clock_seed() {
  return static_cast<double>(clock_seed());
}

// The time the rest of the runs will take, as "12 s" or "3 min 05 s", or
// the empty text while nothing tells yet.
EMSCRIPTEN_KEEPALIVE const char* exp_time_left(double done, double total, double elapsed) {
  const auto left = seconds_left(
      {.done = static_cast<std::int64_t>(done), .total = static_cast<std::int64_t>(total)},
      elapsed);
  session.reply = left ? duration_text(*left) : std::string();
  return session.reply.c_str();
}

// The settings the main page's field texts give, as the desktop's
// Experiments window takes them from the main window.
EMSCRIPTEN_KEEPALIVE const char* exp_main_settings(const char* mutations,
                                                   const char* max_generations,
                                                   const char* offspring) {
  // Byte by byte: a text with other than ASCII is no number either way, and
  // gives the default.
  const auto utf16 = [](std::string_view text) { return std::u16string(text.begin(), text.end()); };
  const RunSettings settings =
      settings_from_field_texts(utf16(mutations), utf16(max_generations), utf16(offspring));
  JsonText json;
  json.begin_object();
  write_settings(json, settings);
  json.end_object();
  return reply(json);
}
}
