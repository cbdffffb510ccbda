// SPDX-License-Identifier: MIT
// The same slides written high byte first and in the old form: the program
// must draw each exactly as it draws the slide itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/slide_builder.h"

namespace {

// Builds seven slides and has the program convert each one as built, high byte first and in the
// old form, once to binary DXF and once with /A. FormCases makes the slides, partly through Mixed,
// and Convert does one run and hands back its exit code and drawing. The conversion of the slide
// as built is the reference for the other two, so no expected drawing is stored here.
constexpr int kTimeoutSeconds = 20;

struct FormCase {
  std::string name;
  SlideBuilder slide;
};

void PrintTo(const FormCase& formCase, std::ostream* out) { *out << formCase.name; }

// Every record form from a fixed seed, on the given screen.
SlideBuilder Mixed(const SlideHeaderFields& header, std::uint32_t seed) {
  std::mt19937 random(seed);
  // Keeps the low 16 bits and reads them as signed, so 0xFFFF becomes -1 and negative coordinates
  // turn up too.
  auto coordinate = [&random] { return static_cast<std::int16_t>(random() & 0xFFFF); };
  auto offset = [&random] { return static_cast<std::int8_t>(random() & 0xFF); };
  SlideBuilder slide(header);
  for (int record = 0; record < 400; ++record) {
    switch (random() % 7) {
      case 0: {
        // The mask holds the first x to 0 through 32767, so its high byte stays below 0x80, where
        // the kinds of case 4 begin.
        const auto fromX = static_cast<std::int16_t>(random() & 0x7FFF);
        // Each draw but the last has its own statement, because C++ leaves the order of evaluating
        // arguments open and the seed must give the same slide with every compiler.
        const std::int16_t fromY = coordinate();
        const std::int16_t toX = coordinate();
        slide.Vector(fromX, fromY, toX, coordinate());
        break;
      }
      case 1: {
        const std::int8_t fromDx = offset();
        const std::int8_t fromDy = offset();
        const std::int8_t toDx = offset();
        slide.OffsetVector(fromDx, fromDy, toDx, offset());
        break;
      }
      case 2: {
        const std::int8_t dx = offset();
        slide.CommonEndpoint(dx, offset());
        break;
      }
      case 3: slide.Color(static_cast<std::uint8_t>(random())); break;
      case 4: {
        // Gives 0x80 to 0xFA, since the remainder is at most 0x7A; 0xFB to 0xFF are never passed
        // as ignored kinds.
        const auto kind = static_cast<std::uint8_t>(0x80 + random() % 0x7B);
        slide.Ignored(kind, static_cast<std::uint8_t>(random()));
        break;
      }
      case 5: {
        slide.FillOpen();
        // Zero to 15 vertices, so a fill may also be opened and closed with none.
        for (std::uint32_t vertex = random() % 16; vertex > 0; --vertex) {
          const std::int16_t x = coordinate();
          slide.Fill(x, static_cast<std::int16_t>(random() & 0x7FFF));
        }
        slide.FillClose();
        break;
      }
      default: slide.Vector(32767, -32768, 0, 0).CommonEndpoint(1, -1); break;
    }
  }
  return slide.End();
}

std::vector<FormCase> FormCases() {
  SlideBuilder tooComplex(Screen(639, 479, 13333333));
  // Enough lines before the report for whole blocks in the file.
  for (std::int16_t at = 0; at < 10; ++at) tooComplex.Vector(at, 2, 3, at);
  tooComplex.FillOpen();
  // Sixteen vertices, one more than Mixed ever puts in a fill, and neither FillClose nor End
  // follows.
  for (int vertex = 0; vertex < 16; ++vertex) tooComplex.Fill(5, 6);
  SlideBuilder cut(Screen(479, 639, 7500000));
  for (std::int16_t at = 0; at < 10; ++at)
    cut.Vector(at, 20, 30, 40).Color(3).CommonEndpoint(5, 5);
  cut.Vector(1, 1, 1, 1);
  cut.CutTo(cut.Bytes().size() - 3);
  return {
      {"FourByThree", Mixed(Screen(639, 479, 13333333), 1)},
      {"Portrait", Mixed(Screen(479, 639, 7500000), 2)},
      {"NegativeScreen", Mixed(Screen(-1024, 512, 20000000), 3)},
      {"LargestScreen", Mixed(Screen(32767, 32767, 2147483647), 4)},
      {"EveryColourOnly",
       [] {
         SlideBuilder slide(Screen(1, 1, 10000000));
         // An int counter, as a std::uint8_t would wrap from 255 to 0 and never end the loop.
         for (int color = 0; color < 256; ++color) {
           slide.Color(static_cast<std::uint8_t>(color)).CommonEndpoint(1, 1);
         }
         return slide.End();
       }()},
      {"FillTooComplex", tooComplex},
      {"CutInARecord", cut},
  };
}

struct Conversion {
  int exitCode;
  std::string dxf;
};

Conversion Convert(const std::string& slide, bool ascii) {
  // A new directory for each call, so a PLAN.DXF found afterwards comes from this run.
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", slide));
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"PLAN"};
  if (ascii) run.arguments.push_back("/A");
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  EXPECT_FALSE(result.timedOut);
  FileTree files = scratch.Snapshot();
  // A missing drawing and an empty one both come back as an empty string.
  return {result.exitCode, files.count("PLAN.DXF") != 0 ? files["PLAN.DXF"].content : ""};
}

class SlideFormRun : public testing::TestWithParam<FormCase> {};

TEST_P(SlideFormRun, DrawsAsTheSlideItself) {
  const SlideBuilder& slide = GetParam().slide;
  for (bool ascii : {false, true}) {
    SCOPED_TRACE(ascii ? "ASCII" : "binary");
    const Conversion original = Convert(slide.Bytes(), ascii);
    // Without this, runs that wrote nothing would compare equal and pass; the unfinished slides
    // must leave a drawing too.
    ASSERT_GT(original.dxf.size(), 0u);
    const Conversion highByteFirst = Convert(slide.HighByteFirstBytes(), ascii);
    EXPECT_EQ(highByteFirst.exitCode, original.exitCode);
    // Comparing inside EXPECT_TRUE makes a mismatch print the label instead of two whole drawings.
    EXPECT_TRUE(highByteFirst.dxf == original.dxf) << "high byte first";
    const Conversion oldForm = Convert(slide.OldFormBytes(), ascii);
    EXPECT_EQ(oldForm.exitCode, original.exitCode);
    EXPECT_TRUE(oldForm.dxf == original.dxf) << "old form";
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, SlideFormRun, testing::ValuesIn(FormCases()),
                         [](const testing::TestParamInfo<FormCase>& testInfo) {
                           return testInfo.param.name;
                         });

}  // namespace
