// SPDX-License-Identifier: MIT
// What the unit tests need of the system, on POSIX systems.
#include "tests/support/test_system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <stdexcept>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files.h"
#include "tests/support/process_ended.h"

namespace {

constexpr int kConsoleOutput = 1;
// The exit code of a child whose file-size limit could not be set.
constexpr int kChildNotLimited = 126;

std::string ReadAll(int descriptor) {
  std::string text;
  char chunk[512];
  ssize_t count;
  while ((count = read(descriptor, chunk, sizeof chunk)) > 0) {
    text.append(chunk, static_cast<std::size_t>(count));
  }
  return text;
}

// Runs action with standard output on descriptor, restoring it afterwards.
void RunWithConsoleOn(int descriptor, const std::function<void()>& action) {
  std::fflush(stdout);
  const int savedOutput = dup(kConsoleOutput);
  dup2(descriptor, kConsoleOutput);
  close(descriptor);
  action();
  dup2(savedOutput, kConsoleOutput);
  close(savedOutput);
}

}  // namespace

std::string MakeScratchDirectory(const std::string& stem) {
  std::string pattern = testing::TempDir() + stem + ".XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp " + pattern);
  return pattern;
}

int ProcessNumber() { return static_cast<int>(getpid()); }

std::string CaptureConsole(const std::function<void()>& action) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw std::runtime_error("pipe");
  RunWithConsoleOn(pipeEnds[1], action);
  std::string console = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  return console;
}

void DiscardConsole(const std::function<void()>& action) {
  RunWithConsoleOn(open("/dev/null", O_WRONLY | O_CLOEXEC), action);
}

std::int64_t FilePosition(FileHandle file) { return lseek(file, 0, SEEK_CUR); }

bool HasFileSizeLimit() { return true; }

// The limit is set in a child, so that the test process itself stays
// unlimited. The child starts with SIGXFSZ at its default, as in a program
// that never prepared its files: DXFopen must ignore it, so that a write that
// starts at the limit fails with EFBIG and one that crosses it is short
// instead of the signal ending the child.
ChildOutcome RunWithFileSizeLimit(long long limitSize, const std::function<void()>& action) {
  int pipeEnds[2];
  EXPECT_EQ(pipe(pipeEnds), 0);
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeEnds[1], kConsoleOutput);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = static_cast<rlim_t>(limitSize);
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(kChildNotLimited);
    // Ended outside the handler, so that the exception is freed first.
    int exitCode = kChildReturned;
    try {
      action();
    } catch (const ProcessEnded& ended) {
      exitCode = ended.exitCode;
    }
    _exit(exitCode);
  }
  close(pipeEnds[1]);
  ChildOutcome outcome;
  outcome.console = ReadAll(pipeEnds[0]);
  close(pipeEnds[0]);
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "status " << status;
  outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

int MissingDirectoryErrorNumber() { return ENOENT; }

int ExistingFileErrorNumber() { return EEXIST; }

std::string FullDeviceName() { return "/dev/full"; }

int LockedFileErrorNumber() { return EWOULDBLOCK; }

bool MakeSymbolicLink(const std::string& target, const std::string& path, bool) {
  return symlink(target.c_str(), path.c_str()) == 0;
}
