// SPDX-License-Identifier: MIT
// One run of a library program's table of cases and what it must show and leave.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/cli/run_program.h"

// Marks a placed path that the run removes.
extern const FileEntry kRemoved;

// Runs the default program with arguments, and input on standard input, in the
// scratch directory; a run that outlasts 20 seconds is killed.
ProgramResult RunIn(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                    std::string input = {});

// The banner of the program that the table runs: defined where the test
// program chooses its default program.
std::string_view TableBanner();

// Runs the default program with arguments, and input on standard input, in a
// fresh scratch directory that holds placed. Expects that it ends, shows the
// banner (TableBanner) and then console, writes nothing to standard error, exits with
// exitCode, and leaves every path as placed but those in written, which it
// creates, rewrites or (kRemoved) removes.
void ExpectTableRun(const std::vector<Placed>& placed,
                    const std::vector<std::string>& arguments, const std::string& input,
                    const std::string& console, int exitCode,
                    const std::map<std::string, FileEntry>& written);
