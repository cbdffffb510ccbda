// SPDX-License-Identifier: MIT
// The console: standard output, written unbuffered, with the break key.
#pragma once

#include <string>
#include <string_view>

// Appends byte as the console shows a byte it must not show as it is: \xHH,
// in upper-case hexadecimal digits.
void AppendByteEscape(std::string& shown, unsigned char byte);

// Text as the console may show it when it must show it as given: every byte
// as it is, the backslash included, but those that would control the terminal
// (below 32, 127, and the C1 controls as UTF-8 encodes them, C2 80 to C2 9F),
// which show as AppendByteEscape shows them.
std::string ShownWithControlsEscaped(std::string_view text);

// Opens standard input and standard error on /dev/null when they are closed,
// so that no file of the run takes their descriptors; installs the break
// handler (SIGINT sets a flag; a waiting read or write returns), and the same
// for SIGTERM and SIGHUP unless the process was started to ignore them;
// ignores SIGPIPE, so that a closed console shows as a failed write; and,
// while standard input is a terminal in the foreground, turns off the
// terminal's echo of control characters, so that a break shows the program's
// "^C" only.
void PrepareConsole();

// Gives the terminal back the modes PrepareConsole found; nothing when it
// changed none. The process end calls it on every way out.
void RestoreConsole();

// A pending break writes "^C" and a line end, once and only if the console
// takes them at once, and ends with exit code 255; a pending SIGTERM or
// SIGHUP runs the process end's clean-up and then ends the process as the
// signal does; otherwise returns. Called by a file operation that a signal
// interrupted, so that a break ends a run whose file operation blocks.
void EndIfBreakPending();

// Writes text to the console at once, as one write where the system allows.
// A pending break or ending signal ends the run instead, as EndIfBreakPending
// says, also while the write waits on a console that takes nothing; a failed
// write reports "Runtime error N" on standard error and ends with N. Returns
// only when every byte has been written.
void ConsoleWrite(std::string_view text);

// Writes text to standard error as ConsoleWrite writes to standard output:
// the reports of a program whose standard output carries its result.
void ReportWrite(std::string_view text);

// The end of a line of a text file that the system's own tools expect: LF,
// or CR LF on Windows.
extern const std::string_view kTextLineEnd;

// Reports "Runtime error N" on standard error and ends the process with N:
// the end of a run whose console or slide size query failed.
[[noreturn]] void EndWithRuntimeError(int errorNumber);

// Reads one line from standard input (LF or CR LF ends it and is dropped; end
// of input ends it too). A break while waiting ends the run as ConsoleWrite
// does; a failed read ends with its error number. On Windows the line is
// UTF-8 however it arrived: typed in the console, or redirected in the
// console's input code page (the OEM code page without a console).
std::string ReadKeyboardLine();

// True when standard input is a terminal (a console window), where a person types.
bool InputIsTerminal();

// Reads the next line of standard input that is not a terminal into *line, in
// blocks: LF or CR LF ends it and is dropped, as does the end of input after
// its last byte. False, with *line empty, at the end of input. A break while
// waiting ends the run as ConsoleWrite does; a failed read ends with its error
// number. (A console window on Windows gives one typed line each time.)
bool ReadInputLine(std::string* line);
