// SPDX-License-Identifier: MIT
// Standard input's lines as text: byte-order marks dropped, UTF-16 as UTF-8,
// whatever the blocks the input arrives in.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/input_lines.h"

namespace {

struct InputCase {
  std::string name;
  std::string bytes;
  std::vector<std::string> lines;
  bool unicode;
};

void PrintTo(const InputCase& inputCase, std::ostream* out) { *out << inputCase.name; }

// The mark, then the ASCII text as UTF-16 of the byte order given.
std::string Utf16(std::string_view mark, std::string_view text, bool lowByteFirst) {
  std::string bytes(mark);
  for (char character : text) {
    bytes += lowByteFirst ? std::string{character, '\0'} : std::string{'\0', character};
  }
  return bytes;
}

// clang-format off
const InputCase kCases[] = {
    {"NoMark", "PLAN\r\nV\xC3\xBDkres\n", {"PLAN", "V\xC3\xBDkres"}, false},
    {"Utf8Mark", "\xEF\xBB\xBF" "D90.SLD\r\nNORTH", {"D90.SLD", "NORTH"}, true},
    {"Utf16LittleEndian", Utf16("\xFF\xFE", "D90\r\nNORTH\r\n", true), {"D90", "NORTH"}, true},
    {"Utf16BigEndian", Utf16("\xFE\xFF", "D90\nNORTH", false), {"D90", "NORTH"}, true},
    // y-acute (U+00FD), r-caron (U+0159) and U+1F600, a pair of surrogates.
    {"Utf16BeyondAscii", std::string("\xFF\xFE" "\xFD\0" "\x59\x01" "\x3D\xD8\x00\xDE" "\n\0", 12),
     {"\xC3\xBD\xC5\x99\xF0\x9F\x98\x80"}, true},
    // A surrogate without its pair, and a lone half unit at the end.
    {"Utf16Unpaired", std::string("\xFF\xFE" "\x3D\xD8" "A\0" "\x00\xDE" "B", 9),
     {"\xEF\xBF\xBD" "A" "\xEF\xBF\xBD\xEF\xBF\xBD"}, true},
    // The start of a mark that the input does not go on with is text.
    {"MarkCutShort", "\xEF\xBB", {"\xEF\xBB"}, false},
    {"MarkBytesLater", "A\xEF\xBB\xBF\n\xFF\xFE", {"A\xEF\xBB\xBF", "\xFF\xFE"}, false},
    {"MarkOnly", "\xEF\xBB\xBF", {}, true},
    {"Empty", "", {}, false},
};
// clang-format on

// The lines of the input read in blocks of blockSize bytes at most.
std::vector<std::string> LinesOf(const std::string& bytes, std::size_t blockSize,
                                 InputState* input) {
  std::size_t offset = 0;
  const auto readBlock = [&bytes, &offset](InputState* state, std::size_t size) {
    const std::size_t count = std::min(size, bytes.size() - offset);
    bytes.copy(state->block, count, offset);
    offset += count;
    return static_cast<long>(count);
  };
  std::vector<std::string> lines;
  std::string line;
  while (TakeInputLine(input, &line, readBlock, blockSize)) lines.push_back(line);
  return lines;
}

class InputLines : public testing::TestWithParam<InputCase> {};

TEST_P(InputLines, AreTheSameTextInAnyBlocks) {
  const InputCase& inputCase = GetParam();
  for (std::size_t blockSize :
       {std::size_t{1}, std::size_t{2}, std::size_t{3}, kInputBlockSize}) {
    auto input = std::make_unique<InputState>();
    EXPECT_EQ(LinesOf(inputCase.bytes, blockSize, input.get()), inputCase.lines)
        << "in blocks of " << blockSize;
    EXPECT_EQ(InputIsUnicode(*input), inputCase.unicode) << "in blocks of " << blockSize;
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, InputLines, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<InputCase>& inputCase) {
                           return inputCase.param.name;
                         });

// A full block of UTF-16 beyond ASCII gives half as much again as UTF-8.
TEST(InputLinesBlocks, FullBlockOfUtf16FitsTheText) {
  std::string bytes = "\xFF\xFE";
  for (std::size_t unit = 0; unit < kInputBlockSize; unit += 2) bytes += "\x59\x01";
  auto input = std::make_unique<InputState>();
  const std::vector<std::string> lines = LinesOf(bytes, kInputBlockSize, input.get());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].size(), kInputBlockSize);
}

}  // namespace
