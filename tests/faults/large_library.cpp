// SPDX-License-Identifier: MIT
// A library of a million entries, written directly, as the builder would hold
// a million slides, and the run that cannot hold its directory.
#include "tests/faults/large_library.h"

#include <gtest/gtest.h>

#include <cstddef>

#include "tests/cli/run_program.h"

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr int kOutOfMemoryExitCode = 84;

// A library of a million entries with names of eight bytes, each slide's
// address one byte after the last: enough for the directory's checks, which
// are all that a run under a small address-space limit comes to.
std::string LibraryOfAMillionEntries() {
  constexpr std::size_t kEntryCount = 1000000;
  constexpr std::size_t kEntrySize = 36;
  std::string bytes =
      std::string("AutoCAD Slide Library 1.0\r\n\x1a", 28) + std::string(4, '\0');
  const std::size_t firstAddress = bytes.size() + kEntrySize * (kEntryCount + 1);
  bytes.reserve(firstAddress + kEntryCount);
  for (std::size_t index = 0; index < kEntryCount; ++index) {
    std::string name = std::to_string(index);
    name = "S" + std::string(7 - name.size(), '0') + name;
    bytes += name + std::string(32 - name.size(), '\0');
    const std::size_t address = firstAddress + index;
    for (int shift = 0; shift < 32; shift += 8)
      bytes += static_cast<char>(address >> shift & 0xFF);
  }
  bytes += std::string(kEntrySize, '\0');
  return bytes + std::string(kEntryCount, '\0');
}

}  // namespace

void ExpectOutOfMemoryEnd(const std::vector<std::string>& arguments, std::string_view banner) {
  static const std::string library = LibraryOfAMillionEntries();
  ScratchDirectory scratch;
  scratch.Place(File("BIG.SLB", library));
  const FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = arguments;
  // As with ulimit -v 40000.
  run.addressSpaceLimit = 40000LL * 1024;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, kOutOfMemoryExitCode);
  EXPECT_EQ(result.output, std::string(banner) + "\aNedostatek pameti!\r\n");
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(scratch.Snapshot(), before);
}
