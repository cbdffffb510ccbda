// SPDX-License-Identifier: MIT
// The Windows console's control handler, which tests call directly in place
// of a real Ctrl-C or Ctrl-Break (nothing else calls it but the system), and
// the decisions of the wait in a console window of the program's own, which
// only a real console window shows.
#pragma once

#include <windows.h>

// Notes a break (CTRL_C_EVENT, CTRL_BREAK_EVENT) for the next console output
// and wakes a waiting prompt; TRUE when it took the event.
BOOL WINAPI NoteConsoleBreak(DWORD controlType);

// True when the console's window belongs to the program alone: it is the one
// process of its console (consoleProcessCount is 1; 0 when it has none) and
// neither standard input nor standard output is redirected.
bool IsOwnConsoleWindow(DWORD consoleProcessCount, bool inputIsConsole, bool outputIsConsole);

// True for an input event that ends the wait: a key pressed down, other than
// a modifier or lock key alone (Shift, Ctrl, Alt, Windows, Caps, Num, Scroll Lock).
bool IsKeyPress(const INPUT_RECORD& event);
