// SPDX-License-Identifier: MIT
// The arguments that a Windows command line gives, which tests call with a
// command line of their own in place of the process's.
#pragma once

#include <string>
#include <vector>

// The arguments after the program name, in UTF-8: split as the C runtime
// splits them, and each with a * or ? outside quotes expanded to the names
// it matches, in the order of their names (kept as it is when it matches
// none), as cmd users expect of a program.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* commandLine);
