// SPDX-License-Identifier: MIT
// What the unit tests need of the system that is the same on every system.
#include "tests/support/test_system.h"

#include "tests/support/process_ended.h"

ConsoleOutcome RunCapturingConsole(const std::function<void()>& action) {
  ConsoleOutcome outcome;
  outcome.console = CaptureConsole([&] {
    try {
      action();
    } catch (const ProcessEnded& ended) {
      outcome.exitCode = ended.exitCode;
    }
  });
  return outcome;
}
