// SPDX-License-Identifier: MIT
// The system's end of the process on POSIX systems.
#include <cstdlib>

#include "platform/system_primitives.h"

// The converter's console and files write through buffers of their own, so
// for it this only ends the process. A program that embeds the DXF writer
// keeps its own buffered output: std::exit flushes the C streams, and the C++
// standard streams flush as their objects are destroyed, which costs nothing
// at start-up.
void ExitSystemProcess(int exitCode) { std::exit(exitCode); }
