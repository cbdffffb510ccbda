// SPDX-License-Identifier: MIT
// The in-memory fuzz target of the library directory: arbitrary bytes as a
// slide library, its directory read from memory and checked, then each slide
// it finds read from memory as its extent bounds it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "fuzz/checking_output.h"
#include "fuzz/fuzz_target.h"
#include "slide/slide_reader.h"
#include "slide_library/library_directory.h"

namespace {

// The header, then 36 bytes for each entry and the end entry.
constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kEntrySize = 36;

CheckingOutput output;
SlideReader reader(output);
std::vector<LibraryEntry> entries;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "library directory: %s\n", what);
  std::abort();
}

// The extents lie past the directory and within the library, one after another.
void CheckExtents(std::size_t size) {
  const std::size_t directorySize = kHeaderSize + kEntrySize * (entries.size() + 1);
  std::int64_t extentTotal = 0;
  for (const LibraryEntry& entry : entries) {
    Require(entry.address >= directorySize, "a slide inside the directory");
    Require(entry.extentSize > 0, "an empty extent");
    Require(entry.address + entry.extentSize <= static_cast<std::int64_t>(size),
            "an extent past the end");
    extentTotal += entry.extentSize;
  }
  Require(extentTotal <= static_cast<std::int64_t>(size - directorySize),
          "extents that overlap");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const DirectoryCheck check = ReadLibraryDirectory(data, size, entries);
  if (check.fault != DirectoryFault::kNone) {
    Require(check.fault != DirectoryFault::kReadFailed, "a failed read of memory");
    Require(check.entryNumber <= entries.size() + 1, "a fault in an entry never read");
    return 0;
  }
  CheckExtents(size);
  for (const LibraryEntry& entry : entries) {
    const auto extentSize = static_cast<std::size_t>(entry.extentSize);
    output.Start(reader, extentSize);
    reader.UseSlideBytes(data + entry.address, extentSize);
    output.Finish(reader.ReadSlide());
  }
  return 0;
}
