// SPDX-License-Identifier: MIT
// Runs the built program in a scratch directory and captures what it leaves behind.
#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

// One thing placed in the scratch directory before a run. Paths are relative
// to the directory the program runs in; "../name" lands beside it, still
// inside the scratch directory. Missing parent directories are made.
struct Placed {
  enum class Kind { kFile, kDirectory, kFifo, kSymbolicLink, kHardLink };
  Kind kind;
  std::string path;
  // The bytes of a file, the target of a symbolic link, the existing path of a hard link.
  std::string content;
};

Placed File(std::string path, std::string bytes);
Placed Directory(std::string path);
Placed Fifo(std::string path);
Placed SymbolicLink(std::string path, std::string target);
Placed HardLink(std::string path, std::string existingPath);

// What a path holds after a run, as lstat sees it (links are not followed).
struct FileEntry {
  enum class Kind { kFile, kDirectory, kFifo, kSymbolicLink, kOther };
  Kind kind;
  // The bytes of a file or the target of a symbolic link; empty otherwise.
  std::string content;
  bool operator==(const FileEntry& other) const;
};
void PrintTo(const FileEntry& entry, std::ostream* out);

FileEntry RegularFile(std::string bytes);

// Every path under the scratch directory, keyed as Placed paths are.
using FileTree = std::map<std::string, FileEntry>;

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes. The program runs in its "work"
// subdirectory, so that names with "../" stay inside.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // Where the program runs; an absolute path.
  const std::string& WorkingDirectory() const { return workingDirectory_; }

  // Absolute path of a path relative to the working directory.
  std::string PathOf(const std::string& relativePath) const;

  // Throws std::runtime_error when the system refuses.
  void Place(const Placed& placed) const;

  // Gives the placed file or folder at relativePath the permission bits mode
  // until the scratch directory goes, which opens it again to be removed.
  // Throws std::runtime_error when the system refuses.
  void SetMode(const std::string& relativePath, mode_t mode);

  FileTree Snapshot() const;

 private:
  std::string root_;
  std::string workingDirectory_;
  std::vector<std::string> modesSet_;
};

// Where the program's standard output goes.
enum class ConsoleSink {
  kPipe,        // a pipe that the harness reads to the end
  kFullDevice,  // /dev/full: every write fails with ENOSPC
  kClosedPipe,  // a pipe whose read end is closed before the program starts
};

// Done to the running program once its standard output holds a given text.
enum class ConsoleAction {
  kNone,
  kInterrupt,      // SIGINT, as the break key
  kTypeInterrupt,  // Ctrl-C typed on the terminal (onTerminal runs only)
  kTerminate,      // SIGTERM
  kHangUp,         // SIGHUP
  kCloseConsole,   // the harness closes its read end of the console pipe
  kCall,           // ProgramRun::whenTriggered, given the program's process number
};

struct ProgramRun {
  // The program to run; empty: the default program (see UseDefaultProgram).
  std::string program;
  std::string workingDirectory;
  std::vector<std::string> arguments;
  // Written to standard input, which is then closed unless keepInputOpen.
  std::string input;
  // Standard input stays open and unwritten until the program has ended.
  bool keepInputOpen = false;
  ConsoleSink console = ConsoleSink::kPipe;
  // Standard input and output on a new pseudo-terminal that becomes the
  // program's controlling terminal, with the terminal's default modes; the
  // output is then what the terminal shows. Standard error stays a pipe.
  bool onTerminal = false;
  // Standard descriptors (0, 1, 2) closed when the program starts.
  std::vector<int> closedDescriptors;
  ConsoleAction action = ConsoleAction::kNone;
  // The action happens once the output so far contains this text.
  std::string actionTrigger;
  // Before the action, wait until the program sleeps in a system call (a read
  // at the prompt), so that the action cannot arrive before it waits.
  bool actWhenWaiting = false;
  // Run as the unprivileged user 65534 when the harness runs as root, from a
  // copy of the program that the user can reach (see UnprivilegedRunUnavailable).
  bool unprivileged = false;
  // The largest file the program may write (RLIMIT_FSIZE), in bytes; negative: no limit.
  long long fileSizeLimit = -1;
  // The largest address space the program may have (RLIMIT_AS), in bytes;
  // negative: no limit.
  long long addressSpaceLimit = -1;
  // With kCall: done once the trigger shows (the program may be stopped,
  // other programs run, and the program continued); then the harness reads on.
  std::function<void(int processNumber)> whenTriggered;
  // Not negative: the console is a pipe of one page that already holds all
  // but this many bytes when the program starts, and the harness reads none of
  // it until the program sleeps on the full pipe; that is the action's
  // trigger (actionTrigger is not used). A signal that the action sends is
  // taken before the harness reads on. The filler is not in the output.
  long long consoleRoom = -1;
  // Not negative: the action's trigger is the program entering its
  // stopAtCallCount-th call of this system call (a number of
  // <sys/syscall.h>); the harness holds it there, stopped, through the action
  // and then lets it make the call and go on (actionTrigger is not used). A
  // program that ends before leaves the action undone. Not with consoleRoom.
  long stopAtSystemCall = -1;
  int stopAtCallCount = 1;
  // Not empty: only calls that write to standard output bytes that begin
  // with this text count (stopAtSystemCall a write).
  std::string stopAtConsoleText;
  // With consoleRoom: after the action, the harness still reads nothing until
  // the program has ended, as a console that nobody reads.
  bool consoleUnreadToEnd = false;
  int timeoutSeconds = 60;
};

struct ProgramResult {
  std::string output;  // standard output, as far as the harness read it
  std::string errors;  // standard error
  int exitCode = -1;   // -1 unless the program exited
  int endSignal = 0;   // the signal that ended the program, if one did
  bool timedOut = false;
  bool actionTaken = false;
  // onTerminal runs: the terminal's modes after the run are those before it.
  bool terminalModesKept = false;
};

// Why a run with unprivileged set cannot be made here, for the test to skip
// with; empty when it can. As root, such a run executes a copy of the program
// in a fresh directory beside the scratch directories, which user 65534 must
// be able to reach.
std::string UnprivilegedRunUnavailable();

// True when a run with unprivileged set could write into the directory.
bool UnprivilegedRunCanWrite(const std::string& directory);

// The program of runs that name none, from now on, in place of the one the
// build gives (SLD2DXF_PROGRAM): a test program of another program says so once.
void UseDefaultProgram(std::string path);

// Sends the break, waits until the process sleeps again or has ended, and
// sends it once more: a second Ctrl-C.
void InterruptTwice(int processNumber);

// Runs the program (by default the one whose path the build gives,
// SLD2DXF_PROGRAM, or the one UseDefaultProgram chose) and waits for its end;
// a run that outlasts its timeout is killed and marked timedOut. Throws
// std::runtime_error, naming the step and the system's error, when the
// program cannot be started at all.
ProgramResult RunProgram(const ProgramRun& run);
