// SPDX-License-Identifier: MIT
// The end of a run that ran out of memory.
#include "programs/common/memory_report.h"

#include <cstdlib>
#include <new>
#include <string_view>

#include "platform/console.h"
#include "platform/process_end.h"

namespace {

// One constant, so that the console takes it without an allocation.
constexpr std::string_view kOutOfMemory = "\aNedostatek pameti!\r\n";

}  // namespace

void EndOutOfMemory() {
  ConsoleWrite(kOutOfMemory);
  EndProcess(kOutOfMemoryExitCode);
}

void RunReportingOutOfMemory(void (*steps)()) {
  try {
    steps();
  } catch (const std::bad_alloc&) {
    EndOutOfMemory();
  }
  // The steps end the process: they never come back here.
  std::abort();
}
