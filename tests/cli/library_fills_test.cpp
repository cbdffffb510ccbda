// SPDX-License-Identifier: MIT
// End-to-end runs of slb2dxf /F: fill polygons as SOLIDs among the lines, in
// both forms, the summary of fills, and what /F leaves alone.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kTimeoutSeconds = 20;
constexpr double kPixel = 1.0 / 1024;

constexpr auto kBinary = ExpectedDxf::Form::kBinary;
constexpr auto kAscii = ExpectedDxf::Form::kAscii;

struct Vertex {
  std::int16_t x;
  std::int16_t y;
};

// A slide on the exact screen with the byte count after each of its records.
class RecordedSlide {
 public:
  RecordedSlide& Color(std::uint8_t color) { return Record(slide_.Color(color)); }
  RecordedSlide& Vector(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
    return Record(slide_.Vector(x0, y0, x1, y1));
  }
  // The opening record, one record a vertex, the closing record.
  RecordedSlide& Fill(const std::vector<Vertex>& vertices) {
    Record(slide_.FillOpen());
    for (const Vertex& vertex : vertices) Record(slide_.Fill(vertex.x, vertex.y));
    return Record(slide_.FillClose());
  }
  RecordedSlide& FillOpen() { return Record(slide_.FillOpen()); }
  RecordedSlide& FillVertex(std::int16_t x, std::int16_t y) {
    return Record(slide_.Fill(x, y));
  }
  RecordedSlide& FillClose() { return Record(slide_.FillClose()); }
  RecordedSlide& End() { return Record(slide_.End()); }
  RecordedSlide& CutTo(std::size_t byteCount) {
    slide_.CutTo(byteCount);
    while (!recordEnds_.empty() && recordEnds_.back() > byteCount) recordEnds_.pop_back();
    return *this;
  }

  const std::string& Bytes() const { return slide_.Bytes(); }
  const std::vector<std::size_t>& RecordEnds() const { return recordEnds_; }

 private:
  RecordedSlide& Record(SlideBuilder&) {
    recordEnds_.push_back(slide_.Bytes().size());
    return *this;
  }

  SlideBuilder slide_{ExactScreen()};
  std::vector<std::size_t> recordEnds_;
};

// Lines and fills of every kind that /F meets: a triangle, a quadrilateral
// running either way round, a colour record inside a fill, a fill in colour
// 0, and one of two vertices that spans nothing. Five fills, three SOLIDs.
RecordedSlide Plan() {
  RecordedSlide slide;
  slide.Color(1).Fill({{0, 0}, {512, 0}, {0, 256}}).Vector(0, 0, 1024, 512);
  slide.Color(3).FillOpen().FillVertex(512, 0).FillVertex(1024, 0).Color(4);
  slide.FillVertex(1024, 512).FillVertex(512, 512).FillClose().Vector(512, 512, 0, 0);
  slide.Color(0).Fill({{10, 10}, {20, 10}, {10, 20}});
  slide.Color(2).Fill({{100, 100}, {200, 200}});
  slide.Color(5).Fill({{0, 512}, {256, 512}, {256, 256}, {0, 256}}).End();
  return slide;
}

// Its drawing: each fill where it stands, in the colour at its opening.
std::string PlanDxf(ExpectedDxf::Form form, bool fills) {
  ExpectedDxf dxf(form);
  if (fills) dxf.Solid(1, 0, 0, 0.5, 0, 0, 0.25, 0, 0.25);
  dxf.Line(1, 0, 0, 1, 0.5);
  if (fills) dxf.Solid(3, 0.5, 0, 1, 0, 0.5, 0.5, 1, 0.5);
  dxf.Line(4, 0.5, 0.5, 0, 0);
  if (fills) dxf.Solid(5, 0, 0.5, 0.25, 0.5, 0, 0.25, 0.25, 0.25);
  return dxf.End().Bytes();
}

// One fill alone, the screen's top right pixel as a corner.
RecordedSlide Mark() {
  RecordedSlide slide;
  slide.Fill({{1024, 512}, {1023, 512}, {1024, 511}}).End();
  return slide;
}

std::string MarkDxf(ExpectedDxf::Form form, bool fills) {
  ExpectedDxf dxf(form);
  if (fills) dxf.Solid(7, 1, 0.5, 1 - kPixel, 0.5, 1, 0.5 - kPixel, 1, 0.5 - kPixel);
  return dxf.End().Bytes();
}

// Fills that would count, then a cut within a record.
RecordedSlide Damaged() {
  RecordedSlide slide;
  slide.Fill({{0, 0}, {10, 0}, {0, 10}}).Fill({{0, 0}, {10, 0}, {0, 10}}).Vector(1, 2, 3, 4);
  slide.End().CutTo(slide.Bytes().size() - 5);
  return slide;
}

std::string Converted(const std::string& name, const RecordedSlide& slide) {
  return ConversionLine("PLAN.SLB(" + name + ")", "PLAN/" + name + ".DXF") +
         ChangedProgressFields(slide.Bytes().size(), slide.RecordEnds()) + std::string(kDone);
}

std::string Summary(int writtenCount, int notWrittenCount) {
  return "Zapsano slidu: " + std::to_string(writtenCount) +
         ", nezapsano: " + std::to_string(notWrittenCount) + "\r\n";
}

std::string FillSummary(int fillCount, int solidCount, int backgroundCount) {
  return "Vyplni: " + std::to_string(fillCount) + ", SOLIDu: " + std::to_string(solidCount) +
         ", vynechano v barve 0: " + std::to_string(backgroundCount) + "\r\n";
}

struct FillRunCase {
  std::string name;
  std::vector<std::string> arguments;
  std::string library;
  std::string console;  // after the banner
  int exitCode;
  std::map<std::string, std::string> files;  // in the output folder PLAN
};

void PrintTo(const FillRunCase& runCase, std::ostream* out) { *out << runCase.name; }

std::vector<FillRunCase> FillRunCases() {
  const RecordedSlide plan = Plan();
  const RecordedSlide mark = Mark();
  const RecordedSlide damaged = Damaged();
  const std::string planAndMark =
      LibraryBuilder().Slide("PLAN", plan.Bytes()).Slide("MARK", mark.Bytes()).Bytes();
  const std::string withDamaged = LibraryBuilder()
                                      .Slide("PLAN", plan.Bytes())
                                      .Slide("BAD", damaged.Bytes())
                                      .Slide("MARK", mark.Bytes())
                                      .Bytes();
  const std::string bothConverted = Converted("PLAN", plan) + Converted("MARK", mark);
  return {
      {"BinaryWithFills",
       {"PLAN", "/F"},
       planAndMark,
       bothConverted + Summary(2, 0) + FillSummary(6, 4, 1),
       0,
       {{"PLAN.DXF", PlanDxf(kBinary, true)}, {"MARK.DXF", MarkDxf(kBinary, true)}}},
      {"AsciiWithFills",
       {"PLAN", "/a", "/f"},
       planAndMark,
       bothConverted + Summary(2, 0) + FillSummary(6, 4, 1),
       0,
       {{"PLAN.DXF", PlanDxf(kAscii, true)}, {"MARK.DXF", MarkDxf(kAscii, true)}}},
      // Without the switch, fills draw nothing and the summary says nothing of them.
      {"WithoutTheSwitch",
       {"PLAN", "/A"},
       planAndMark,
       bothConverted + Summary(2, 0),
       0,
       {{"PLAN.DXF", PlanDxf(kAscii, false)}, {"MARK.DXF", MarkDxf(kAscii, false)}}},
      // Only the slides asked for count.
      {"SelectedSlide",
       {"PLAN", "mark", "/F"},
       planAndMark,
       Converted("MARK", mark) + Summary(1, 0) + FillSummary(1, 1, 0),
       0,
       {{"MARK.DXF", MarkDxf(kBinary, true)}}},
      // A slide that is not written counts none of its fills.
      {"DamagedSlide",
       {"PLAN", "/F"},
       withDamaged,
       Converted("PLAN", plan) + ConversionLine("PLAN.SLB(BAD)", "PLAN/BAD.DXF") +
           ChangedProgressFields(damaged.Bytes().size(), damaged.RecordEnds()) +
           SlideErrorReport("Read error") + Converted("MARK", mark) + Summary(2, 1) +
           FillSummary(6, 4, 1),
       1,
       {{"PLAN.DXF", PlanDxf(kBinary, true)}, {"MARK.DXF", MarkDxf(kBinary, true)}}},
      // Extraction copies slides, fills and all, and has no fills to count.
      {"Extraction",
       {"PLAN", "/F", "/S", "MARK"},
       planAndMark,
       "Vybiram Slide PLAN.SLB(MARK) do souboru PLAN/MARK.SLD ..." + std::string(kDone) +
           Summary(1, 0),
       0,
       {{"MARK.SLD", mark.Bytes()}}},
  };
}

class FillRun : public testing::TestWithParam<FillRunCase> {};

TEST_P(FillRun, ShowsConsoleEndsWithCodeAndWritesFiles) {
  const FillRunCase& runCase = GetParam();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLB", runCase.library));
  FileTree expected = scratch.Snapshot();
  expected["PLAN"] = FileEntry{FileEntry::Kind::kDirectory, ""};
  for (const auto& [name, bytes] : runCase.files) expected["PLAN/" + name] = RegularFile(bytes);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = runCase.arguments;
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);

  ASSERT_FALSE(result.timedOut) << "the run did not end";
  EXPECT_EQ(result.output, std::string(kBanner) + runCase.console);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(result.exitCode, runCase.exitCode);
  EXPECT_EQ(scratch.Snapshot(), expected);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillRun, testing::ValuesIn(FillRunCases()),
                         [](const testing::TestParamInfo<FillRunCase>& param) {
                           return param.param.name;
                         });

// ---- sld2dxf /F: the same drawing of a slide file, through the same output.

ProgramResult RunConverter(const ScratchDirectory& scratch,
                           std::vector<std::string> arguments) {
  ProgramRun run;
  run.program = SLD2DXF_CONVERTER;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

TEST(ConverterFills, AreTheSolidsOfTheLibraryProgram) {
  const RecordedSlide plan = Plan();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", plan.Bytes()));
  const ProgramResult result = RunConverter(scratch, {"PLAN", "/F"});
  EXPECT_EQ(result.output, std::string(kBanner) + ConversionLine("PLAN.SLD", "PLAN.DXF") +
                               ProgressFields(plan.Bytes().size(), plan.RecordEnds()) +
                               std::string(kDone) + FillSummary(5, 3, 1));
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(scratch.Snapshot()["PLAN.DXF"], RegularFile(PlanDxf(kBinary, true)));
}

// A slide made of fills alone is no empty drawing with /F; several slides
// count their fills together, quietly.
TEST(ConverterFills, OfSeveralSlidesAreCountedTogether) {
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", Plan().Bytes()));
  scratch.Place(File("MARK.SLD", Mark().Bytes()));
  const ProgramResult result =
      RunConverter(scratch, {"PLAN.SLD", "MARK.SLD", "/F", "/A", "/Q"});
  EXPECT_EQ(result.output, "Prevadim Slide PLAN.SLD do DXF-souboru PLAN.DXF ..." +
                               std::string(kDone) +
                               "Prevadim Slide MARK.SLD do DXF-souboru MARK.DXF ..." +
                               std::string(kDone) + Summary(2, 0) + FillSummary(6, 4, 1));
  EXPECT_EQ(result.exitCode, 0);
  FileTree files = scratch.Snapshot();
  EXPECT_EQ(files["PLAN.DXF"], RegularFile(PlanDxf(kAscii, true)));
  EXPECT_EQ(files["MARK.DXF"], RegularFile(MarkDxf(kAscii, true)));
}

}  // namespace
