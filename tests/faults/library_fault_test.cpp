// SPDX-License-Identifier: MIT
// slb2dxf when its files cannot be written: a file-size limit at the block
// boundaries, a full device, the break key in the middle of a library, a
// folder that cannot be written or is a file. Whatever ends a slide, no
// partial or temporary file is left, the previous file of that name stays,
// and the slides written before stay.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/refused_run.h"
#include "tests/cli/run_program.h"
#include "tests/faults/fault_codes.h"
#include "tests/faults/full_device.h"
#include "tests/faults/large_library.h"
#include "tests/faults/library_slides.h"

namespace {

constexpr int kTimeoutSeconds = 60;
// slb2dxf writes its drawings in blocks of 64 KiB.
constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
const std::string& kOld = kPreviousFile;

std::vector<std::string> Arguments(Form form, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {"LIB"};
  if (form == Form::kAscii) arguments.push_back("/A");
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

std::string FormName(Form form) { return form == Form::kBinary ? "Binary" : "Ascii"; }

// Every file of the folder LIB: the slides written so far with their new
// bytes, the others with the previous file's; nothing else.
void ExpectFolder(const FileTree& files, const std::vector<LibrarySlide>& slides,
                  std::size_t writtenCount, Form form, const std::string& extension = ".DXF") {
  std::size_t inFolder = 0;
  for (const auto& [path, entry] : files) {
    if (path.rfind("LIB/", 0) == 0) ++inFolder;
  }
  EXPECT_EQ(inFolder, slides.size()) << "a file too many or too few in LIB/";
  for (std::size_t index = 0; index < slides.size(); ++index) {
    const LibrarySlide& slide = slides[index];
    const std::string written = extension == ".DXF" ? slide.Dxf(form) : slide.bytes;
    const auto found = files.find("LIB/" + slide.name + extension);
    ASSERT_NE(found, files.end()) << slide.name;
    EXPECT_EQ(found->second, RegularFile(index < writtenCount ? written : kOld)) << slide.name;
  }
}

ProgramResult RunLibraryProgram(const ScratchDirectory& scratch,
                                std::vector<std::string> arguments,
                                long long fileSizeLimit = -1) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.fileSizeLimit = fileSizeLimit;
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

std::string IoCodeEnd(int ioCode) { return " @" + std::to_string(ioCode) + "\r\n\r\n"; }

// ---- A file-size limit: the first file that cannot be stored whole ends the
// run at its block that crosses the limit, or at the close when that is its
// last, partial block.

struct LimitFailure {
  std::size_t slideIndex;
  int exitCode;
  int ioCode;
};

std::optional<LimitFailure> FailureUnderLimit(const std::vector<LibrarySlide>& slides,
                                              Form form, std::size_t limit) {
  for (std::size_t index = 0; index < slides.size(); ++index) {
    const std::size_t size = slides[index].Dxf(form).size();
    if (limit >= size) continue;
    const std::size_t blockStart = limit / kBlockSize * kBlockSize;
    const int exitCode =
        blockStart + kBlockSize > size ? kCloseFailedExitCode : kWriteFailedExitCode;
    return LimitFailure{index, exitCode, limit == blockStart ? EFBIG : kShortWrite};
  }
  return std::nullopt;
}

const std::vector<LibrarySlide>& LimitSlides() {
  static const std::vector<LibrarySlide> slides = {SlideOfLines("SMALL", 1),
                                                   SlideOfLines("BLOCKS", 4200),
                                                   SlideOfLines("LAST", 1)};
  return slides;
}

class LibraryUnderFileSizeLimit : public testing::TestWithParam<Form> {};

TEST_P(LibraryUnderFileSizeLimit, EndsAtTheFirstFileThatCrossesItLeavingNoPart) {
  const Form form = GetParam();
  const std::vector<LibrarySlide>& slides = LimitSlides();
  const std::size_t small = slides[0].Dxf(form).size();
  const std::size_t blocks = slides[1].Dxf(form).size();
  ASSERT_GT(blocks, 3 * kBlockSize);
  ASSERT_NE(blocks % kBlockSize, 0u);
  std::vector<std::size_t> limits = {0,         1,          small - 1, small,
                                     small + 1, blocks - 1, blocks,    blocks + 1};
  for (std::size_t boundary = kBlockSize; boundary < blocks; boundary += kBlockSize) {
    for (std::size_t near : {boundary - 1, boundary, boundary + 1}) {
      if (near >= small) limits.push_back(near);
    }
  }
  for (std::size_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    ScratchDirectory scratch;
    for (const Placed& placed : LibraryWithPreviousFiles(slides)) scratch.Place(placed);
    const ProgramResult result =
        RunLibraryProgram(scratch, Arguments(form), static_cast<long long>(limit));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.endSignal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(result.errors, "");
    const std::optional<LimitFailure> failure = FailureUnderLimit(slides, form, limit);
    if (!failure) {
      EXPECT_EQ(result.exitCode, 0);
      ExpectFolder(scratch.Snapshot(), slides, slides.size(), form);
      continue;
    }
    EXPECT_EQ(result.exitCode, failure->exitCode);
    const std::string reportEnd = IoCodeEnd(failure->ioCode);
    ASSERT_GE(result.output.size(), reportEnd.size());
    EXPECT_EQ(result.output.substr(result.output.size() - reportEnd.size()), reportEnd);
    EXPECT_NE(result.output.find("\aDXFerror/"), std::string::npos);
    ExpectFolder(scratch.Snapshot(), slides, failure->slideIndex, form);
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, LibraryUnderFileSizeLimit,
                         testing::Values(Form::kBinary, Form::kAscii),
                         [](const testing::TestParamInfo<Form>& testInfo) {
                           return FormName(testInfo.param);
                         });

// Extraction writes a slide in one block: a limit below its size fails it.
TEST(ExtractionUnderFileSizeLimit, EndsAtTheSlideThatCrossesIt) {
  const std::vector<LibrarySlide>& slides = LimitSlides();
  const std::size_t first = slides[0].bytes.size();
  const std::size_t second = slides[1].bytes.size();
  for (std::size_t limit : {std::size_t{0}, first - 1, first, second - 1, second}) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    ScratchDirectory scratch;
    for (const Placed& placed : LibraryWithPreviousFiles(slides, ".SLD")) scratch.Place(placed);
    const ProgramResult result =
        RunLibraryProgram(scratch, {"LIB", "/S"}, static_cast<long long>(limit));
    ASSERT_FALSE(result.timedOut);
    std::size_t writtenCount = limit >= first ? (limit >= second ? 3 : 1) : 0;
    if (writtenCount == 3) {
      EXPECT_EQ(result.exitCode, 0);
    } else {
      EXPECT_EQ(result.exitCode, kWriteFailedExitCode);
      const std::string failing = slides[writtenCount].name;
      const std::string report = "\r\n\aChyba pri zapisu do souboru LIB/" + failing + ".SLD!" +
                                 IoCodeEnd(limit == 0 ? EFBIG : kShortWrite);
      ASSERT_GE(result.output.size(), report.size());
      EXPECT_EQ(result.output.substr(result.output.size() - report.size()), report);
    }
    ExpectFolder(scratch.Snapshot(), slides, writtenCount, Form::kBinary, ".SLD");
  }
}

// ---- A full device: a small memory file system as the folder, where the
// third drawing no longer fits. Mounting needs root; elsewhere the size limit
// above stands in for it.

class FullDevice : public FullDeviceTest {
 protected:
  void SetUp() override { MountDevice("LIB", "64k"); }
};

TEST_F(FullDevice, EndsAtTheDrawingThatDoesNotFitLeavingTheOthers) {
  // About 25 KB of binary DXF each, less than a block, so each goes to the
  // system at its close: two fit into 64 KiB, the third does not.
  const std::vector<LibrarySlide> slides = {SlideOfLines("ONE", 520), SlideOfLines("TWO", 520),
                                            SlideOfLines("THREE", 520)};
  ASSERT_GT(3 * slides[0].binaryDxf.size(), 64u * 1024);
  ASSERT_LT(2 * slides[0].binaryDxf.size(), 60u * 1024);
  scratch_.Place(File("LIB.SLB", LibraryOf(slides)));
  const ProgramResult result = RunLibraryProgram(scratch_, {"LIB"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, kCloseFailedExitCode);
  const std::string reportEnd = "Chyba pri uzavirani DXF-souboru!" + IoCodeEnd(kShortWrite);
  ASSERT_GE(result.output.size(), reportEnd.size());
  EXPECT_EQ(result.output.substr(result.output.size() - reportEnd.size()), reportEnd);
  const FileTree files = scratch_.Snapshot();
  EXPECT_EQ(files.count("LIB/THREE.DXF"), 0u);
  EXPECT_EQ(files.at("LIB/ONE.DXF"), RegularFile(slides[0].binaryDxf));
  EXPECT_EQ(files.at("LIB/TWO.DXF"), RegularFile(slides[1].binaryDxf));
  EXPECT_EQ(files.size(), 4u) << "a temporary file was left";
}

// ---- The break key while a slide in the middle of the library converts.

TEST(BreakInTheMiddleOfALibrary, LeavesTheSlidesBeforeAndNothingOfTheOne) {
  const std::vector<LibrarySlide> slides = {SlideOfLines("FIRST", 3), SlideOfLines("SECOND", 3),
                                            SlideOfLines("LONG", 200000),
                                            SlideOfLines("AFTER", 3)};
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousFiles(slides)) scratch.Place(placed);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"LIB"};
  run.action = ConsoleAction::kInterrupt;
  // The first field of the long slide: its conversion is under way.
  run.actionTrigger = ConversionLine("LIB.SLB(LONG)", "LIB/LONG.DXF") + "\b\b\b\b";
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  EXPECT_EQ(result.errors, "");
  const std::string shown(kBreakShown);
  ASSERT_GE(result.output.size(), shown.size());
  EXPECT_EQ(result.output.substr(result.output.size() - shown.size()), shown);
  EXPECT_EQ(result.output.find("Hotovo.", result.output.find("(LONG)")), std::string::npos)
      << "the long slide was finished before the break";
  ExpectFolder(scratch.Snapshot(), slides, 2, Form::kBinary);
}

// ---- A run held in the middle of its long slide by a console that the
// harness stops reading just after the slide's first field.

const std::vector<LibrarySlide>& HeldSlides() {
  static const std::vector<LibrarySlide> slides = {SlideOfLines("FIRST", 3),
                                                   SlideOfLines("LONG", 20000),
                                                   SlideOfLines("LAST", 2)};
  return slides;
}

// What the console takes before the run sleeps in its write.
std::string UpToLongsFirstField() {
  return std::string(kBanner) + ConvertedLine(HeldSlides()[0], "LIB") +
         LineToFirstField(HeldSlides()[1], "LIB");
}

// The console is not read before the run has ended: the write that waits
// cannot go through before the signal is acted on.
ProgramRun HeldInLong(const ScratchDirectory& scratch) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"LIB"};
  run.consoleRoom = static_cast<long long>(UpToLongsFirstField().size());
  run.consoleUnreadToEnd = true;
  run.timeoutSeconds = kTimeoutSeconds;
  return run;
}

// SIGTERM and SIGHUP end the run as the break does, its temporary file
// removed, and then the process as the signal would.
class EndingSignal : public testing::TestWithParam<ConsoleAction> {};

TEST_P(EndingSignal, RemovesTheTemporaryFileAndEndsAsTheSignalWould) {
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousFiles(HeldSlides())) scratch.Place(placed);
  ProgramRun run = HeldInLong(scratch);
  run.action = GetParam();
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.endSignal, GetParam() == ConsoleAction::kTerminate ? SIGTERM : SIGHUP);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.output, UpToLongsFirstField());
  ExpectFolder(scratch.Snapshot(), HeldSlides(), 1, Form::kBinary);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal,
                         testing::Values(ConsoleAction::kTerminate, ConsoleAction::kHangUp),
                         [](const testing::TestParamInfo<ConsoleAction>& testInfo) {
                           return testInfo.param == ConsoleAction::kTerminate ? "Terminate"
                                                                              : "HangUp";
                         });

// A console that nobody reads: the break ends the run all the same, however
// often it comes, without waiting to show "^C".
TEST(BreakInBlockedConsoleWrite, EndsWith255LeavingNoTemporaryFile) {
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousFiles(HeldSlides())) scratch.Place(placed);
  ProgramRun run = HeldInLong(scratch);
  run.action = ConsoleAction::kCall;
  run.whenTriggered = InterruptTwice;
  run.timeoutSeconds = 20;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut) << "the break did not end the blocked console write";
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  EXPECT_EQ(result.output, UpToLongsFirstField());
  ExpectFolder(scratch.Snapshot(), HeldSlides(), 1, Form::kBinary);
}

// ---- The break around " Hotovo.": the screen never shows a file done that
// is not in place. The console takes the slide's line up to its last field,
// or up to " Hotovo.", and the break comes while the run waits to write on:
// the file went in place before " Hotovo." was written.

class BreakAroundDone : public testing::TestWithParam<bool> {};

TEST_P(BreakAroundDone, FindsTheFileInPlace) {
  const bool doneShown = GetParam();
  const std::vector<LibrarySlide> slides = {SlideOfLines("ONE", 3)};
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousFiles(slides)) scratch.Place(placed);
  std::string shown = std::string(kBanner) + ConvertedLine(slides[0], "LIB");
  if (!doneShown) shown.resize(shown.size() - kDone.size());
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"LIB"};
  run.consoleRoom = static_cast<long long>(shown.size());
  run.action = ConsoleAction::kInterrupt;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  // The "^C" only if the console took it, and nothing else.
  ASSERT_EQ(result.output.substr(0, shown.size()), shown);
  const std::string after = result.output.substr(shown.size());
  EXPECT_TRUE(after.empty() || after == kBreakShown) << after;
  ExpectFolder(scratch.Snapshot(), slides, 1, Form::kBinary);
}

INSTANTIATE_TEST_SUITE_P(Moments, BreakAroundDone, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& testInfo) {
                           return testInfo.param ? "AfterDone" : "WhileDoneWaits";
                         });

// ---- A library larger than the memory the run may have: a report and an
// exit code, nothing written.

class OutOfMemory : public testing::TestWithParam<const char*> {};

TEST_P(OutOfMemory, EndsWithAReportAndNothingWritten) {
  if (SLD2DXF_SANITIZED)
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
  std::vector<std::string> arguments = {"BIG"};
  if (*GetParam() != '\0') arguments.push_back(GetParam());
  ExpectOutOfMemoryEnd(arguments, kBanner);
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory, testing::Values("", "/L", "/S"),
                         [](const testing::TestParamInfo<const char*>& testInfo) {
                           const std::string switchName = testInfo.param;
                           return switchName.empty() ? std::string("Conversion")
                                                     : "Switch" + switchName.substr(1);
                         });

// ---- Folders that cannot take the files: reported before any slide is
// written, nothing touched.

struct FolderCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string console;  // after the banner, up to the report's end
  int exitCode;
  bool unprivileged = false;
  std::map<std::string, mode_t> modes;
};

void PrintTo(const FolderCase& folderCase, std::ostream* out) { *out << folderCase.name; }

class FolderRefused : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderRefused, EndsTheRunTouchingNothing) {
  const FolderCase& folderCase = GetParam();
  if (folderCase.unprivileged) {
    if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
      GTEST_SKIP() << problem;
    }
  }
  ScratchDirectory scratch;
  for (const Placed& placed : folderCase.placed) scratch.Place(placed);
  for (const auto& [path, mode] : folderCase.modes) scratch.SetMode(path, mode);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = folderCase.arguments;
  run.unprivileged = folderCase.unprivileged;
  run.timeoutSeconds = kTimeoutSeconds;
  ExpectRunTouchingNothing(scratch, run, folderCase.exitCode,
                           std::string(kBanner) + folderCase.console);
}

std::vector<FolderCase> FolderCases() {
  const LibrarySlide slide = SlideOfLines("ONE", 1);
  const Placed library = File("LIB.SLB", LibraryOf({slide}));
  const std::string line = ConversionLine("LIB.SLB(ONE)", "LIB/ONE.DXF");
  const std::string copyLine = "Vybiram Slide LIB.SLB(ONE) do souboru LIB/ONE.SLD ...";
  const std::string notMade = "\aAdresar LIB nelze vytvorit! @";
  return {
      {"FolderIsAFile",
       {library, File("LIB", "a file")},
       {"LIB"},
       notMade + std::to_string(ENOTDIR) + "\r\n",
       kNotCreatedExitCode,
       false,
       {}},
      {"FolderIsAFileForExtraction",
       {library, File("LIB", "a file")},
       {"LIB", "/S"},
       notMade + std::to_string(ENOTDIR) + "\r\n",
       kNotCreatedExitCode,
       false,
       {}},
      {"FolderParentMissing",
       {library},
       {"LIB", "/D", "no/such"},
       "\aAdresar no/such nelze vytvorit! @" + std::to_string(ENOENT) + "\r\n",
       kNotCreatedExitCode,
       false,
       {}},
      {"FolderNotWritable",
       {library, Directory("LIB")},
       {"LIB"},
       line + "\r\n\aDXFerror/0: Soubor LIB/ONE.DXF nelze otevrit! @" + std::to_string(EACCES) +
           "\r\n\r\n",
       kNotCreatedExitCode,
       true,
       {{"LIB", 0555}}},
      {"FolderNotWritableForExtraction",
       {library, Directory("LIB")},
       {"LIB", "/s"},
       copyLine + "\r\n\aSoubor LIB/ONE.SLD nelze otevrit! @" + std::to_string(EACCES) +
           "\r\n\r\n",
       kNotCreatedExitCode,
       true,
       {{"LIB", 0555}}},
      {"FolderCannotBeMade",
       {library, Directory("ro")},
       {"LIB", "/D", "ro/LIB"},
       "\aAdresar ro/LIB nelze vytvorit! @" + std::to_string(EACCES) + "\r\n",
       kNotCreatedExitCode,
       true,
       {{"ro", 0555}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderRefused, testing::ValuesIn(FolderCases()),
                         [](const testing::TestParamInfo<FolderCase>& testInfo) {
                           return testInfo.param.name;
                         });

}  // namespace
