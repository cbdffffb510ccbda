// SPDX-License-Identifier: MIT
// The directory of a slide library: its entries read and checked, or written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// The words a library starts with; a file that starts with them is taken for a
// library, whatever it is named.
constexpr std::size_t kLibraryWordsSize = 25;

// True when the size bytes at bytes start with the library's words.
bool StartsAsLibrary(const std::uint8_t* bytes, std::size_t size);

// One slide of a library.
struct LibraryEntry {
  std::string name;  // the bytes before the NUL of its name field
  std::uint32_t address = 0;
  // Up to the next higher address of another slide, the last one to the end of the file.
  std::int64_t extentSize = 0;
};

// What makes a file no library, or its directory malformed.
enum class DirectoryFault {
  kNone,
  kNotALibrary,         // the 32 header bytes differ, or the file ends within them
  kNoEndEntry,          // the file ends before a complete end entry
  kNameWithoutNul,      // a name field of 32 bytes without a NUL
  kBytesAfterName,      // a name field with other bytes than NUL after its NUL
  kAddressPastEnd,      // an address at or past the end of the file
  kAddressInDirectory,  // an address before the end of the end entry
  kSharedAddress,       // two entries at one address
  kReadFailed,          // the system could not read the file
};

struct DirectoryCheck {
  DirectoryFault fault = DirectoryFault::kNone;
  // Entries are numbered from 1 in directory order; the second one only for
  // kSharedAddress.
  std::size_t entryNumber = 0;
  std::size_t otherEntryNumber = 0;
  int ioCode = kFileOk;
};

// Reads the directory of the library open as file (at its first byte, fileSize
// bytes long) into entries, in directory order, with their extents. Entries
// hold what was read so far when the check finds a fault. It reads ahead in
// blocks, so the file's position afterwards may lie anywhere past the directory.
DirectoryCheck ReadLibraryDirectory(FileHandle file, std::int64_t fileSize,
                                    std::vector<LibraryEntry>& entries);

// The same for the library held in memory, size bytes at bytes: the check
// that a file of those bytes gives, with no read ever failing.
DirectoryCheck ReadLibraryDirectory(const std::uint8_t* bytes, std::size_t size,
                                    std::vector<LibraryEntry>& entries);

// ---- Writing a new directory.

// A name field holds the name and its NUL.
constexpr std::size_t kLongestSlideNameSize = 31;

// Every byte of a library lies at an offset that a 32-bit address can hold.
constexpr std::int64_t kLargestLibrarySize = std::int64_t{1} << 32;

// Bytes of the directory of entryCount slides with its header and end entry:
// the address of the first slide.
std::int64_t LibraryDirectorySize(std::size_t entryCount);

// What keeps a slide out of a new directory.
enum class EntryFault {
  kNone,
  kNameSize,          // empty, or longer than kLongestSlideNameSize bytes
  kNameHoldsNul,      // a NUL would end the name early
  kPastAddressRange,  // an empty slide, or one that would end past kLargestLibrarySize
  kTooManyEntries,    // more entries than the directory was made for
};

// The directory of a library whose slides are stored in directory order, the
// first right after the end entry, each right after the one before: the form
// every reader expects.
class LibraryDirectoryWriter {
 public:
  // A directory for entryCount entries, none added yet.
  explicit LibraryDirectoryWriter(std::size_t entryCount);

  // True when a slide of slideSize bytes (at least one: slides never share an
  // address), stored next, ends within kLargestLibrarySize.
  bool Fits(std::int64_t slideSize) const;

  // Adds the next entry: the name, and the address where its slide of
  // slideSize bytes goes. Nothing is added when it returns a fault.
  EntryFault Add(std::string_view name, std::int64_t slideSize);

  // True once every entry the directory was made for has been added.
  bool Complete() const { return addedCount_ == entryCount_; }

  // Where the next slide goes: the size of the library so far.
  std::int64_t NextAddress() const { return nextAddress_; }

  // The header, the entries added, NUL bytes for those still to come and the
  // end entry: LibraryDirectorySize(entryCount) bytes.
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t entryCount_ = 0;
  std::size_t addedCount_ = 0;
  std::int64_t nextAddress_ = 0;
};
