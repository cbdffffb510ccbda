// SPDX-License-Identifier: MIT
// The command line as a program's command parser takes it.
#pragma once

#include <string_view>
#include <vector>

// The arguments after the program's name, in their order.
std::vector<std::string_view> CommandArguments();

// True when argument is the switch of letter (an upper-case letter), written
// in either case: "/A" or "/a".
bool IsSwitch(std::string_view argument, char letter);
