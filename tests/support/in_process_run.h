// SPDX-License-Identifier: MIT
// What the in-process runs of both programs share: their scratch directory,
// their input file, their console and the process end that returns to them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// Makes a new directory whose name starts with stem, on a memory-backed file
// system where there is one (a run per input must not wait for a disk), and
// returns its path. Throws std::runtime_error, with the system's error, when
// the system refuses.
std::string MakeRunDirectory(const std::string& stem);

// Makes path a file that holds exactly bytes. Throws std::runtime_error, with
// the system's error, when the system refuses.
void WriteRunInput(const std::string& path, std::string_view bytes);

// Prepares the platform's files and makes every end of the process return to
// RunInProcess instead. Call once, before the first run.
void PrepareInProcessRuns();

// Runs run as the program would with these arguments and returns the exit
// code that the process would have ended with (-1 when run returns).
int RunInProcess(int argumentCount, char** argumentValues, const std::function<void()>& run);

// Sends the console, descriptor 1, to /dev/null for the rest of the process;
// aborts when the system refuses.
void SendConsoleNowhere();
