// SPDX-License-Identifier: MIT
// The command line of dxf2sld.
#include "programs/dxf2sld/drawing_command.h"

#include <charconv>
#include <cmath>

#include "programs/common/command_line.h"

namespace {

// The whole text must be used up: from_chars reads "768x2" as 768 and stops at the x, so the side
// is refused. A number outside the range is refused too, but only after it was written to *side.
bool ParseSide(std::string_view text, int* side) {
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *side);
  return error == std::errc() && stop == end && !text.empty() && *side >= kLeastScreenSide &&
         *side <= kMostScreenSide;
}

bool ParseScreen(std::string_view text, ScreenSize* screen) {
  const std::size_t cross = text.find_first_of("xX");
  if (cross == std::string_view::npos) return false;
  return ParseSide(text.substr(0, cross), &screen->width) &&
         ParseSide(text.substr(cross + 1), &screen->height);
}

// from_chars takes a minus but no plus, so a leading plus is removed first. It also reads "inf"
// and "nan", which isfinite turns away.
bool ParseReal(std::string_view text, double* value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  return error == std::errc() && stop == end && !text.empty() && std::isfinite(*value);
}

// For "0,0,12,9" three passes cut at a comma and the fourth takes the rest. A fifth number would
// leave a comma in that rest, which ParseReal refuses.
bool ParseView(std::string_view text, ViewWindow* view) {
  double* const values[4] = {&view->x0, &view->y0, &view->x1, &view->y1};
  for (std::size_t index = 0; index < 4; ++index) {
    const std::size_t comma = index < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos || !ParseReal(text.substr(0, comma), values[index])) {
      return false;
    }
    text.remove_prefix(index < 3 ? comma + 1 : comma);
  }
  // Two finite ends can still lie too far apart for a double: -1e308 to 1e308 overflows to
  // infinity.
  return view->x1 > view->x0 && view->y1 > view->y0 && std::isfinite(view->x1 - view->x0) &&
         std::isfinite(view->y1 - view->y0);
}

}  // namespace

// A wrong value does not end the scan, so a /Q behind it is still seen. Of a repeated switch the
// last value stays, but one wrong value leaves the command incomplete.
DrawingCommand ParseDrawingCommand(const std::vector<std::string_view>& arguments) {
  DrawingCommand command;
  bool valueWrong = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    const bool hasValue = index + 1 < arguments.size();
    const std::string_view value = hasValue ? arguments[index + 1] : std::string_view();
    if (IsSwitch(argument, 'Q')) {
      command.quiet = true;
    } else if (IsSwitch(argument, 'B')) {
      command.bigEndian = true;
    } else if (IsSwitch(argument, 'D')) {
      // An empty folder would put the files at the root.
      if (value.empty()) valueWrong = true;
      command.directory = value;
      // The value is stepped over whatever it looks like: after /D even "/Q" is a folder.
      index += hasValue ? 1 : 0;
    } else if (IsSwitch(argument, 'S')) {
      if (!ParseScreen(value, &command.screen)) valueWrong = true;
      index += hasValue ? 1 : 0;
    } else if (IsSwitch(argument, 'V')) {
      if (!ParseView(value, &command.view)) valueWrong = true;
      command.viewGiven = true;
      index += hasValue ? 1 : 0;
    } else {
      command.names.emplace_back(argument);
    }
  }
  command.complete = !command.names.empty() && !valueWrong;
  return command;
}
