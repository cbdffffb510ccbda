// The console: standard output, written unbuffered, with the break key.
#pragma once

#include <string>
#include <string_view>

// Installs the break handler (SIGINT sets a flag; a waiting read returns) and
// ignores SIGPIPE, so that a closed console shows as a failed write.
void PrepareConsole();

// Writes text to the console at once, as one write where the system allows.
// A pending break writes "^C" and a line end instead and ends with exit code 255;
// a failed write reports "Runtime error N" on standard error and ends with N.
// Returns only when every byte has been written.
void ConsoleWrite(std::string_view text);

// Ends the run as a break does ("^C", a line end, exit 255) when a break is pending; returns otherwise.
void EndIfBreakPending();

// Reports "Runtime error N" on standard error and ends the process with N:
// the end of a run whose console or slide size query failed.
[[noreturn]] void EndWithRuntimeError(int errorNumber);

// Reads one line from standard input (LF or CR LF ends it and is dropped; end
// of input ends it too). A break while waiting ends the run as ConsoleWrite
// does; a failed read ends with its error number.
std::string ReadKeyboardLine();
