// End-to-end runs whose console fails or whose user breaks in.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

constexpr int kTimeoutSeconds = 60;
constexpr int kBreakExitCode = 255;
constexpr std::size_t kFieldSize = 8;

std::string RuntimeErrorReport(int errorNumber) {
  return "Runtime error " + std::to_string(errorNumber) + "\r\n";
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
  scratch.Place(File("PLAN.SLD", SlideBuilder(ExactScreen()).Vector(0, 0, 1, 1).End().Bytes()));
  FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"PLAN"};
  run.console = GetParam().console;
  run.timeoutSeconds = kTimeoutSeconds;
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
  EXPECT_EQ(result.output, std::string(kBanner) + std::string(kPrompt) + std::string(kBreakShown));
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
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"PLAN"};
  run.action = GetParam().action;
  run.actionTrigger = "%";
  run.timeoutSeconds = kTimeoutSeconds;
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
