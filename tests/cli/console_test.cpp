// SPDX-License-Identifier: MIT
// End-to-end runs whose console fails or whose user breaks in.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr int kBreakExitCode = 255;
constexpr std::size_t kFieldSize = 8;

const std::string kOneVectorSlide =
    SlideBuilder(ExactScreen()).Vector(0, 0, 1, 1).End().Bytes();

std::string RuntimeErrorReport(int errorNumber) {
  return "Runtime error " + std::to_string(errorNumber) + "\r\n";
}

// A run of "sld2dxf PLAN" in scratch, before what each test sets.
ProgramRun PlanRunIn(const ScratchDirectory& scratch) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"PLAN"};
  run.timeoutSeconds = kTimeoutSeconds;
  return run;
}

// ---- A console that fails from its first write: the banner fails, so the
// run ends before any file is opened or made.

struct FailingConsole {
  const char* name;
  ConsoleSink console;
  int errorNumber;
};

void PrintTo(const FailingConsole& failing, std::ostream* out) { *out << failing.name; }

class FailingConsoleRun : public testing::TestWithParam<FailingConsole> {};

TEST_P(FailingConsoleRun, EndsWithTheWriteErrorBeforeAnyFile) {
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", kOneVectorSlide));
  FileTree before = scratch.Snapshot();
  ProgramRun run = PlanRunIn(scratch);
  run.console = GetParam().console;
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, GetParam().errorNumber);
  EXPECT_EQ(result.errors, RuntimeErrorReport(GetParam().errorNumber));
  EXPECT_EQ(scratch.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Console, FailingConsoleRun,
    testing::Values(FailingConsole{"FullDevice", ConsoleSink::kFullDevice, ENOSPC},
                    FailingConsole{"ClosedPipe", ConsoleSink::kClosedPipe, EPIPE}),
    [](const testing::TestParamInfo<FailingConsole>& testInfo) { return testInfo.param.name; });

// ---- Closed standard descriptors. Input and errors closed get /dev/null, so
// no file of the run takes their numbers; a closed console still ends the run
// at the banner with its error number.

struct ClosedDescriptors {
  const char* name;
  std::vector<int> closed;
  std::vector<std::string> arguments;
  std::string output;
  std::string errors;
  int exitCode;
};

void PrintTo(const ClosedDescriptors& run, std::ostream* out) { *out << run.name; }

class ClosedDescriptorsRun : public testing::TestWithParam<ClosedDescriptors> {};

TEST_P(ClosedDescriptorsRun, EndsAsWithDevNull) {
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", kOneVectorSlide));
  FileTree before = scratch.Snapshot();
  ProgramRun run = PlanRunIn(scratch);
  run.arguments = GetParam().arguments;
  run.closedDescriptors = GetParam().closed;
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.output, GetParam().output);
  EXPECT_EQ(result.errors, GetParam().errors);
  EXPECT_EQ(scratch.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Console, ClosedDescriptorsRun,
    testing::Values(
        // The prompt reads the end of /dev/null: an empty name.
        ClosedDescriptors{"InputClosedAtPrompt",
                          {0},
                          {},
                          std::string(kBanner) + std::string(kPrompt) + NotFoundReport(".SLD"),
                          "",
                          1},
        ClosedDescriptors{"OutputClosed", {1}, {"PLAN"}, "", RuntimeErrorReport(EBADF), EBADF},
        // Standard error must not take the console's number either.
        ClosedDescriptors{"AllClosed", {0, 1, 2}, {"PLAN"}, "", "", EBADF}),
    [](const testing::TestParamInfo<ClosedDescriptors>& testInfo) {
      return testInfo.param.name;
    });

// ---- The break key at the prompt, while the program waits for a line.

TEST(BreakAtPrompt, ShowsCaretCAndEndsWith255) {
  ScratchDirectory scratch;
  FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.keepInputOpen = true;
  run.action = ConsoleAction::kInterrupt;
  run.actionTrigger = std::string(kPrompt);
  run.actWhenWaiting = true;
  run.timeoutSeconds = 10;
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut) << "the break did not end the wait at the prompt";
  EXPECT_TRUE(result.actionTaken);
  EXPECT_EQ(result.output,
            std::string(kBanner) + std::string(kPrompt) + std::string(kBreakShown));
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  EXPECT_EQ(scratch.Snapshot(), before);
}

// ---- A long conversion ended from outside once its first field shows: by
// the break key, or by a console that goes away. Either ends at a console
// write, so the DXF file holds whole 128-byte blocks of the right bytes.

constexpr int kVectorCount = 200000;
constexpr std::size_t kVectorRecordSize = SlideRecordSize(0);
constexpr std::size_t kEndRecordSize = SlideRecordSize(kEndKind);

struct LongConversion {
  std::string slide;
  std::string fullDxf;
  std::string fullProgress;
};

const LongConversion& TheLongConversion() {
  static const LongConversion conversion = [] {
    constexpr double kPixel = 1.0 / 1024;
    SlideBuilder slide(ExactScreen());
    ExpectedDxf dxf(ExpectedDxf::Form::kBinary);
    std::vector<std::size_t> recordEnds;
    for (int index = 0; index < kVectorCount; ++index) {
      auto x0 = static_cast<std::int16_t>(index % 1024);
      auto y0 = static_cast<std::int16_t>(index / 1024 % 512);
      auto x1 = static_cast<std::int16_t>(index * 7 % 1024);
      auto y1 = static_cast<std::int16_t>(index * 3 % 512);
      slide.Vector(x0, y0, x1, y1);
      dxf.Line(7, x0 * kPixel, y0 * kPixel, x1 * kPixel, y1 * kPixel);
      recordEnds.push_back(kSlideHeaderSize +
                           static_cast<std::size_t>(index + 1) * kVectorRecordSize);
    }
    slide.End();
    recordEnds.push_back(recordEnds.back() + kEndRecordSize);
    dxf.End();
    return LongConversion{slide.Bytes(), dxf.Bytes(),
                          ProgressFields(slide.Bytes().size(), recordEnds)};
  }();
  return conversion;
}

struct EndedFromOutside {
  const char* name;
  ConsoleAction action;
  int exitCode;
  std::string errors;
};

void PrintTo(const EndedFromOutside& ended, std::ostream* out) { *out << ended.name; }

class LongConversionRun : public testing::TestWithParam<EndedFromOutside> {};

TEST_P(LongConversionRun, EndsAtAConsoleWriteLeavingWholeBlocks) {
  const LongConversion& conversion = TheLongConversion();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", conversion.slide));
  ProgramRun run = PlanRunIn(scratch);
  run.action = GetParam().action;
  run.actionTrigger = "%";
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.errors, GetParam().errors);

  // The console: the banner, the conversion line, some of the fields.
  std::string start = std::string(kBanner) + ConversionLine("PLAN.SLD", "PLAN.DXF");
  ASSERT_EQ(result.output.substr(0, start.size()), start);
  std::string fields = result.output.substr(start.size());
  if (GetParam().action == ConsoleAction::kInterrupt) {
    // The break replaces the next field whole.
    ASSERT_GE(fields.size(), kBreakShown.size());
    EXPECT_EQ(fields.substr(fields.size() - kBreakShown.size()), kBreakShown);
    fields.resize(fields.size() - kBreakShown.size());
    EXPECT_EQ(fields.size() % kFieldSize, 0u);
  }
  EXPECT_GE(fields.size(), kFieldSize);
  EXPECT_LT(fields.size(), conversion.fullProgress.size()) << "the conversion was not ended";
  EXPECT_TRUE(conversion.fullProgress.compare(0, fields.size(), fields) == 0)
      << "the fields shown are not the conversion's own";

  FileTree files = scratch.Snapshot();
  ASSERT_EQ(files.size(), 2u);
  ASSERT_EQ(files.count("PLAN.DXF"), 1u);
  const std::string& dxf = files["PLAN.DXF"].content;
  EXPECT_EQ(dxf.size() % kDxfBlockSize, 0u) << dxf.size() << " bytes";
  EXPECT_LT(dxf.size(), conversion.fullDxf.size());
  EXPECT_TRUE(conversion.fullDxf.compare(0, dxf.size(), dxf) == 0)
      << "the DXF file is not the start of the conversion's own";
  EXPECT_EQ(files["PLAN.SLD"], RegularFile(conversion.slide));
}

INSTANTIATE_TEST_SUITE_P(
    EndedFromOutside, LongConversionRun,
    testing::Values(EndedFromOutside{"Break", ConsoleAction::kInterrupt, kBreakExitCode, ""},
                    EndedFromOutside{"ConsoleGone", ConsoleAction::kCloseConsole, EPIPE,
                                     RuntimeErrorReport(EPIPE)}),
    [](const testing::TestParamInfo<EndedFromOutside>& testInfo) {
      return testInfo.param.name;
    });

}  // namespace

namespace {

// ---- The same long conversion with standard input and errors closed and the
// console gone mid-run: the report goes to /dev/null, not into the drawing.

TEST(ClosedDescriptorsLongRun, RuntimeErrorStaysOutOfTheDrawing) {
  const LongConversion& conversion = TheLongConversion();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", conversion.slide));
  ProgramRun run = PlanRunIn(scratch);
  run.closedDescriptors = {0, 2};
  run.action = ConsoleAction::kCloseConsole;
  run.actionTrigger = "%";
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, EPIPE);
  EXPECT_EQ(result.errors, "");
  FileTree files = scratch.Snapshot();
  ASSERT_EQ(files.count("PLAN.DXF"), 1u);
  const std::string& dxf = files["PLAN.DXF"].content;
  EXPECT_EQ(dxf.size() % 128, 0u) << dxf.size() << " bytes";
  EXPECT_TRUE(conversion.fullDxf.compare(0, dxf.size(), dxf) == 0)
      << "the DXF file holds more than the drawing";
  EXPECT_EQ(files["PLAN.SLD"], RegularFile(conversion.slide));
}

// ---- A break while the DXF write blocks: a pipe whose reader never reads.
// The write that the break interrupts is not retried; the pipe keeps the
// whole blocks that the system took.

std::string ReadAvailable(int descriptor) {
  std::string bytes;
  char chunk[4096];
  ssize_t got;
  while ((got = read(descriptor, chunk, sizeof chunk)) > 0) {
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  return bytes;
}

TEST(BreakInBlockedDxfWrite, EndsWith255) {
  const LongConversion& conversion = TheLongConversion();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", conversion.slide));
  scratch.Place(Fifo("PLAN.DXF"));
  const int reader =
      open(scratch.PathOf("PLAN.DXF").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  ProgramRun run = PlanRunIn(scratch);
  run.action = ConsoleAction::kInterrupt;
  run.actionTrigger = "%";
  // Once the pipe is full the program sleeps in its write.
  run.actWhenWaiting = true;
  run.timeoutSeconds = 20;
  ProgramResult result = RunProgram(run);
  const std::string stored = ReadAvailable(reader);
  close(reader);
  ASSERT_FALSE(result.timedOut) << "the break did not end the blocked write";
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, kBreakExitCode);
  EXPECT_EQ(result.errors, "");
  const std::string start = std::string(kBanner) + ConversionLine("PLAN.SLD", "PLAN.DXF");
  ASSERT_GT(result.output.size(), start.size() + kBreakShown.size());
  EXPECT_EQ(result.output.substr(0, start.size()), start);
  EXPECT_EQ(result.output.substr(result.output.size() - kBreakShown.size()), kBreakShown);
  EXPECT_EQ((result.output.size() - start.size() - kBreakShown.size()) % kFieldSize, 0u);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored.size() % 128, 0u) << stored.size() << " bytes";
  EXPECT_TRUE(conversion.fullDxf.compare(0, stored.size(), stored) == 0)
      << "the pipe holds other bytes than the conversion's";
}

// ---- A console that nobody reads: the write waits for ever, and the break
// ends it all the same, without waiting to show "^C", as often as it comes.

TEST(BreakInBlockedConsoleWrite, EndsWith255WithoutWaiting) {
  const LongConversion& conversion = TheLongConversion();
  // Full from the start, or full after the first field: the conversion under way.
  const std::size_t firstField =
      kBanner.size() + ConversionLine("PLAN.SLD", "PLAN.DXF").size() + kFieldSize;
  for (const std::size_t room : {std::size_t{0}, firstField}) {
    SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
    ScratchDirectory scratch;
    scratch.Place(File("PLAN.SLD", conversion.slide));
    ProgramRun run = PlanRunIn(scratch);
    run.consoleRoom = static_cast<long long>(room);
    run.consoleUnreadToEnd = true;
    run.action = ConsoleAction::kCall;
    run.whenTriggered = InterruptTwice;
    run.timeoutSeconds = 20;
    const ProgramResult result = RunProgram(run);
    ASSERT_FALSE(result.timedOut) << "the break did not end the blocked console write";
    ASSERT_TRUE(result.actionTaken);
    EXPECT_EQ(result.exitCode, kBreakExitCode);
    EXPECT_EQ(result.errors, "");
    // Nothing more fits: the "^C" is left out.
    EXPECT_EQ(result.output, (std::string(kBanner) + ConversionLine("PLAN.SLD", "PLAN.DXF") +
                              conversion.fullProgress.substr(0, kFieldSize))
                                 .substr(0, room));
  }
}

// ---- A terminal as standard input: its echo of control characters is off
// while the program runs, so a break shows "^C" once, and every way out gives
// the terminal its modes back.

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos;
       at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

struct TerminalCase {
  const char* name;
  std::vector<std::string> arguments;
  ConsoleAction action;
  int exitCode;
  int endSignal;
  std::size_t caretCCount;
};

void PrintTo(const TerminalCase& terminal, std::ostream* out) { *out << terminal.name; }

class TerminalRun : public testing::TestWithParam<TerminalCase> {};

TEST_P(TerminalRun, RestoresTheTerminal) {
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", kOneVectorSlide));
  scratch.Place(File("NOTE.SLD", "not a slide at all"));
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = GetParam().arguments;
  run.onTerminal = true;
  run.action = GetParam().action;
  run.actionTrigger = std::string(kPrompt);
  run.actWhenWaiting = true;
  run.timeoutSeconds = 10;
  ProgramResult result = RunProgram(run);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.actionTaken, GetParam().action != ConsoleAction::kNone);
  EXPECT_EQ(result.exitCode, GetParam().exitCode);
  EXPECT_EQ(result.endSignal, GetParam().endSignal);
  EXPECT_EQ(CountOf(result.output, "^C"), GetParam().caretCCount) << result.output;
  EXPECT_TRUE(result.terminalModesKept);
}

INSTANTIATE_TEST_SUITE_P(
    Console, TerminalRun,
    testing::Values(
        TerminalCase{
            "BreakTypedAtPrompt", {}, ConsoleAction::kTypeInterrupt, kBreakExitCode, 0, 1},
        TerminalCase{"Converted", {"PLAN"}, ConsoleAction::kNone, 0, 0, 0},
        TerminalCase{"SlideReport", {"NOTE"}, ConsoleAction::kNone, 1, 0, 0},
        TerminalCase{"TerminatedAtPrompt", {}, ConsoleAction::kTerminate, -1, SIGTERM, 0}),
    [](const testing::TestParamInfo<TerminalCase>& testInfo) { return testInfo.param.name; });

}  // namespace
