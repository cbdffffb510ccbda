// SPDX-License-Identifier: MIT
// What the unit tests need of the system, on Windows.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/test_system.h"

namespace {

// Larger than any report, so that the action never waits for a reader.
constexpr DWORD kCapturePipeSize = 1 << 20;

// Runs action with the standard output handle, where the console writes, set
// to output, and restores it afterwards.
void RunWithConsoleOn(HANDLE output, const std::function<void()>& action) {
  std::fflush(stdout);
  const HANDLE savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, output);
  try {
    action();
  } catch (...) {
    SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
    CloseHandle(output);
    throw;
  }
  SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
  CloseHandle(output);
}

}  // namespace

std::string MakeScratchDirectory(const std::string& stem) {
  const std::string base = testing::TempDir() + stem + "." + std::to_string(ProcessNumber());
  for (int attempt = 0;; ++attempt) {
    const std::string name = base + "." + std::to_string(attempt);
    if (std::filesystem::create_directory(name)) return name;
  }
}

int ProcessNumber() { return static_cast<int>(GetCurrentProcessId()); }

std::string CaptureConsole(const std::function<void()>& action) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, nullptr, kCapturePipeSize)) {
    throw std::runtime_error("CreatePipe");
  }
  RunWithConsoleOn(writeEnd, action);
  std::string console;
  char chunk[512];
  DWORD count = 0;
  while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    console.append(chunk, count);
  }
  CloseHandle(readEnd);
  return console;
}

void DiscardConsole(const std::function<void()>& action) {
  RunWithConsoleOn(CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr),
                   action);
}

// Windows has no limit on the size of a process's files.
std::int64_t FilePosition(FileHandle file) {
  const LARGE_INTEGER none{};
  LARGE_INTEGER position{};
  const HANDLE handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file));
  if (!SetFilePointerEx(handle, none, &position, FILE_CURRENT)) return -1;
  return position.QuadPart;
}

bool HasFileSizeLimit() { return false; }

ChildOutcome RunWithFileSizeLimit(long long, const std::function<void()>&) {
  throw std::logic_error("no file-size limit on this system");
}

int MissingDirectoryErrorNumber() { return ERROR_PATH_NOT_FOUND; }

int ExistingFileErrorNumber() { return ERROR_FILE_EXISTS; }

// A full disk is tested at the platform's write instead.
std::string FullDeviceName() { return {}; }

// A file held for writing refuses every other writer.
int LockedFileErrorNumber() { return ERROR_SHARING_VIOLATION; }

// Links need a privilege that a test run may lack.
bool MakeSymbolicLink(const std::string& target, const std::string& path, bool toFolder) {
  std::error_code error;
  if (toFolder) {
    std::filesystem::create_directory_symlink(target, path, error);
  } else {
    std::filesystem::create_symlink(target, path, error);
  }
  return !error;
}
