// Process end on POSIX systems.
#include "platform/process_end.h"

#include <cstdlib>

#include "platform/console.h"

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
  RestoreConsole();
  if (state.handler != nullptr) state.handler(exitCode);
  // The converter's console and files write through buffers of their own, so
  // for it this only ends the process. A program that embeds the DXF writer
  // keeps its own buffered output: std::exit flushes the C streams, and the
  // C++ standard streams flush as their objects are destroyed, which costs
  // nothing at start-up.
  std::exit(exitCode);
}
