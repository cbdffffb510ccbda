// SPDX-License-Identifier: MIT
// What the in-process runs of both programs share.
#include "tests/support/in_process_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/arguments.h"
#include "platform/files.h"
#include "tests/support/process_ended.h"

namespace {

// Runs a program's code inside the calling process, as often as a test needs. InProcessProgram
// makes its scratch directory and prepares the platform on construction; each Run then rewrites
// the input file, builds the argument array and hands both it and the code to RunInProcess. An end
// of the process reaches RunInProcess as a ProcessEnded exception, whose exit code becomes the
// result.
constexpr const char* kMemoryDirectory = "/dev/shm";
constexpr const char* kUniqueSuffix = "-XXXXXX";
constexpr mode_t kFilePermissions = 0644;
constexpr int kConsoleOutput = 1;
constexpr int kRunReturned = -1;

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

std::string ScratchParent() {
  struct stat status {};
  if (stat(kMemoryDirectory, &status) == 0 && S_ISDIR(status.st_mode) &&
      access(kMemoryDirectory, W_OK) == 0) {
    return kMemoryDirectory;
  }
  // An empty TMPDIR counts as unset; used as it is, it would put the scratch directory directly
  // under the root.
  const char* temporary = std::getenv("TMPDIR");
  return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

}  // namespace

std::string MakeRunDirectory(const std::string& stem) {
  std::string pattern = ScratchParent() + "/" + stem + kUniqueSuffix;
  // mkdtemp replaces the six X's in place, so pattern holds the finished path afterwards.
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
  return pattern;
}

void WriteRunInput(const std::string& path, std::string_view bytes) {
  int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, kFilePermissions);
  if (file < 0) Fail("create " + path);
  while (!bytes.empty()) {
    // One write may take only part of the bytes: 4 of 10 leaves 6 for the next turn. An
    // interrupted call is repeated, and a result of 0 counts as failure so that the loop can't
    // spin.
    ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("write " + path);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(file) != 0) Fail("close " + path);
}

void PrepareInProcessRuns() {
  PrepareFiles();
  InterceptProcessEnd();
}

int RunInProcess(int argumentCount, char** argumentValues, const std::function<void()>& run) {
  KeepArguments(argumentCount, argumentValues);
  int exitCode = kRunReturned;
  // Exceptions other than ProcessEnded pass through to the caller.
  try {
    run();
  } catch (const ProcessEnded& ended) {
    exitCode = ended.exitCode;
  }
  return exitCode;
}

void SendConsoleNowhere() {
  int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0 || dup2(null, kConsoleOutput) < 0) {
    std::perror("/dev/null as the console");
    std::abort();
  }
  close(null);
}

InProcessProgram::InProcessProgram(std::string program, const std::string& stem,
                                   const std::string& inputName)
    : program_(std::move(program)),
      directory_(MakeRunDirectory(stem)),
      inputPath_(directory_ + "/" + inputName) {
  PrepareInProcessRuns();
}

int InProcessProgram::Run(std::string_view bytes, const std::vector<std::string>& arguments,
                          const std::function<void()>& run) {
  WriteRunInput(inputPath_, bytes);
  std::vector<std::string> texts = {program_, inputPath_};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> values;
  // The pointers lead into the strings of texts, which must not grow from here on. Three arguments
  // give a count of 5 and six pointers, the last one null as in main's argv.
  for (std::string& text : texts) values.push_back(text.data());
  values.push_back(nullptr);
  return RunInProcess(static_cast<int>(texts.size()), values.data(), run);
}
