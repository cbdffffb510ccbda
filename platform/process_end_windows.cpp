// SPDX-License-Identifier: MIT
// The system's end of the process on Windows.
#include <windows.h>

#include <cstdio>

#include "platform/console_windows.h"
#include "platform/system_primitives.h"

// The break handler's thread may be waiting, so the process ends at once, all
// its threads with it, instead of through the runtime's exit. The C++
// standard streams write through the C ones unless a program unsynchronised
// them, so flushing the C streams keeps an embedding program's output. A
// console window opened for the program alone would close with it before its
// last lines could be read, so there the program waits for a key first.
void ExitSystemProcess(int exitCode) {
  std::fflush(nullptr);
  WaitForKeyInOwnConsoleWindow();
  ExitProcess(static_cast<UINT>(exitCode));
}
