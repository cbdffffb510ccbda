// Process end on POSIX systems.
#include "platform/process_end.h"

#include <unistd.h>

namespace {
struct ProcessEndState {
  ProcessEndHandler handler = nullptr;
};
ProcessEndState state;
}  // namespace

void SetProcessEndHandler(ProcessEndHandler handler) { state.handler = handler; }

void EndProcess(int exitCode) {
  if (state.handler != nullptr) state.handler(exitCode);
  // Nothing is buffered above the system: console and files write through
  // buffers of their own that the run flushes where it must.
  _exit(exitCode);
}
