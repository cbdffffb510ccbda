// SPDX-License-Identifier: MIT
// How a program starts: its banner, and the answer to a request for its
// usage or its version, the same way in every program.
#include "programs/common/usage.h"

#include <string>

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/exit_codes.h"
#include "programs/common/quiet_run.h"

namespace {

constexpr std::string_view kHelpRequests[] = {"/?", "-h", "--help"};
constexpr std::string_view kVersionRequest = "--version";
// The last lines of every program's usage.
constexpr std::string_view kRequestUsage =
    "  /?          tato napoveda (take -h, --help)\r\n"
    "  --version   verze programu\r\n";
constexpr std::string_view kVersion = SLD2DXF_VERSION;

}  // namespace

bool IsHelpRequest(std::string_view firstArgument) {
  for (std::string_view request : kHelpRequests) {
    if (firstArgument == request) return true;
  }
  return false;
}

bool IsVersionRequest(std::string_view firstArgument) {
  return firstArgument == kVersionRequest;
}

void StartRun(const ProgramTexts& texts, std::string_view firstArgument) {
  if (IsVersionRequest(firstArgument)) {
    ConsoleWrite(std::string(texts.name) + " " + std::string(kVersion) + std::string(kLineEnd));
    EndProcess(kSuccessExitCode);
  }
  if (IsHelpRequest(firstArgument)) {
    ConsoleWrite(std::string(texts.banner) + std::string(texts.usage) +
                 std::string(texts.usageDetails) + std::string(texts.sharedDetails) +
                 std::string(kRequestUsage));
    EndProcess(kSuccessExitCode);
  }
  if (!QuietRun()) ConsoleWrite(texts.banner);
}
