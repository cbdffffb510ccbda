// SPDX-License-Identifier: MIT
// The directory of a slide library: its entries, read and checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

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
// hold what was read so far when the check finds a fault.
DirectoryCheck ReadLibraryDirectory(FileHandle file, std::int64_t fileSize,
                                    std::vector<LibraryEntry>& entries);

// The same for the library held in memory, size bytes at bytes: the check
// that a file of those bytes gives, with no read ever failing.
DirectoryCheck ReadLibraryDirectory(const std::uint8_t* bytes, std::size_t size,
                                    std::vector<LibraryEntry>& entries);
