// Process end on Windows.
#include <windows.h>

#include "platform/process_end.h"

namespace {
struct ProcessEndState {
  ProcessEndHandler handler = nullptr;
  ProcessEndCleanup cleanup = nullptr;
};
ProcessEndState state;
}  // namespace

void SetProcessEndHandler(ProcessEndHandler handler) { state.handler = handler; }

void SetProcessEndCleanup(ProcessEndCleanup cleanup) { state.cleanup = cleanup; }

void EndProcess(int exitCode) {
  // Taken out first, so that a cleanup that itself ends the process runs once.
  const ProcessEndCleanup cleanup = state.cleanup;
  state.cleanup = nullptr;
  if (cleanup != nullptr) cleanup();
  if (state.handler != nullptr) state.handler(exitCode);
  // Nothing is buffered above the system, and the break handler's thread may
  // be waiting: the process ends at once, all its threads with it.
  ExitProcess(static_cast<UINT>(exitCode));
}
