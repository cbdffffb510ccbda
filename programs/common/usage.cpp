// SPDX-License-Identifier: MIT
// The request for a program's usage, answered the same way by every program.
#include "programs/common/usage.h"

#include "platform/console.h"
#include "platform/process_end.h"
#include "programs/common/exit_codes.h"

namespace {

constexpr std::string_view kHelpRequest = "/?";

}  // namespace

bool IsHelpRequest(std::string_view firstArgument) { return firstArgument == kHelpRequest; }

void EndWithUsage(std::string_view usage) {
  ConsoleWrite(usage);
  EndProcess(kSuccessExitCode);
}
