// SPDX-License-Identifier: MIT
// The one place where the process ends: the cleanup, the notice, the
// harness's handler, then the system's own end.
#include "platform/process_end.h"

#include "platform/console.h"
#include "platform/system_primitives.h"

namespace {
struct ProcessEndState {
  ProcessEndHandler handler = nullptr;
  ProcessEndCleanup cleanup = nullptr;
  ProcessEndNotice notice = nullptr;
};
ProcessEndState state;
}  // namespace

void SetProcessEndHandler(ProcessEndHandler handler) { state.handler = handler; }

void SetProcessEndCleanup(ProcessEndCleanup cleanup) { state.cleanup = cleanup; }

void SetProcessEndNotice(ProcessEndNotice notice) { state.notice = notice; }

// Taken out first, so that a cleanup that itself ends the process runs once.
void RunProcessEndCleanup() {
  const ProcessEndCleanup cleanup = state.cleanup;
  state.cleanup = nullptr;
  if (cleanup != nullptr) cleanup();
}

// The notice too is taken out first: one whose console write fails ends the
// process again, without it.
void EndProcess(int exitCode) {
  RunProcessEndCleanup();
  const ProcessEndNotice notice = state.notice;
  state.notice = nullptr;
  if (notice != nullptr) notice(exitCode);
  RestoreConsole();
  if (state.handler != nullptr) state.handler(exitCode);
  ExitSystemProcess(exitCode);
}
