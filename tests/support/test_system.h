// SPDX-License-Identifier: MIT
// What the unit tests need of the system beyond the standard library: scratch
// directories, the console captured or discarded, a file-size limit and a full
// device where the system has them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"

// A new, empty directory under the tests' temporary directory; its name starts with stem.
std::string MakeScratchDirectory(const std::string& stem);

// Where the next read of an open file starts, in bytes from its start.
std::int64_t FilePosition(FileHandle file);

// A number of the running process that no other running process has.
int ProcessNumber();

// Runs action with standard output, where the console writes, going into a
// pipe, and returns what arrived there. Meant for reports, far smaller than a pipe holds.
std::string CaptureConsole(const std::function<void()>& action);

// Runs action with standard output going nowhere.
void DiscardConsole(const std::function<void()>& action);

// The exit code of an action that returned instead of ending the process.
constexpr int kActionReturned = -1;

// What an action run in this process did: the exit code its process end was
// given, or kActionReturned, and what it wrote on the console.
struct ConsoleOutcome {
  int exitCode = kActionReturned;
  std::string console;
};

// Runs action as CaptureConsole does, its process end caught on the way out
// (see InterceptProcessEnd, which must be in force).
ConsoleOutcome RunCapturingConsole(const std::function<void()>& action);

// What a child process did: its exit code and its console.
struct ChildOutcome {
  int exitCode = -1;
  std::string console;
};

// The exit code of a child whose action returned instead of ending the process.
constexpr int kChildReturned = 125;

// True when the system limits the size of the files a process writes.
bool HasFileSizeLimit();

// Runs action in a child whose files may not grow past limitSize bytes, the
// limit showing as failed writes; the child ends with the code that its
// process end is given (see InterceptProcessEnd), or with kChildReturned.
// Only where HasFileSizeLimit().
ChildOutcome RunWithFileSizeLimit(long long limitSize, const std::function<void()>& action);

// The error number of a file created in a directory that does not exist.
int MissingDirectoryErrorNumber();

// The error number of a new file refused because something has its name.
int ExistingFileErrorNumber();

// A name that opens as a file on which every write fails for lack of space,
// or empty where the system has none.
std::string FullDeviceName();

// The error number of a file refused because another holder has its lock.
int LockedFileErrorNumber();

// Makes path a symbolic link to target (a folder when toFolder); false where
// the system, or this process, cannot make one.
bool MakeSymbolicLink(const std::string& target, const std::string& path, bool toFolder);
