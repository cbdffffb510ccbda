// SPDX-License-Identifier: MIT
// The command line as a program's command parser takes it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/code_pages.h"

// The arguments after the program's name, in their order.
std::vector<std::string_view> CommandArguments();

// True when argument is the switch of letter (an upper-case letter), written
// in either case: "/A" or "/a".
bool IsSwitch(std::string_view argument, char letter);

// The code page that the argument after /C names, its number in decimal
// digits; false, with *codePage untouched, for one the system does not know.
bool ParseCodePage(std::string_view argument, unsigned* codePage);

// The lines of /C in the usage of every library program, before the lines of
// the usage request itself.
constexpr std::string_view kCodePageUsage =
    "  /C STRANKA  kodova stranka jmen slidu v knihovne (1250, 852, 65001 ...);\r\n"
    "              bez ni kodova stranka systemu\r\n";
