// SPDX-License-Identifier: MIT
// The one place where the process ends: the cleanup, the harness's handler,
// then the system's own end.
#include "platform/process_end.h"

#include "platform/console.h"
#include "platform/system_primitives.h"

namespace {
struct ProcessEndState {
  ProcessEndHandler handler = nullptr;
  ProcessEndCleanup cleanup = nullptr;
};
ProcessEndState state;
}  // namespace

void SetProcessEndHandler(ProcessEndHandler handler) { state.handler = handler; }

void SetProcessEndCleanup(ProcessEndCleanup cleanup) { state.cleanup = cleanup; }

// Taken out first, so that a cleanup that itself ends the process runs once.
void RunProcessEndCleanup() {
  const ProcessEndCleanup cleanup = state.cleanup;
  state.cleanup = nullptr;
  if (cleanup != nullptr) cleanup();
}

void EndProcess(int exitCode) {
  RunProcessEndCleanup();
  RestoreConsole();
  if (state.handler != nullptr) state.handler(exitCode);
  ExitSystemProcess(exitCode);
}
