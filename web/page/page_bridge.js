// The page's side of PageView (page_view.cpp): each function hands the call
// to the page's view, Module.view (web/site/main_view.js).
mergeInto(LibraryManager.library, {
  $page_text: function (text, length) {
    return UTF16ToString(text, length * 2);
  },
  $page_returned_text__deps: ['malloc'],
  $page_returned_text: function (text, lengthOut) {
    var bytes = text.length * 2;
    var memory = _malloc(bytes + 2);
    stringToUTF16(text, memory, bytes + 2);
    HEAP32[lengthOut >> 2] = text.length;
    return memory;
  },
  page_set_tile_letter__deps: ['$page_text'],
  page_set_tile_letter: function (row, position, text, length) {
    Module.view.setTileLetter(row, position, page_text(text, length));
  },
  page_set_tile_colour: function (row, position, colour) {
    Module.view.setTileColour(row, position, colour >>> 0);
  },
  page_clear_log: function (log) {
    Module.view.clearLog(log);
  },
  page_append_line__deps: ['$page_text'],
  page_append_line: function (log, text, length) {
    Module.view.appendLine(log, page_text(text, length));
  },
  page_set_generation_label__deps: ['$page_text'],
  page_set_generation_label: function (text, length) {
    Module.view.setGenerationLabel(page_text(text, length));
  },
  page_report_run: function (event, generation, score, limit, chosen) {
    Module.view.reportRun({ event, generation, score, limit, chosen });
  },
  page_speak: function (event, generation, score, limit, chosen) {
    Module.view.speak({ event, generation, score, limit, chosen });
  },
  page_schedule_speech: function (delay) {
    Module.view.scheduleSpeech(delay);
  },
  page_report_score: function (generation, score) {
    Module.view.reportScore(generation, score);
  },
  page_entry_text__deps: ['$page_returned_text'],
  page_entry_text: function (field, lengthOut) {
    return page_returned_text(Module.view.entryText(field), lengthOut);
  },
  page_set_entry_text__deps: ['$page_text'],
  page_set_entry_text: function (field, text, length) {
    Module.view.setEntryText(field, page_text(text, length));
  },
  page_speed_value: function () {
    return Module.view.speedValue();
  },
  page_pause_caption__deps: ['$page_returned_text'],
  page_pause_caption: function (lengthOut) {
    return page_returned_text(Module.view.pauseCaption(), lengthOut);
  },
  page_set_pause_caption__deps: ['$page_text'],
  page_set_pause_caption: function (text, length) {
    Module.view.setPauseCaption(page_text(text, length));
  },
  page_log_tab: function () {
    return Module.view.logTab();
  },
  page_select_log_tab: function (tab) {
    Module.view.selectLogTab(tab);
  },
  page_set_step_auto_repeat: function (on) {
    Module.view.setStepAutoRepeat(on !== 0);
  },
  page_set_timer_interval: function (milliseconds) {
    Module.view.setTimerInterval(milliseconds);
  },
  page_set_timer_enabled: function (on) {
    Module.view.setTimerEnabled(on !== 0);
  },
  page_show_error__deps: ['$page_text'],
  page_show_error: function (text, length) {
    Module.view.showError(page_text(text, length));
  },
  page_yield: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.view.letPageLive(wakeUp);
    });
  },
});
