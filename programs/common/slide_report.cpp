// SPDX-License-Identifier: MIT
// The report on an unreadable or malformed slide, as the console shows it.
#include "programs/common/slide_report.h"

#include <string>

#include "platform/console.h"
#include "programs/common/console_texts.h"

namespace {

constexpr std::size_t kMessageSize = 32;
constexpr std::string_view kAbortLine = "Trasko abort.\r\n";

}  // namespace

void ShowSlideReport(std::string_view message) {
  ConsoleWrite(kLineEnd);
  ConsoleWrite(std::string(kBell) + std::string(message.substr(0, kMessageSize)) +
               std::string(kLineEnd));
  ConsoleWrite(kAbortLine);
  ConsoleWrite(kLineEnd);
}
