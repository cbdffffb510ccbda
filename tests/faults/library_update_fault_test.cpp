// SPDX-License-Identifier: MIT
// sld2slb when the new library cannot be written: a file-size limit, a full
// device, the break key in the middle of a run, a folder that cannot be
// written, a library that another run holds. Whatever ends the run, the old
// library stays exactly as it was and no temporary file is left.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/refused_run.h"
#include "tests/cli/run_program.h"
#include "tests/faults/fault_codes.h"
#include "tests/faults/full_device.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kTimeoutSeconds = 60;

// A slide of lineCount full vectors: 31 + 8 * lineCount + 2 bytes.
std::string SlideOfLines(int lineCount) {
  SlideBuilder slide(ExactScreen());
  for (int index = 0; index < lineCount; ++index) {
    slide.Vector(static_cast<std::int16_t>(index % 1024), 3, 5,
                 static_cast<std::int16_t>(index % 512));
  }
  return slide.End().Bytes();
}

const std::string kSmall = SlideOfLines(3);
// Larger than sld2slb reads whole at once.
const std::string kLarge = SlideOfLines(40000);

// The old library: two small slides.
const std::string kOldLibrary =
    LibraryBuilder().Slide("ONE", kSmall).Slide("TWO", SlideOfLines(5)).Bytes();

ProgramResult RunUpdate(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                        long long fileSizeLimit = -1, bool unprivileged = false) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.fileSizeLimit = fileSizeLimit;
  run.unprivileged = unprivileged;
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

// ---- A file-size limit: the first write past it ends the run (82); the old
// library and the folder stay as they were.

TEST(UnderFileSizeLimit, AnUpdateEndsAtTheFirstWritePastItChangingNothing) {
  const std::string updated = LibraryBuilder()
                                  .Slide("ONE", kSmall)
                                  .Slide("TWO", SlideOfLines(5))
                                  .Slide("LARGE", kLarge)
                                  .Slide("SMALL", kSmall)
                                  .Bytes();
  const std::size_t directorySize = 32 + 36 * 5;
  const std::size_t stage = 256 * 1024;
  std::vector<std::size_t> limits = {
      0,         1,     directorySize - 1, directorySize,      directorySize + 1,
      stage - 1, stage, stage + 1,         updated.size() - 1, updated.size()};
  for (std::size_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    ScratchDirectory scratch;
    scratch.Place(File("ICONS.SLB", kOldLibrary));
    scratch.Place(File("LARGE.SLD", kLarge));
    scratch.Place(File("SMALL.SLD", kSmall));
    const FileTree before = scratch.Snapshot();
    const ProgramResult result =
        RunUpdate(scratch, {"ICONS", "LARGE", "SMALL"}, static_cast<long long>(limit));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.endSignal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(result.errors, "");
    FileTree expected = before;
    if (limit >= updated.size()) {
      EXPECT_EQ(result.exitCode, 0) << result.output;
      expected["ICONS.SLB"] = RegularFile(updated);
    } else {
      EXPECT_EQ(result.exitCode, kWriteFailedExitCode) << result.output;
      const std::string report = "\r\n\aChyba pri zapisu do souboru ICONS.SLB! @";
      EXPECT_NE(result.output.find(report), std::string::npos) << result.output;
      EXPECT_TRUE(EndsWith(result.output, "! @" + std::to_string(EFBIG) + "\r\n\r\n") ||
                  EndsWith(result.output, "! @" + std::to_string(kShortWrite) + "\r\n\r\n"))
          << result.output;
    }
    EXPECT_EQ(scratch.Snapshot(), expected);
    if (HasFailure()) break;
  }
}

// ---- A full device: a small memory file system holds the library; the
// update does not fit beside it.

class FullDevice : public FullDeviceTest {
 protected:
  void SetUp() override { MountDevice("dev", "256k"); }
};

TEST_F(FullDevice, EndsTheUpdateLeavingTheOldLibrary) {
  scratch_.Place(File("dev/ICONS.SLB", kOldLibrary));
  scratch_.Place(File("LARGE.SLD", kLarge));
  const FileTree before = scratch_.Snapshot();
  const ProgramResult result = RunUpdate(scratch_, {"dev/ICONS", "LARGE"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, kWriteFailedExitCode) << result.output;
  EXPECT_TRUE(EndsWith(result.output,
                       "\r\n\aChyba pri zapisu do souboru "
                       "dev/ICONS.SLB! @" +
                           std::to_string(kShortWrite) + "\r\n\r\n"))
      << result.output;
  EXPECT_EQ(scratch_.Snapshot(), before);
}

// ---- The break key while a large slide is stored: the run ends at once,
// nothing of the new library stays.

TEST(BreakInTheMiddleOfAnUpdate, LeavesTheOldLibrary) {
  ScratchDirectory scratch;
  scratch.Place(File("ICONS.SLB", kOldLibrary));
  // About 64 MB: far longer to store and check than a signal takes to arrive.
  scratch.Place(File("HUGE.SLD", SlideOfLines(8000000)));
  scratch.Place(File("SMALL.SLD", kSmall));
  const FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"ICONS", "HUGE", "SMALL"};
  run.action = ConsoleAction::kInterrupt;
  run.actionTrigger = "Pridavam Slide HUGE.SLD do ICONS.SLB(HUGE) ...";
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output,
            std::string(kLibraryBanner) + run.actionTrigger + std::string(kBreakShown));
  EXPECT_EQ(scratch.Snapshot(), before);
}

// ---- Folders that cannot take the new file, and a library that another
// run holds: reported before any slide is stored, nothing touched.

struct RefusedCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string console;  // after the banner
  int exitCode;
  bool unprivileged = false;
  // A folder made read-only for the run.
  std::string readOnlyFolder;
  // A file that the test holds locked, as another run would, during the run.
  std::string lockedFile;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class Refused : public testing::TestWithParam<RefusedCase> {};

TEST_P(Refused, TouchesNothing) {
  const RefusedCase& refused = GetParam();
  if (refused.unprivileged) {
    if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
      GTEST_SKIP() << problem;
    }
  }
  ScratchDirectory scratch;
  for (const Placed& placed : refused.placed) scratch.Place(placed);
  if (!refused.readOnlyFolder.empty()) scratch.SetMode(refused.readOnlyFolder, 0555);
  int locked = -1;
  if (!refused.lockedFile.empty()) {
    locked = open(scratch.PathOf(refused.lockedFile).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(locked, 0);
    ASSERT_EQ(flock(locked, LOCK_EX | LOCK_NB), 0);
  }
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = refused.arguments;
  run.unprivileged = refused.unprivileged;
  run.timeoutSeconds = kTimeoutSeconds;
  ExpectRunTouchingNothing(scratch, run, refused.exitCode,
                           std::string(kLibraryBanner) + refused.console);
  if (locked < 0) return;
  close(locked);
  // Once the other run lets go, the same update goes through.
  const ProgramResult again = RunUpdate(scratch, refused.arguments, -1, refused.unprivileged);
  EXPECT_EQ(again.exitCode, 0) << again.output;
}

std::vector<RefusedCase> RefusedCases() {
  const Placed slide = File("NEW.SLD", kSmall);
  return {
      {"FolderNotWritable",
       {File("lib/ICONS.SLB", kOldLibrary), slide},
       {"lib/ICONS", "NEW"},
       "\r\n\aSoubor lib/ICONS.SLB nelze otevrit! @" + std::to_string(EACCES) + "\r\n\r\n",
       kNotCreatedExitCode,
       true,
       "lib",
       ""},
      {"NewLibraryInAFolderNotWritable",
       {Directory("lib"), slide},
       {"lib/ICONS", "NEW"},
       "\r\n\aSoubor lib/ICONS.SLB nelze otevrit! @" + std::to_string(EACCES) + "\r\n\r\n",
       kNotCreatedExitCode,
       true,
       "lib",
       ""},
      {"LibraryHeldByAnotherRun",
       {File("ICONS.SLB", kOldLibrary), slide},
       {"ICONS", "NEW"},
       "\aSoubor ICONS.SLB nelze otevrit! @" + std::to_string(EWOULDBLOCK) + "\r\n",
       kNotCreatedExitCode,
       false,
       "",
       "ICONS.SLB"},
      {"LibraryHeldAgainstANewOne",
       {File("ICONS.SLB", kOldLibrary), slide},
       {"ICONS", "/N", "NEW"},
       "\aSoubor ICONS.SLB nelze otevrit! @" + std::to_string(EWOULDBLOCK) + "\r\n",
       kNotCreatedExitCode,
       false,
       "",
       "ICONS.SLB"},
  };
}

INSTANTIATE_TEST_SUITE_P(Runs, Refused, testing::ValuesIn(RefusedCases()),
                         [](const testing::TestParamInfo<RefusedCase>& testInfo) {
                           return testInfo.param.name;
                         });

}  // namespace
