// SPDX-License-Identifier: MIT
// The request for a program's usage, answered the same way by every program.
#pragma once

#include <string_view>

// True when the first argument asks for the usage instead of a run: it is
// exactly "/?". A program calls it with Argument(1) right after its banner,
// before it reads anything else of the command line, and then ends with
// EndWithUsage; what follows "/?" is ignored. No file can be named so on
// Windows, and on POSIX only a slide "/?.SLD" at the root, so no run that
// works otherwise is lost.
bool IsHelpRequest(std::string_view firstArgument);

// Writes the program's usage text as given (its lines end in CR LF; no BEL,
// as the user asked for it) and ends the process with exit code 0.
[[noreturn]] void EndWithUsage(std::string_view usage);
