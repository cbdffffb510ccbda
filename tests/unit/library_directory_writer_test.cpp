// SPDX-License-Identifier: MIT
// The directory writer: its bytes against the library builder's, a round trip
// through the directory reader, and the entries it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "slide_library/library_directory.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

using NamedSlides = std::vector<std::pair<std::string, std::string>>;

// The library the writer's directory makes of the slides, stored after it in order.
std::string WrittenLibrary(const NamedSlides& slides) {
  // The writer needs the number of slides first: the directory precedes them, so its size fixes
  // where the first one starts. For one slide that is 32 + 36 * 2 = 104.
  LibraryDirectoryWriter directory(slides.size());
  std::string stored;
  for (const auto& [name, bytes] : slides) {
    // A function that returns a value cannot use ASSERT_EQ, so a refused entry is reported and the
    // loop goes on.
    EXPECT_EQ(directory.Add(name, static_cast<std::int64_t>(bytes.size())), EntryFault::kNone)
        << name;
    // The slides must be stored in the order of the Add calls, without gaps, because each address
    // is the sum of the sizes before it.
    stored += bytes;
  }
  EXPECT_TRUE(directory.Complete());
  // After the last entry the next address is the length of the whole library.
  EXPECT_EQ(directory.NextAddress(),
            static_cast<std::int64_t>(directory.Bytes().size() + stored.size()));
  return std::string(directory.Bytes().begin(), directory.Bytes().end()) + stored;
}

std::string BuiltLibrary(const NamedSlides& slides) {
  LibraryBuilder builder;
  for (const auto& [name, bytes] : slides) builder.Slide(name, bytes);
  return builder.Bytes();
}

// The reader's own view of the bytes (from memory, which its tests hold to
// what it reads from a file).
DirectoryCheck ReadDirectoryOf(const std::string& bytes, std::vector<LibraryEntry>& entries) {
  return ReadLibraryDirectory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                              entries);
}

// The name becomes the end of the test's name, so it must be unique and hold only letters, digits
// and underscores.
struct WrittenCase {
  std::string name;
  NamedSlides slides;
};

void PrintTo(const WrittenCase& writtenCase, std::ostream* out) { *out << writtenCase.name; }

std::vector<WrittenCase> WrittenCases() {
  const std::string line = SlideBuilder().Vector(1, 2, 3, 4).End().Bytes();
  const std::string colour = SlideBuilder().Color(3).Vector(5, 6, 7, 8).End().Bytes();
  // The writer is given only a name and a size, so the form of a slide's bytes makes no difference
  // to its directory.
  const std::string oldForm = SlideBuilder().Vector(9, 9, 0, 0).End().OldFormBytes();
  const std::string large = [] {
    SlideBuilder slide;
    for (int index = 0; index < 20000; ++index) slide.Vector(1, 2, 3, 4);
    return slide.End().Bytes();
  }();
  // "Empty" gives a directory without slides, just header and end entry. In "LargeSlide" the entry
  // "B" shows that the address moves on by the full size of the large slide.
  return {
      {"Empty", {}},
      {"OneSlide", {{"DOOR", line}}},
      {"SeveralInTheirOrder", {{"WINDOW", colour}, {"DOOR", line}, {"OLD", oldForm}}},
      // Names as given: any case, the longest a name field holds, any byte but NUL.
      {"Names",
       {{"door", line},
        {std::string(31, 'N'), colour},
        {"\x01\xFF", line},
        {"Mixed-Case_1", line}}},
      {"LargeSlide", {{"A", line}, {"LARGE", large}, {"B", colour}}},
  };
}

class WrittenDirectory : public testing::TestWithParam<WrittenCase> {};

// The builder lays libraries out as real ones are: the writer must give the same bytes.
TEST_P(WrittenDirectory, IsTheLibraryTheBuilderMakes) {
  EXPECT_EQ(WrittenLibrary(GetParam().slides), BuiltLibrary(GetParam().slides));
}

// The expected addresses are summed up here, apart from the writer: two slides of 100 and 50 bytes
// would lie at 140 and 240.
TEST_P(WrittenDirectory, ReadsBackWithEveryNameAddressAndExtent) {
  const NamedSlides& slides = GetParam().slides;
  std::vector<LibraryEntry> entries;
  const DirectoryCheck check = ReadDirectoryOf(WrittenLibrary(slides), entries);
  ASSERT_EQ(check.fault, DirectoryFault::kNone);
  // This has to stop the test on a mismatch, as the loop below indexes both lists by the same
  // number.
  ASSERT_EQ(entries.size(), slides.size());
  auto address = LibraryDirectorySize(slides.size());
  for (std::size_t index = 0; index < slides.size(); ++index) {
    EXPECT_EQ(entries[index].name, slides[index].first);
    EXPECT_EQ(entries[index].address, address);
    // An entry has room for a name and an address but not for a size. The extent equals the
    // slide's size here because the slides lie end to end.
    EXPECT_EQ(entries[index].extentSize,
              static_cast<std::int64_t>(slides[index].second.size()));
    address += static_cast<std::int64_t>(slides[index].second.size());
  }
}

INSTANTIATE_TEST_SUITE_P(Libraries, WrittenDirectory, testing::ValuesIn(WrittenCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// The size is 32 + 36 * (count + 1), the added one being the end entry: 68 for no slides, 32 + 108
// = 140 for two.
TEST(DirectorySize, IsHeaderEntriesAndEndEntry) {
  EXPECT_EQ(LibraryDirectorySize(0), 68);
  EXPECT_EQ(LibraryDirectorySize(2), 140);
  EXPECT_EQ(LibraryDirectorySize(1000), 32 + 36 * 1001);
}

// ---- Entries refused, and nothing of them added.

struct RefusedCase {
  std::string name;
  std::string entryName;
  // Signed and 64 bits wide, so that a row can hold -1 as well as a size beyond 32 bits.
  std::int64_t slideSize;
  EntryFault fault;
};

void PrintTo(const RefusedCase& refused, std::ostream* out) { *out << refused.name; }

class RefusedEntry : public testing::TestWithParam<RefusedCase> {};

// One of two entries is filled first, so the count cannot be the reason for a refusal, and
// Complete() must stay false because the second entry is still open.
TEST_P(RefusedEntry, LeavesTheDirectoryAsItWas) {
  LibraryDirectoryWriter directory(2);
  ASSERT_EQ(directory.Add("FIRST", 100), EntryFault::kNone);
  // This has to be a copy: a reference to the writer's bytes could change along with them and hide
  // a stray write.
  const std::vector<std::uint8_t> before = directory.Bytes();
  const std::int64_t nextAddress = directory.NextAddress();
  EXPECT_EQ(directory.Add(GetParam().entryName, GetParam().slideSize), GetParam().fault);
  EXPECT_EQ(directory.Bytes(), before);
  EXPECT_EQ(directory.NextAddress(), nextAddress);
  EXPECT_FALSE(directory.Complete());
}

// The length 3 keeps the NUL inside the name, where a plain literal would end at "A". An empty or
// negative size gets the same fault as one too large. The last row is too large because the
// directory and "FIRST" already take 140 + 100 bytes.
INSTANTIATE_TEST_SUITE_P(
    Entries, RefusedEntry,
    testing::Values(
        RefusedCase{"EmptyName", "", 10, EntryFault::kNameSize},
        RefusedCase{"NameOf32Bytes", std::string(32, 'N'), 10, EntryFault::kNameSize},
        RefusedCase{"NameWithNul", std::string("A\0B", 3), 10, EntryFault::kNameHoldsNul},
        RefusedCase{"EmptySlide", "EMPTY", 0, EntryFault::kPastAddressRange},
        RefusedCase{"NegativeSize", "MINUS", -1, EntryFault::kPastAddressRange},
        RefusedCase{"PastTheAddresses", "HUGE", kLargestLibrarySize,
                    EntryFault::kPastAddressRange}),
    [](const auto& testInfo) { return testInfo.param.name; });

// Name and size of the second entry are valid, so only the count refuses it. The next address
// stays at 104 + 10 = 114.
TEST(DirectoryWriter, RefusesAnEntryBeyondItsCount) {
  LibraryDirectoryWriter directory(1);
  ASSERT_EQ(directory.Add("ONE", 10), EntryFault::kNone);
  EXPECT_TRUE(directory.Complete());
  EXPECT_EQ(directory.Add("TWO", 10), EntryFault::kTooManyEntries);
  EXPECT_EQ(directory.NextAddress(), LibraryDirectorySize(1) + 10);
}

// The last byte of a library may lie at 2^32 - 1, and no further; the last
// address written is then the highest that 32 bits hold.
TEST(DirectoryWriter, ReachesTheLastAddressByteAndNoFurther) {
  LibraryDirectoryWriter directory(3);
  // The directory takes 32 + 36 * 4 = 176 bytes, so a first slide of this size leaves exactly two
  // bytes of the range.
  const std::int64_t first = kLargestLibrarySize - LibraryDirectorySize(3) - 2;
  EXPECT_TRUE(directory.Fits(first + 2));
  EXPECT_FALSE(directory.Fits(first + 3));
  ASSERT_EQ(directory.Add("BIG", first), EntryFault::kNone);
  EXPECT_TRUE(directory.Fits(2));
  // Three bytes do not fit into the two left. The refusal must not use up an entry, or "LAST"
  // below would be one too many.
  EXPECT_EQ(directory.Add("THREE", 3), EntryFault::kPastAddressRange);
  ASSERT_EQ(directory.Add("ONE", 1), EntryFault::kNone);
  // This slide is the single byte at 2^32 - 1, so its address is the one checked below.
  ASSERT_EQ(directory.Add("LAST", 1), EntryFault::kNone);
  EXPECT_EQ(directory.NextAddress(), kLargestLibrarySize);
  const std::vector<std::uint8_t>& bytes = directory.Bytes();
  // Past the header, two entries of 36 bytes and the 32-byte name field of the third: byte 136.
  const std::size_t lastAddress = 32 + 2 * 36 + 32;
  // The parentheses round the expected vector keep the macro from splitting it at its commas.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + lastAddress,
                                      bytes.begin() + lastAddress + 4),
            (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(directory.Fits(1));
}

}  // namespace
