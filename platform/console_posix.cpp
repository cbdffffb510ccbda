// SPDX-License-Identifier: MIT
// The console on POSIX systems: standard output, the break key as SIGINT,
// SIGTERM and SIGHUP acted on as it is.
#include "platform/console.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <poll.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include "platform/input_lines.h"
#include "platform/process_end.h"
#include "platform/system_primitives.h"

namespace {

constexpr int kConsoleOutput = 1;
constexpr int kKeyboardInput = 0;
constexpr int kErrorOutput = 2;
constexpr int kBreakExitCode = 255;
constexpr std::string_view kBreakShown = "^C\r\n";

constexpr const char* kNullDevice = "/dev/null";
// Signals that end the run as a break does, its clean-up included, and then
// the process as they would have.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP};
// A signal that ends the process at once, as it would; the terminal gets its
// modes back first.
constexpr int kQuitSignal = SIGQUIT;
// The exit code of a process that a signal ends, as shells give it.
constexpr int kSignalExitBase = 128;
// A report that cannot go out at once is dropped.
constexpr int kNoWait = 0;

volatile std::sig_atomic_t breakPending = 0;
// The ending signal that arrived, or 0.
volatile std::sig_atomic_t endingSignal = 0;

// The terminal's modes as found, while the program runs with others.
struct TerminalState {
  termios saved{};
  volatile std::sig_atomic_t changed = 0;
};
TerminalState terminal;

InputState readAhead;
// The prompt's line, read apart from the lines read ahead.
InputState promptInput;

extern "C" void NoteBreak(int) { breakPending = 1; }

extern "C" void NoteEndingSignal(int signalNumber) { endingSignal = signalNumber; }

// Writes what it can of the report; the process ends with the console's error anyway.
void WriteRaw(int descriptor, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    text.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace

void WriteErrorOutput(std::string_view text) { WriteRaw(kErrorOutput, text); }

namespace {

// One write, and only when the console can take it now: a console that
// nobody reads must not hold the end of the run.
void WriteWithoutWaiting(int descriptor, std::string_view text) {
  pollfd console{descriptor, POLLOUT, 0};
  if (poll(&console, 1, kNoWait) != 1 || (console.revents & POLLOUT) == 0) return;
  ssize_t written = write(descriptor, text.data(), text.size());
  static_cast<void>(written);
}

[[noreturn]] void EndWithBreak() {
  breakPending = 0;
  WriteWithoutWaiting(kConsoleOutput, kBreakShown);
  EndProcess(kBreakExitCode);
}

// The clean-up of the run, the terminal's modes, then the signal's own end.
[[noreturn]] void EndWithSignal(int signalNumber) {
  RunProcessEndCleanup();
  RestoreConsole();
  std::signal(signalNumber, SIG_DFL);
  sigset_t delivered;
  sigemptyset(&delivered);
  sigaddset(&delivered, signalNumber);
  sigprocmask(SIG_UNBLOCK, &delivered, nullptr);
  raise(signalNumber);
  _exit(kSignalExitBase + signalNumber);
}

// Waits until the keyboard has input (or its end, or an error for the read to
// report) or a break or an ending signal arrives. They are blocked from the
// flag test until pselect unblocks them atomically, so one that lands in
// between is not left waiting for the next keystroke.
void WaitForKeyboard() {
  sigset_t noted;
  sigset_t original;
  sigemptyset(&noted);
  sigaddset(&noted, SIGINT);
  for (int signalNumber : kEndingSignals) sigaddset(&noted, signalNumber);
  sigprocmask(SIG_BLOCK, &noted, &original);
  if (!breakPending && !endingSignal) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(kKeyboardInput, &readable);
    pselect(kKeyboardInput + 1, &readable, nullptr, nullptr, nullptr, &original);
  }
  sigprocmask(SIG_SETMASK, &original, nullptr);
}

}  // namespace

namespace {

// A descriptor that is not open gets /dev/null, at its own number even when a
// lower one is closed as well.
void OpenWhenClosed(int descriptor, int accessMode) {
  if (fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) return;
  int opened = open(kNullDevice, accessMode);
  if (opened < 0 || opened == descriptor) return;
  dup2(opened, descriptor);
  close(opened);
}

extern "C" void RestoreAndEnd(int signalNumber) {
  RestoreConsole();
  std::signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// A signal that the process was started to ignore stays ignored.
void HandleUnlessIgnored(int signalNumber, void (*handler)(int)) {
  if (std::signal(signalNumber, handler) == SIG_IGN) std::signal(signalNumber, SIG_IGN);
}

// Only a foreground program may set the terminal's modes: in the background
// the attempt would stop it.
void HideControlEcho() {
  if (!isatty(kKeyboardInput) || tcgetpgrp(kKeyboardInput) != getpgrp()) return;
  if (tcgetattr(kKeyboardInput, &terminal.saved) != 0) return;
  termios quiet = terminal.saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHOCTL);
  if (quiet.c_lflag == terminal.saved.c_lflag) return;
  HandleUnlessIgnored(kQuitSignal, RestoreAndEnd);
  terminal.changed = 1;
  if (tcsetattr(kKeyboardInput, TCSANOW, &quiet) != 0) terminal.changed = 0;
}

}  // namespace

void PrepareConsole() {
  OpenWhenClosed(kKeyboardInput, O_RDONLY);
  OpenWhenClosed(kErrorOutput, O_WRONLY);
  struct sigaction action {};
  action.sa_handler = NoteBreak;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a read waiting at the prompt, or a file operation that
  // blocks, must return to see the break.
  action.sa_flags = 0;
  sigaction(SIGINT, &action, nullptr);
  // No SA_RESTART either: a blocked write returns to see the signal.
  action.sa_handler = NoteEndingSignal;
  for (int signalNumber : kEndingSignals) {
    struct sigaction current {};
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN)
      continue;
    sigaction(signalNumber, &action, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
  HideControlEcho();
}

// Also from a signal handler: async-signal-safe calls only. A program moved to
// the background meanwhile still restores, without being stopped for it.
void RestoreConsole() {
  if (!terminal.changed) return;
  terminal.changed = 0;
  sigset_t backgroundStop;
  sigset_t original;
  sigemptyset(&backgroundStop);
  sigaddset(&backgroundStop, SIGTTOU);
  sigprocmask(SIG_BLOCK, &backgroundStop, &original);
  tcsetattr(kKeyboardInput, TCSANOW, &terminal.saved);
  sigprocmask(SIG_SETMASK, &original, nullptr);
}

void EndIfBreakPending() {
  if (endingSignal) EndWithSignal(endingSignal);
  if (breakPending) EndWithBreak();
}

namespace {

void WriteStream(int descriptor, std::string_view text) {
  while (true) {
    EndIfBreakPending();
    if (text.empty()) return;
    ssize_t written = write(descriptor, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      // A hang-up fails the write that it interrupts: the signal ends the run.
      const int error = errno;
      if (endingSignal) EndWithSignal(endingSignal);
      EndWithRuntimeError(error);
    }
    text.remove_prefix(static_cast<size_t>(written));
  }
}

// Reads at most size bytes of standard input into the block, once it has some
// or its end: the count, or -1 when a signal interrupted the read.
long ReadInputBlock(InputState* input, std::size_t size) {
  WaitForKeyboard();
  EndIfBreakPending();
  const ssize_t count = read(kKeyboardInput, input->block, size);
  if (count < 0) {
    if (errno == EINTR) return -1;
    EndWithRuntimeError(errno);
  }
  return static_cast<long>(count);
}

}  // namespace

void ConsoleWrite(std::string_view text) { WriteStream(kConsoleOutput, text); }

void ReportWrite(std::string_view text) { WriteStream(kErrorOutput, text); }

std::string ReadKeyboardLine() {
  // A byte at a time: what follows the line stays for whoever reads on.
  std::string line;
  TakeInputLine(&promptInput, &line, ReadInputBlock, 1);
  return line;
}

bool InputIsTerminal() { return isatty(kKeyboardInput) == 1; }

bool ReadInputLine(std::string* line) {
  return TakeInputLine(&readAhead, line, ReadInputBlock);
}

const std::string_view kTextLineEnd = "\n";
