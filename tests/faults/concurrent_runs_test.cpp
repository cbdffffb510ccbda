// SPDX-License-Identifier: MIT
// slb2dxf beside other runs: a second run into the same folder, sld2dxf
// writing a drawing of the same name, the folder swapped for a link, a run
// killed outright. Each first run is held in the middle of a slide by its
// console, which the harness stops reading just after the slide's first
// percentage field; whatever ends in place is one run's complete file.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/faults/library_slides.h"

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr int kLockedErrorNumber = EWOULDBLOCK;

std::string Summary(int writtenCount, int notWrittenCount) {
  return "Zapsano slidu: " + std::to_string(writtenCount) +
         ", nezapsano: " + std::to_string(notWrittenCount) + "\r\n";
}

// FIRST, a LONG slide that takes a while, LAST.
const std::vector<LibrarySlide>& Slides() {
  static const std::vector<LibrarySlide> slides = {SlideOfLines("FIRST", 3),
                                                   SlideOfLines("LONG", 20000),
                                                   SlideOfLines("LAST", 2)};
  return slides;
}

const LibrarySlide& First() { return Slides()[0]; }
const LibrarySlide& Long() { return Slides()[1]; }
const LibrarySlide& Last() { return Slides()[2]; }

// A run of slb2dxf held, with the temporary file of LONG open, once LONG's
// first field has gone to the console; held is then called with it.
ProgramRun HeldInLong(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                      const std::string& folder, std::function<void(int)> held) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.consoleRoom =
      static_cast<long long>(kBanner.size() + ConvertedLine(First(), folder).size() +
                             LineToFirstField(Long(), folder).size());
  run.action = ConsoleAction::kCall;
  run.whenTriggered = std::move(held);
  run.timeoutSeconds = kTimeoutSeconds;
  return run;
}

ProgramResult RunWhole(const ScratchDirectory& scratch, std::vector<std::string> arguments,
                       std::string program = {}) {
  ProgramRun run;
  run.program = std::move(program);
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

std::string EveryConverted(const std::string& folder) {
  return std::string(kBanner) + ConvertedLine(First(), folder) + ConvertedLine(Long(), folder) +
         ConvertedLine(Last(), folder) + Summary(3, 0);
}

// ---- Two runs into one folder: each writes files of its own and leaves the
// other's alone; what ends in place is complete.

TEST(TwoRunsIntoOneFolder, NeitherTakesTheOthersFile) {
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", LibraryOf(Slides())));
  ProgramResult second;
  std::vector<std::string> temporaryWhileHeld;
  std::vector<std::string> temporaryAfterSecond;
  ProgramRun first = HeldInLong(scratch, {"LIB", "/A", "/D", "nat"}, "nat", [&](int) {
    temporaryWhileHeld = StrayFiles(scratch.Snapshot(), "nat", Slides());
    second = RunWhole(scratch, {"LIB", "/D", "nat"});
    temporaryAfterSecond = StrayFiles(scratch.Snapshot(), "nat", Slides());
  });
  const ProgramResult result = RunProgram(first);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  ASSERT_EQ(temporaryWhileHeld.size(), 1u) << "the first run holds no file of LONG";
  EXPECT_EQ(temporaryWhileHeld[0].rfind("nat/LONG.DXF.", 0), 0u) << temporaryWhileHeld[0];
  EXPECT_EQ(temporaryAfterSecond, temporaryWhileHeld) << "the second run took the first's file";
  EXPECT_EQ(second.exitCode, 0);
  EXPECT_EQ(second.output, EveryConverted("nat"));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, EveryConverted("nat"));
  const FileTree files = scratch.Snapshot();
  EXPECT_TRUE(StrayFiles(files, "nat", Slides()).empty());
  // FIRST went in place first from the first run, then from the second;
  // LONG and LAST last from the first run.
  EXPECT_EQ(EntryAt(files, "nat/FIRST.DXF"), RegularFile(First().binaryDxf));
  EXPECT_EQ(EntryAt(files, "nat/LONG.DXF"), RegularFile(Long().asciiDxf));
  EXPECT_EQ(EntryAt(files, "nat/LAST.DXF"), RegularFile(Last().asciiDxf));
}

// ---- sld2dxf writing a drawing: the library's run takes the same lock
// before it replaces a file, so the drawing that sld2dxf writes is never lost.

TEST(ConverterWritingTheSameDrawing, KeepsItsFileAndTheOtherSlidesAreWritten) {
  ScratchDirectory scratch;
  const LibrarySlide drawing = SlideOfLines("X", 3000);
  const LibrarySlide other = SlideOfLines("Y", 2);
  scratch.Place(File("one_x.sld", drawing.bytes));
  scratch.Place(File("r2/X.DXF", kPreviousFile));
  scratch.Place(File("r2/one2.SLB", LibraryOf({SlideOfLines("X", 1), other})));
  ProgramResult library;
  ProgramRun converter;
  converter.program = SLD2DXF_CONVERTER;
  converter.workingDirectory = scratch.WorkingDirectory();
  converter.arguments = {"one_x.sld", "r2/X", "/A"};
  // The banner, the conversion line and one field: sld2dxf waits to write
  // its second field, with its drawing open and locked.
  converter.consoleRoom =
      static_cast<long long>(kBanner.size() + ConversionLine("one_x.sld", "r2/X.DXF").size() +
                             ProgressFields(drawing.bytes.size(), {39}).size());
  converter.action = ConsoleAction::kCall;
  converter.whenTriggered = [&](int) { library = RunWhole(scratch, {"r2/one2", "/D", "r2"}); };
  converter.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(converter);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(library.output, std::string(kBanner) + ConversionLine("one2.SLB(X)", "r2/X.DXF") +
                                "\r\n\aSoubor r2/X.DXF nelze nahradit! @" +
                                std::to_string(kLockedErrorNumber) + "\r\n" +
                                ConvertedLine(other, "r2", "one2.SLB") + Summary(1, 1));
  EXPECT_EQ(library.exitCode, 1);
  EXPECT_EQ(result.exitCode, 0);
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(EntryAt(files, "r2/X.DXF"), RegularFile(drawing.asciiDxf));
  EXPECT_EQ(EntryAt(files, "r2/Y.DXF"), RegularFile(other.binaryDxf));
  EXPECT_EQ(StrayFiles(files, "r2", {drawing, other}), std::vector<std::string>{"r2/one2.SLB"});
}

// ---- The folder swapped for a link while the run writes: the run goes on
// in the folder it opened, and nothing goes where the link leads.

TEST(FolderSwappedForALink, KeepsEveryFileInTheFolderFirstOpened) {
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", LibraryOf(Slides())));
  scratch.Place(Directory("elsewhere"));
  ProgramRun run = HeldInLong(scratch, {"LIB", "/D", "DIR"}, "DIR", [&](int) {
    ASSERT_EQ(std::rename(scratch.PathOf("DIR").c_str(), scratch.PathOf("moved").c_str()), 0);
    scratch.Place(SymbolicLink("DIR", "elsewhere"));
  });
  const ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, EveryConverted("DIR"));
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(EntryAt(files, "moved/FIRST.DXF"), RegularFile(First().binaryDxf));
  EXPECT_EQ(EntryAt(files, "moved/LONG.DXF"), RegularFile(Long().binaryDxf));
  EXPECT_EQ(EntryAt(files, "moved/LAST.DXF"), RegularFile(Last().binaryDxf));
  for (const auto& [path, entry] : files) {
    EXPECT_NE(path.rfind("elsewhere/", 0), 0u) << path << " went where the link leads";
  }
  EXPECT_TRUE(StrayFiles(files, "moved", Slides()).empty());
}

// ---- A run killed outright leaves its temporary file; the next run in that
// folder removes it, whatever slide that run converts.

TEST(RunKilledOutright, LeavesALeftoverThatTheNextRunRemoves) {
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousFiles(Slides())) scratch.Place(placed);
  ProgramRun killed = HeldInLong(scratch, {"LIB"}, "LIB",
                                 [](int processNumber) { kill(processNumber, SIGKILL); });
  const ProgramResult result = RunProgram(killed);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.endSignal, SIGKILL);
  ASSERT_EQ(StrayFiles(scratch.Snapshot(), "LIB", Slides()).size(), 1u);

  const ProgramResult next = RunWhole(scratch, {"LIB", "last"});
  EXPECT_EQ(next.exitCode, 0);
  EXPECT_EQ(next.output, std::string(kBanner) + ConvertedLine(Last(), "LIB") + Summary(1, 0));
  const FileTree files = scratch.Snapshot();
  EXPECT_TRUE(StrayFiles(files, "LIB", Slides()).empty());
  EXPECT_EQ(EntryAt(files, "LIB/FIRST.DXF"), RegularFile(First().binaryDxf));
  EXPECT_EQ(EntryAt(files, "LIB/LONG.DXF"), RegularFile(kPreviousFile));
  EXPECT_EQ(EntryAt(files, "LIB/LAST.DXF"), RegularFile(Last().binaryDxf));
}

}  // namespace
