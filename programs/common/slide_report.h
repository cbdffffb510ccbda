// SPDX-License-Identifier: MIT
// The report on an unreadable or malformed slide, as the console shows it.
#pragma once

#include <string_view>

// Ends the current line, then shows BEL and the message (its first 32
// characters), "Trasko abort." and an empty line.
void ShowSlideReport(std::string_view message);
