// SPDX-License-Identifier: MIT
// Every slide of the test libraries: slb2dxf's DXF file equals what sld2dxf
// writes for the slide's bytes in a file of their own, in both forms; and a
// slide in each form the format defines draws as the common form does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kTimeoutSeconds = 60;

struct StoredSlide {
  std::string name;
  std::string bytes;  // the slide's whole extent
};

// The slides of a well-formed library, read here from the layout itself so
// that the test does not lean on the program's own directory reader.
std::vector<StoredSlide> SlidesOf(const std::string& library) {
  constexpr std::size_t kHeaderSize = 32;
  constexpr std::size_t kEntrySize = 36;
  struct Entry {
    std::string name;
    std::size_t address;
  };
  std::vector<Entry> entries;
  for (std::size_t offset = kHeaderSize; library.at(offset) != '\0'; offset += kEntrySize) {
    std::size_t address = 0;
    for (std::size_t byteIndex = 4; byteIndex-- > 0;) {
      address = address << 8 | static_cast<unsigned char>(library.at(offset + 32 + byteIndex));
    }
    entries.push_back({library.substr(offset, library.find('\0', offset) - offset), address});
  }
  std::vector<std::size_t> addresses;
  for (const Entry& entry : entries) addresses.push_back(entry.address);
  addresses.push_back(library.size());
  std::sort(addresses.begin(), addresses.end());
  std::vector<StoredSlide> slides;
  for (const Entry& entry : entries) {
    const std::size_t end =
        *std::upper_bound(addresses.begin(), addresses.end(), entry.address);
    slides.push_back({entry.name, library.substr(entry.address, end - entry.address)});
  }
  return slides;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Every record kind, colour 0 among them, on the default 4:3 screen, where
// the scale factors are not powers of two.
SlideBuilder EveryRecordKindSlide() {
  SlideBuilder slide;
  slide.Vector(10, 20, 630, 470).OffsetVector(5, -2, 10, -10).Color(1).CommonEndpoint(3, 4);
  slide.Ignored(0x80).FillOpen().Fill(5, 5).FillClose().Color(0).Vector(639, 479, 0, 0);
  slide.Color(255).CommonEndpoint(-128, 127).End();
  return slide;
}

std::string EveryRecordKind() { return EveryRecordKindSlide().Bytes(); }

// Larger than the reader's 64 KiB buffer, so that refills meet the extent.
std::string LargerThanTheReadBuffer() {
  SlideBuilder slide(Screen(479, 639, 7500000));
  for (int index = 0; index < 10000; ++index) {
    slide.Color(static_cast<std::uint8_t>(index % 256))
        .Vector(static_cast<std::int16_t>(index % 479), static_cast<std::int16_t>(index % 639),
                static_cast<std::int16_t>(478 - index % 479), 3);
  }
  return slide.End().Bytes();
}

// The bundled example slide, three built ones stored out of order with a gap
// and bytes after the last, and the bundled library.
std::vector<std::string> TestLibraries() {
  LibraryBuilder built;
  built.Slide("HOUSE", ReadFile(std::string(SLD2DXF_EXAMPLES) + "/house.sld"))
      .Slide("KINDS", EveryRecordKind())
      .Slide("LARGE", LargerThanTheReadBuffer())
      .Slide("TINY", SlideBuilder(ExactScreen()).Vector(0, 0, 1024, 512).End().Bytes())
      .StoreInOrder({2, 0, 3, 1})
      .GapBefore(3, std::string(7, '\xFC'))
      .Trailing("after");
  return {built.Bytes(), ReadFile(std::string(SLD2DXF_EXAMPLES) + "/symbols.slb")};
}

class EverySlideOfLibrary : public testing::TestWithParam<bool> {};

TEST_P(EverySlideOfLibrary, ConvertsAsTheConverterDoesItsOwnFile) {
  const bool ascii = GetParam();
  for (const std::string& library : TestLibraries()) {
    ScratchDirectory scratch;
    scratch.Place(File("LIB.SLB", library));
    ProgramRun run;
    run.workingDirectory = scratch.WorkingDirectory();
    run.arguments = {"LIB"};
    if (ascii) run.arguments.push_back("/A");
    run.timeoutSeconds = kTimeoutSeconds;
    const ProgramResult libraryResult = RunProgram(run);
    ASSERT_EQ(libraryResult.exitCode, 0) << libraryResult.output;

    const std::vector<StoredSlide> slides = SlidesOf(library);
    ASSERT_FALSE(slides.empty());
    for (const StoredSlide& slide : slides) {
      SCOPED_TRACE(slide.name);
      scratch.Place(File("single/" + slide.name + ".SLD", slide.bytes));
      ProgramRun single = run;
      single.program = SLD2DXF_CONVERTER;
      single.arguments = {"single/" + slide.name};
      if (ascii) single.arguments.push_back("/A");
      const ProgramResult singleResult = RunProgram(single);
      ASSERT_EQ(singleResult.exitCode, 0) << singleResult.output;
      FileTree files = scratch.Snapshot();
      const FileEntry& converted = files["single/" + slide.name + ".DXF"];
      EXPECT_GT(converted.content.size(), 0u);
      EXPECT_EQ(files["LIB/" + slide.name + ".DXF"], converted);
    }
  }
}

// A library may hold slides written high byte first or behind the old
// header; each draws exactly as the same slide in the common form.
TEST_P(EverySlideOfLibrary, ReadsEverySlideFormAsTheCommonOne) {
  const SlideBuilder slide = EveryRecordKindSlide();
  LibraryBuilder library;
  library.Slide("COMMON", slide.Bytes())
      .Slide("HIGHFIRST", slide.HighByteFirstBytes())
      .Slide("OLDFORM", slide.OldFormBytes());
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", library.Bytes()));
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"LIB"};
  if (GetParam()) run.arguments.push_back("/A");
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult result = RunProgram(run);
  ASSERT_EQ(result.exitCode, 0) << result.output;

  FileTree files = scratch.Snapshot();
  const std::string& common = files["LIB/COMMON.DXF"].content;
  EXPECT_GT(common.size(), 0u);
  EXPECT_EQ(files["LIB/HIGHFIRST.DXF"].content, common);
  EXPECT_EQ(files["LIB/OLDFORM.DXF"].content, common);
}

INSTANTIATE_TEST_SUITE_P(BothForms, EverySlideOfLibrary, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& testInfo) {
                           return testInfo.param ? "Ascii" : "Binary";
                         });

}  // namespace
