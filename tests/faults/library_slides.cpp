// SPDX-License-Identifier: MIT
// Slides of many lines for slb2dxf's fault tests, their drawings, and the
// console lines that slb2dxf shows for them.
#include "tests/faults/library_slides.h"

#include <algorithm>
#include <cstdint>

#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// Builds slides whose size, records and drawings are all known in advance, so that a test can work
// out what a run should write and print. One loop gives the slide and both of its DXF forms the
// same lines. The console lines are then derived from the slide's byte count alone, which holds
// only while every vector takes kVectorSize bytes.
constexpr double kPixel = 1.0 / 1024;
// The header, each vector record and the end record.
constexpr std::size_t kHeaderSize = 31;
constexpr std::size_t kVectorSize = 8;
constexpr std::size_t kEndSize = 2;

// Counts the vectors plus the end record: a slide of 3 lines has 57 bytes, so 24 / 8 + 1 = 4. The
// slide must hold at least the header and end record, or the unsigned subtraction wraps around.
std::size_t RecordCount(const LibrarySlide& slide) {
  return (slide.bytes.size() - kHeaderSize - kEndSize) / kVectorSize + 1;
}

// Where each of the slide's records up to the record shownCount ends; the last
// record ends at the end of the slide.
std::vector<std::size_t> RecordEndsUpTo(const LibrarySlide& slide, std::size_t shownCount) {
  const std::size_t recordCount = RecordCount(slide);
  std::vector<std::size_t> recordEnds;
  for (std::size_t record = 1; record <= shownCount; ++record) {
    // For the 57-byte slide the ends are 39, 47, 55 and 57; the last record is shorter, so its end
    // is taken from the size.
    recordEnds.push_back(record < recordCount ? kHeaderSize + record * kVectorSize
                                              : slide.bytes.size());
  }
  return recordEnds;
}

}  // namespace

const std::string kPreviousFile = "the previous file";

LibrarySlide SlideOfLines(std::string name, int lineCount) {
  SlideBuilder slide(ExactScreen());
  ExpectedDxf binary(Form::kBinary);
  ExpectedDxf ascii(Form::kAscii);
  for (int index = 0; index < lineCount; ++index) {
    // Index 28 gives 1036 % 1024 = 12, and the line runs from (12, 308) to (1012, 5). The product
    // must fit an int, which limits index to 58,040,098.
    const auto x = static_cast<std::int16_t>(index * 37 % 1024);
    const auto y = static_cast<std::int16_t>(index * 11 % 512);
    slide.Vector(x, y, static_cast<std::int16_t>(1024 - x), 5);
    binary.Line(7, x * kPixel, y * kPixel, (1024 - x) * kPixel, 5 * kPixel);
    ascii.Line(7, x * kPixel, y * kPixel, (1024 - x) * kPixel, 5 * kPixel);
  }
  slide.End();
  return {std::move(name), slide.Bytes(), binary.End().Bytes(), ascii.End().Bytes()};
}

std::string LibraryOf(const std::vector<LibrarySlide>& slides) {
  LibraryBuilder library;
  for (const LibrarySlide& slide : slides) library.Slide(slide.name, slide.bytes);
  return library.Bytes();
}

std::vector<Placed> LibraryWithPreviousFiles(const std::vector<LibrarySlide>& slides,
                                             const std::string& extension) {
  std::vector<Placed> placed = {File("LIB.SLB", LibraryOf(slides))};
  for (const LibrarySlide& slide : slides)
    placed.push_back(File("LIB/" + slide.name + extension, kPreviousFile));
  return placed;
}

std::string LineToFirstField(const LibrarySlide& slide, const std::string& folder,
                             const std::string& library) {
  // A slide without lines has the end record as its first, so its field is already the last one.
  return ConversionLine(library + "(" + slide.name + ")", folder + "/" + slide.name + ".DXF") +
         ChangedProgressFields(slide.bytes.size(), RecordEndsUpTo(slide, 1));
}

std::string ConvertedLine(const LibrarySlide& slide, const std::string& folder,
                          const std::string& library) {
  return ConversionLine(library + "(" + slide.name + ")", folder + "/" + slide.name + ".DXF") +
         ChangedProgressFields(slide.bytes.size(), RecordEndsUpTo(slide, RecordCount(slide))) +
         std::string(kDone);
}

std::vector<std::string> StrayFiles(const FileTree& files, const std::string& folder,
                                    const std::vector<LibrarySlide>& slides) {
  std::vector<std::string> stray;
  for (const auto& [path, entry] : files) {
    // Matching at position 0 only makes this a prefix test; the slash keeps out a sibling such as
    // LIB2.
    if (path.rfind(folder + "/", 0) != 0) continue;
    // The whole path must match, so a previous file with another extension counts as stray too.
    const bool isSlides =
        std::any_of(slides.begin(), slides.end(), [&](const LibrarySlide& slide) {
          return path == folder + "/" + slide.name + ".DXF";
        });
    if (!isSlides) stray.push_back(path);
  }
  return stray;
}

// A missing path gives an entry that names it, so a failed comparison can show which file was
// absent.
FileEntry EntryAt(const FileTree& files, const std::string& path) {
  const auto found = files.find(path);
  return found != files.end() ? found->second
                              : FileEntry{FileEntry::Kind::kOther, "missing: " + path};
}
