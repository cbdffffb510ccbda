// SPDX-License-Identifier: MIT
// The Windows console's control handler, which tests call directly in place
// of a real Ctrl-C or Ctrl-Break; nothing else calls it but the system.
#pragma once

#include <windows.h>

// Notes a break (CTRL_C_EVENT, CTRL_BREAK_EVENT) for the next console output
// and wakes a waiting prompt; TRUE when it took the event.
BOOL WINAPI NoteConsoleBreak(DWORD controlType);
