// SPDX-License-Identifier: MIT
// One run of a library program's table of cases, shared by slb2dxf's and
// sld2slb's end-to-end tests.
#include "tests/cli/library_table_run.h"

#include <gtest/gtest.h>

namespace {

// Runs a program in a fresh scratch directory and compares its console text, exit and resulting
// file tree with what a table row expects.
constexpr int kTimeoutSeconds = 20;

}  // namespace

// A marker, not a real entry: a path mapped to a value equal to this must be gone after the run.
const FileEntry kRemoved{FileEntry::Kind::kOther, "removed by the run"};

ProgramResult RunIn(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                    std::string input) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.input = std::move(input);
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

void ExpectTableRun(const std::vector<Placed>& placed,
                    const std::vector<std::string>& arguments, const std::string& input,
                    const std::string& console, int exitCode,
                    const std::map<std::string, FileEntry>& written) {
  ScratchDirectory scratch;
  for (const Placed& each : placed) scratch.Place(each);
  // Taken before the run, so placed files that the row does not list must survive unchanged, and
  // an unlisted new file fails the comparison.
  FileTree expectedFiles = scratch.Snapshot();
  for (const auto& [path, entry] : written) {
    if (entry == kRemoved) {
      expectedFiles.erase(path);
    } else {
      expectedFiles[path] = entry;
    }
  }

  const ProgramResult result = RunIn(scratch, arguments, input);

  // A fatal failure returns from this function only; the caller goes on.
  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.output, std::string(TableBanner()) + console);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, exitCode);
  EXPECT_EQ(scratch.Snapshot(), expectedFiles);
}
