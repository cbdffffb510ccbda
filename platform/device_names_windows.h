// SPDX-License-Identifier: MIT
// The names that Windows keeps for devices, inside the Windows platform layer.
#pragma once

#include <string_view>

// True when the last part of the path (after its last \ or /, or after a
// drive's colon) is a device's name in every folder: CON, PRN, AUX, NUL,
// CONIN$, CONOUT$, COM0-COM9, LPT0-LPT9, and COM or LPT with a superscript 1,
// 2 or 3; in any letter case, with or without an extension, with blanks
// before the extension or at the end.
bool EndsInDeviceName(std::wstring_view path);
