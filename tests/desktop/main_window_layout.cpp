/*
 * Finds each widget's name and rectangle by searching the window description's text with two
 * regular expressions, without an XML parser. The constructor fills the map once; control then
 * only shifts a stored rectangle by the client area's place on the screen.
 */
#include "tests/desktop/main_window_layout.h"

#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

const std::regex widget_start(R"ui(<widget class="\w+" name="(\w+)">)ui");
const std::regex geometry(
    R"ui(<property name="geometry">\s*<rect>\s*<x>(\d+)</x>\s*<y>(\d+)</y>\s*)ui"
    R"ui(<width>(\d+)</width>\s*<height>(\d+)</height>)ui");

}  // namespace

// A widget's properties come before the widgets inside it: its geometry, if
// it has one, lies before the next widget starts. Those inside layouts have
// none.
MainWindowLayout::MainWindowLayout(const std::string& description_file) {
  std::ifstream file(description_file);
  std::stringstream text;
  text << file.rdbuf();
  const std::string description = text.str();
  std::vector<std::pair<std::string, std::size_t>> starts;
  for (auto it = std::sregex_iterator(description.begin(), description.end(), widget_start);
       it != std::sregex_iterator(); ++it)
    starts.emplace_back((*it)[1], static_cast<std::size_t>(it->position()));
  for (std::size_t i = 0; i < starts.size(); ++i) {
    // The search ends where the next widget starts, or at the end of the text for the last one, so
    // a widget without a geometry cannot take that of a later one.
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1].second : description.size();
    std::smatch match;
    const auto from = description.begin() + static_cast<std::ptrdiff_t>(starts[i].second);
    const auto to = description.begin() + static_cast<std::ptrdiff_t>(end);
    if (!std::regex_search(from, to, match, geometry)) continue;
    const ScreenRect rect{std::stoi(match[1]), std::stoi(match[2]), std::stoi(match[3]),
                          std::stoi(match[4])};
    if (i > 0) controls_[starts[i].first] = rect;  // the first is the window's own
  }
  // A file that cannot be opened leaves the description empty and ends here too.
  if (controls_.empty())
    throw std::runtime_error("no placed controls in " + description_file);
}

ScreenRect MainWindowLayout::control(int client_x, int client_y, const std::string& name) const {
  const ScreenRect& at = controls_.at(name);
  // With the client area at 100, 50, a control stored at 25, 24 is at 125, 74.
  return {client_x + at.x, client_y + at.y, at.width, at.height};
}
