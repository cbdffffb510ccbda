// SPDX-License-Identifier: MIT
// What the Windows console does for the rest of the Windows platform layer.
#pragma once

// In a console window that was opened for this program alone (a double-click,
// a file dropped on it), which closes as the program ends, shows "Stiskni
// libovolnou klavesu ..." and waits for a key or a break. Returns at once when
// the program shares its console (cmd, a batch file), has none, a stream is
// redirected, or the run was broken off.
void WaitForKeyInOwnConsoleWindow();
