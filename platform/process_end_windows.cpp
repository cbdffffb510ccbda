// SPDX-License-Identifier: MIT
// The system's end of the process on Windows.
#include <windows.h>

#include <cstdio>

#include "platform/system_primitives.h"

// The break handler's thread may be waiting, so the process ends at once, all
// its threads with it, instead of through the runtime's exit. The C++
// standard streams write through the C ones unless a program unsynchronised
// them, so flushing the C streams keeps an embedding program's output.
void ExitSystemProcess(int exitCode) {
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(exitCode));
}
