// SPDX-License-Identifier: MIT
// DXF files that cannot be made or written: a file-size limit at every byte,
// a full device, and names the system refuses, run through the real program.
#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/refused_run.h"
#include "tests/cli/run_program.h"
#include "tests/faults/dxf_pieces.h"
#include "tests/faults/fault_codes.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

using Form = ExpectedDxf::Form;

constexpr int kTimeoutSeconds = 20;
constexpr const char* kWriteFailed = "Chyba pri zapisu do DXF souboru!";
constexpr const char* kCloseFailed = "Chyba pri uzavirani DXF-souboru!";
constexpr double kPixel = 1.0 / 1024;

std::string FormName(Form form) { return form == Form::kBinary ? "Binary" : "Ascii"; }

std::vector<std::string> ArgumentsFor(Form form) {
  if (form == Form::kAscii) return {"PLAN", "/A"};
  return {"PLAN"};
}

std::string DxfReport(std::size_t count, const std::string& message, int ioCode) {
  return "\r\n\aDXFerror/" + std::to_string(count) + ": " + message + " @" +
         std::to_string(ioCode) + "\r\n\r\n";
}

// A slide on the exact screen together with what its conversion shows and
// writes: the bytes read after each record, the record that draws each LINE,
// and the finished DXF file in both forms.
class RecordedSlide {
 public:
  RecordedSlide() : slide_(ExactScreen()), binary_(Form::kBinary), ascii_(Form::kAscii) {}

  RecordedSlide& Vector(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    slide_.Vector(x0, y0, x1, y1);
    return Recorded();
  }
  RecordedSlide& CommonEndpoint(std::int8_t dx, std::int8_t dy) {
    slide_.CommonEndpoint(dx, dy);
    return Recorded();
  }
  RecordedSlide& OffsetVector(std::int8_t dx0, std::int8_t dy0, std::int8_t dx1,
                              std::int8_t dy1) {
    slide_.OffsetVector(dx0, dy0, dx1, dy1);
    return Recorded();
  }
  RecordedSlide& Color(std::uint8_t color) {
    slide_.Color(color);
    return Recorded();
  }
  RecordedSlide& End() {
    slide_.End();
    Recorded();
    binary_.End();
    ascii_.End();
    return *this;
  }

  const std::string& Bytes() const { return slide_.Bytes(); }
  const std::string& Dxf(Form form) const {
    return form == Form::kBinary ? binary_.Bytes() : ascii_.Bytes();
  }

  // The percentage fields of the records handled before the given one.
  std::string FieldsBefore(std::size_t recordIndex) const {
    return ProgressFields(Bytes().size(),
                          std::vector<std::size_t>(
                              recordEnds_.begin(),
                              recordEnds_.begin() + static_cast<std::ptrdiff_t>(recordIndex)));
  }
  std::size_t RecordCount() const { return recordEnds_.size(); }
  std::size_t RecordOfLine(int line) const {
    return lineRecords_.at(static_cast<std::size_t>(line));
  }

 private:
  // Adds the lines that the record just built drew.
  RecordedSlide& Recorded() {
    const std::vector<PixelVector>& vectors = slide_.Vectors();
    for (; drawnCount_ < vectors.size(); ++drawnCount_) {
      const PixelVector& v = vectors[drawnCount_];
      binary_.Line(v.color, v.x0 * kPixel, v.y0 * kPixel, v.x1 * kPixel, v.y1 * kPixel);
      ascii_.Line(v.color, v.x0 * kPixel, v.y0 * kPixel, v.x1 * kPixel, v.y1 * kPixel);
      lineRecords_.push_back(recordEnds_.size());
    }
    recordEnds_.push_back(slide_.Bytes().size());
    return *this;
  }

  SlideBuilder slide_;
  ExpectedDxf binary_;
  ExpectedDxf ascii_;
  std::vector<std::size_t> recordEnds_;
  std::vector<std::size_t> lineRecords_;
  std::size_t drawnCount_ = 0;
};

// Five LINEs, one without a colour group, between colour records: a DXF
// file of a few hundred bytes, ending in a partial block, in both forms.
const RecordedSlide& SmallSlide() {
  static const RecordedSlide slide = [] {
    RecordedSlide recorded;
    recorded.Vector(0, 0, 1024, 512)
        .Color(0)
        .Vector(512, 256, 0, 512)
        .Color(255)
        .CommonEndpoint(5, -5)
        .OffsetVector(-3, 4, 100, -100)
        .Color(7)
        .Vector(1024, 512, 1024, 512)
        .End();
    return recorded;
  }();
  return slide;
}

const RecordedSlide& EmptySlide() {
  static const RecordedSlide slide = [] {
    RecordedSlide recorded;
    recorded.End();
    return recorded;
  }();
  return slide;
}

struct Outcome {
  int exitCode;
  std::string console;  // after the banner
  std::string dxf;      // what the DXF file holds afterwards
};

// What a run shows and leaves when the system stores no byte of the DXF file
// at or past storedLimit, from the finished file and its 128-byte blocks: the
// first block that cannot be stored whole fails, at the piece that completes
// it, or at the close when it is the last, partial block. nothingStoredCode
// is the result of a write that stores nothing at all.
Outcome ExpectedOutcome(const RecordedSlide& slide, Form form, std::size_t storedLimit,
                        int nothingStoredCode) {
  const std::string& full = slide.Dxf(form);
  const std::string conversionLine = ConversionLine("PLAN.SLD", "PLAN.DXF");
  if (storedLimit >= full.size()) {
    return {0, conversionLine + slide.FieldsBefore(slide.RecordCount()) + std::string(kDone),
            full};
  }
  const std::size_t blockStart = storedLimit / kDxfBlockSize * kDxfBlockSize;
  const int ioCode = storedLimit == blockStart ? nothingStoredCode : kShortWrite;
  const std::vector<DxfPiece> pieces = SplitDxfPieces(full, form);
  const std::string stored = full.substr(0, storedLimit);
  if (blockStart + kDxfBlockSize > full.size()) {
    const std::size_t count = form == Form::kAscii ? pieces.size() : full.size();
    return {kCloseFailedExitCode,
            conversionLine + slide.FieldsBefore(slide.RecordCount()) +
                DxfReport(count, kCloseFailed, ioCode),
            stored};
  }
  std::size_t failing = 0;
  while (pieces[failing].end < blockStart + kDxfBlockSize) ++failing;
  const std::size_t count = form == Form::kAscii ? failing + 1 : pieces[failing].end;
  const std::string report = DxfReport(count, kWriteFailed, ioCode);
  const int entity = pieces[failing].entity;
  if (entity == kFileStart) return {kWriteFailedExitCode, report, stored};
  const std::size_t recordsShown =
      entity == kFileEnd ? slide.RecordCount() : slide.RecordOfLine(entity);
  return {kWriteFailedExitCode, conversionLine + slide.FieldsBefore(recordsShown) + report,
          stored};
}

// ---- A file-size limit at every byte of the file: the system stores what
// fits, a write that starts at the limit fails with EFBIG.

class FileSizeLimit : public testing::TestWithParam<Form> {};

TEST_P(FileSizeLimit, FailsAtTheBlockThatCrossesItKeepingWhatWasStored) {
  const Form form = GetParam();
  const RecordedSlide& slide = SmallSlide();
  const std::size_t fullSize = slide.Dxf(form).size();
  ASSERT_GT(fullSize, 2 * kDxfBlockSize) << "the slide must give a file of several blocks";
  ASSERT_NE(fullSize % kDxfBlockSize, 0u) << "the file must end in a partial block";

  for (std::size_t limit = 0; limit <= fullSize; ++limit) {
    SCOPED_TRACE("file size limit " + std::to_string(limit) + " of " +
                 std::to_string(fullSize));
    const Outcome expected = ExpectedOutcome(slide, form, limit, EFBIG);
    ScratchDirectory scratch;
    scratch.Place(File("PLAN.SLD", slide.Bytes()));
    ProgramRun run;
    run.workingDirectory = scratch.WorkingDirectory();
    run.arguments = ArgumentsFor(form);
    run.fileSizeLimit = static_cast<long long>(limit);
    run.timeoutSeconds = kTimeoutSeconds;
    const ProgramResult result = RunProgram(run);

    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.endSignal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(result.exitCode, expected.exitCode);
    EXPECT_EQ(result.output, std::string(kBanner) + expected.console);
    EXPECT_EQ(result.errors, "");
    FileTree files = scratch.Snapshot();
    EXPECT_EQ(files["PLAN.SLD"], RegularFile(slide.Bytes()));
    EXPECT_EQ(files["PLAN.DXF"], RegularFile(expected.dxf));
    EXPECT_EQ(files.size(), 2u);
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(BothForms, FileSizeLimit, testing::Values(Form::kBinary, Form::kAscii),
                         [](const testing::TestParamInfo<Form>& testInfo) {
                           return FormName(testInfo.param);
                         });

// ---- /dev/full as the DXF file: every write of a block fails with ENOSPC,
// which the writer reports as a short write.

struct FullDeviceCase {
  std::string name;
  const RecordedSlide& (*slide)();
  Form form;
};

void PrintTo(const FullDeviceCase& fullDeviceCase, std::ostream* out) {
  *out << fullDeviceCase.name;
}

class DxfOnFullDevice : public testing::TestWithParam<FullDeviceCase> {};

TEST_P(DxfOnFullDevice, FailsAtTheFirstBlockLeavingTheLink) {
  const RecordedSlide& slide = GetParam().slide();
  const Outcome expected = ExpectedOutcome(slide, GetParam().form, 0, kShortWrite);
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", slide.Bytes()));
  scratch.Place(SymbolicLink("PLAN.DXF", "/dev/full"));
  const FileTree before = scratch.Snapshot();
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = ArgumentsFor(GetParam().form);
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);

  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, expected.exitCode);
  EXPECT_EQ(result.output, std::string(kBanner) + expected.console);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(scratch.Snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Slides, DxfOnFullDevice,
    testing::Values(FullDeviceCase{"SeveralBlocksBinary", SmallSlide, Form::kBinary},
                    FullDeviceCase{"SeveralBlocksAscii", SmallSlide, Form::kAscii},
                    // Shorter than a block: nothing goes out before the close.
                    FullDeviceCase{"EmptySlideBinary", EmptySlide, Form::kBinary},
                    FullDeviceCase{"EmptySlideAscii", EmptySlide, Form::kAscii}),
    [](const testing::TestParamInfo<FullDeviceCase>& testInfo) { return testInfo.param.name; });

// ---- DXF names that cannot be created: reported with the system's error
// number, after the slide was opened and before anything of it is read.

constexpr mode_t kOpenDirectory = 0755;

struct CreateCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string dxfName;
  int errorNumber;
  // As the unprivileged user when the tests run as root, where mode bits
  // would not stop a write.
  bool unprivileged = false;
  mode_t workingDirectoryMode = kOpenDirectory;
  // Modes set on placed paths before the run.
  std::map<std::string, mode_t> modes;
};

void PrintTo(const CreateCase& createCase, std::ostream* out) { *out << createCase.name; }

const std::string kSlide = SlideBuilder(ExactScreen()).Vector(0, 0, 1024, 512).End().Bytes();
const std::string kOldDxf(300, 'x');
const std::string kOverlongName(300, 'N');

std::vector<CreateCase> CreateCases() {
  const Placed slide = File("PLAN.SLD", kSlide);
  return {
      {"DirectoryMissing",
       {slide},
       {"PLAN", "nowhere/OUT"},
       "nowhere/OUT.DXF",
       ENOENT,
       false,
       kOpenDirectory,
       {}},
      {"NameIsADirectory",
       {slide, Directory("OUT.DXF")},
       {"PLAN", "OUT"},
       "OUT.DXF",
       EISDIR,
       false,
       kOpenDirectory,
       {}},
      // A pipe with no reader would hold the run forever.
      {"NameIsAPipeWithoutReader",
       {slide, Fifo("OUT.DXF")},
       {"PLAN", "OUT"},
       "OUT.DXF",
       ENXIO,
       false,
       kOpenDirectory,
       {}},
      {"DirectoryPartIsAFile",
       {slide, File("DIR", "")},
       {"PLAN", "DIR/OUT"},
       "DIR/OUT.DXF",
       ENOTDIR,
       false,
       kOpenDirectory,
       {}},
      {"NameTooLong",
       {slide},
       {"PLAN", kOverlongName},
       kOverlongName + ".DXF",
       ENAMETOOLONG,
       false,
       kOpenDirectory,
       {}},
      {"DirectoryNotWritable", {slide}, {"PLAN"}, "PLAN.DXF", EACCES, true, 0555, {}},
      // The directory is open to all: only the file's own mode refuses, and
      // its content must survive since it is never truncated.
      {"ExistingFileReadOnly",
       {slide, File("PLAN.DXF", kOldDxf)},
       {"PLAN", "/A"},
       "PLAN.DXF",
       EACCES,
       true,
       0777,
       {{"PLAN.DXF", 0444}}},
  };
}

class DxfNotCreated : public testing::TestWithParam<CreateCase> {};

TEST_P(DxfNotCreated, ReportsTheNameAndErrorAndTouchesNothing) {
  const CreateCase& createCase = GetParam();
  if (createCase.unprivileged) {
    if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
      GTEST_SKIP() << problem;
    }
  }
  ScratchDirectory scratch;
  for (const Placed& placed : createCase.placed) scratch.Place(placed);
  for (const auto& [path, mode] : createCase.modes) scratch.SetMode(path, mode);
  scratch.SetMode(".", createCase.workingDirectoryMode);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = createCase.arguments;
  run.unprivileged = createCase.unprivileged;
  run.timeoutSeconds = kTimeoutSeconds;
  ExpectRunTouchingNothing(scratch, run, kNotCreatedExitCode,
                           std::string(kBanner) +
                               DxfReport(0, "Soubor " + createCase.dxfName + " nelze otevrit!",
                                         createCase.errorNumber));
}

INSTANTIATE_TEST_SUITE_P(Names, DxfNotCreated, testing::ValuesIn(CreateCases()),
                         [](const testing::TestParamInfo<CreateCase>& testInfo) {
                           return testInfo.param.name;
                         });

// ---- A run of several slides whose DXF file cannot be made, written or
// closed: the report, then the summary, with the slide and those after it
// not written, and the failure's exit code. The drawing before stays, the
// file at the failing slide's name is kept as it was, nothing else is left.

// Lines enough for a DXF file of several 64 KiB blocks, or of one partial one.
const RecordedSlide& SlideOfLines(int lineCount) {
  static std::map<int, RecordedSlide> slides;
  RecordedSlide& slide = slides[lineCount];
  if (slide.RecordCount() == 0) {
    for (int index = 0; index < lineCount; ++index) {
      const auto x = static_cast<std::int16_t>(index % 1000);
      slide.Vector(x, 0, static_cast<std::int16_t>(1000 - x), 500);
    }
    slide.End();
  }
  return slide;
}

constexpr std::size_t kBlockOfSeveral = std::size_t{64} * 1024;
// Holds the first drawing (102 bytes) whole, and a part of any larger block.
constexpr long long kSizeLimitOfSeveral = 4096;

struct SeveralFailureCase {
  std::string name;
  int deskLineCount;
  std::vector<std::string> switches;
  int exitCode;
};

void PrintTo(const SeveralFailureCase& failureCase, std::ostream* out) {
  *out << failureCase.name;
}

// What DESK.SLD shows when its file stops taking bytes at the limit: the
// block that crosses it fails at the piece that completes it, or at the close.
std::string DeskLines(const RecordedSlide& desk) {
  const std::string& full = desk.Dxf(Form::kBinary);
  const std::string line = ConversionLine("DESK.SLD", "DESK.DXF");
  if (full.size() <= kBlockOfSeveral) {
    return line + desk.FieldsBefore(desk.RecordCount()) +
           DxfReport(full.size(), kCloseFailed, kShortWrite);
  }
  const std::vector<DxfPiece> pieces = SplitDxfPieces(full, Form::kBinary);
  std::size_t failing = 0;
  while (pieces[failing].end < kBlockOfSeveral) ++failing;
  return line + desk.FieldsBefore(desk.RecordOfLine(pieces[failing].entity)) +
         DxfReport(pieces[failing].end, kWriteFailed, kShortWrite);
}

class SeveralSlidesFailure : public testing::TestWithParam<SeveralFailureCase> {};

TEST_P(SeveralSlidesFailure, ReportsThenSummarisesKeepingTheFileAtTheName) {
  const SeveralFailureCase& failureCase = GetParam();
  const RecordedSlide& chair = SmallSlide();
  const RecordedSlide& desk = SlideOfLines(failureCase.deskLineCount);
  ASSERT_LT(chair.Dxf(Form::kBinary).size(), static_cast<std::size_t>(kSizeLimitOfSeveral));
  ASSERT_GT(desk.Dxf(Form::kBinary).size(), static_cast<std::size_t>(kSizeLimitOfSeveral));
  ScratchDirectory scratch;
  scratch.Place(File("CHAIR.SLD", chair.Bytes()));
  scratch.Place(File("DESK.SLD", desk.Bytes()));
  scratch.Place(File("PIANO.SLD", chair.Bytes()));
  scratch.Place(File("DESK.DXF", kOldDxf));
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"CHAIR", "DESK.SLD", "PIANO"};
  run.arguments.insert(run.arguments.end(), failureCase.switches.begin(),
                       failureCase.switches.end());
  run.fileSizeLimit = kSizeLimitOfSeveral;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);

  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.endSignal, 0);
  EXPECT_EQ(result.exitCode, failureCase.exitCode);
  const bool fills = !failureCase.switches.empty();
  EXPECT_EQ(result.output,
            std::string(kBanner) + ConversionLine("CHAIR.SLD", "CHAIR.DXF") +
                chair.FieldsBefore(chair.RecordCount()) + std::string(kDone) + DeskLines(desk) +
                "Zapsano slidu: 1, nezapsano: 2\r\n" +
                (fills ? "Vyplni: 0, SOLIDu: 0, vynechano v barve 0: 0\r\n" : ""));
  EXPECT_EQ(result.errors, "");
  FileTree expected;
  expected["CHAIR.SLD"] = RegularFile(chair.Bytes());
  expected["DESK.SLD"] = RegularFile(desk.Bytes());
  expected["PIANO.SLD"] = RegularFile(chair.Bytes());
  expected["CHAIR.DXF"] = RegularFile(chair.Dxf(Form::kBinary));
  expected["DESK.DXF"] = RegularFile(kOldDxf);
  EXPECT_EQ(scratch.Snapshot(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SeveralSlidesFailure,
    testing::Values(SeveralFailureCase{"WriteOfABlock", 3000, {}, kWriteFailedExitCode},
                    // A file of less than a block goes out at its close; the
                    // fill line follows the summary as at any end.
                    SeveralFailureCase{"CloseWithFills", 200, {"/F"}, kCloseFailedExitCode}),
    [](const testing::TestParamInfo<SeveralFailureCase>& testInfo) {
      return testInfo.param.name;
    });

// The DXF file of the first slide cannot be made: the summary counts every slide.
TEST(SeveralSlidesNotCreated, ReportsThenSummarisesTouchingNothing) {
  if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
    GTEST_SKIP() << problem;
  }
  ScratchDirectory scratch;
  scratch.Place(File("CHAIR.SLD", kSlide));
  scratch.Place(File("DESK.SLD", kSlide));
  scratch.Place(File("DESK.DXF", kOldDxf));
  scratch.SetMode(".", 0555);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"CHAIR", "DESK.SLD"};
  run.unprivileged = true;
  run.timeoutSeconds = kTimeoutSeconds;
  ExpectRunTouchingNothing(scratch, run, kNotCreatedExitCode,
                           std::string(kBanner) +
                               DxfReport(0, "Soubor CHAIR.DXF nelze otevrit!", EACCES) +
                               "Zapsano slidu: 0, nezapsano: 2\r\n");
}

}  // namespace
