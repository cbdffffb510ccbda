// SPDX-License-Identifier: MIT
// The directory of a slide library: its entries read and checked, or written.
#include "slide_library/library_directory.h"

#include <algorithm>
#include <cstring>

namespace {

//   offset       size  content
//    0           32    "AutoCAD Slide Library 1.0" CR LF SUB, four NUL
//   32 + 36 i    32    entry i: name, NUL-terminated, the rest NUL
//   64 + 36 i     4    entry i: address of the slide, unsigned, low byte first
//   32 + 36 n    36    end entry: its first byte is NUL
constexpr std::size_t kHeaderSize = 32;
constexpr char kHeader[kHeaderSize + 1] = "AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0";
constexpr std::size_t kNameFieldSize = 32;
constexpr std::size_t kEntrySize = 36;
constexpr std::size_t kAddressSize = kEntrySize - kNameFieldSize;
static_assert(kLongestSlideNameSize + 1 == kNameFieldSize);
static_assert(kLargestLibrarySize == std::int64_t{1} << (8 * kAddressSize));

enum class ReadOutcome { kComplete, kEndOfFile, kFailed };

// The library as an open file, read from its current position in blocks: a
// directory of a thousand entries is a few reads, not a thousand.
class FileSource {
 public:
  explicit FileSource(FileHandle file) : file_(file) {}

  // size bytes, or the end of the file before them, or the system's failure.
  ReadOutcome ReadExactly(std::uint8_t* bytes, std::size_t size, int& ioCode) {
    while (size > 0) {
      if (offset_ == filledSize_) {
        std::size_t count = 0;
        ioCode = ReadBlock(file_, buffer_, sizeof buffer_, &count);
        if (ioCode != kFileOk) return ReadOutcome::kFailed;
        if (count == 0) return ReadOutcome::kEndOfFile;
        filledSize_ = count;
        offset_ = 0;
      }
      const std::size_t taken = std::min(size, filledSize_ - offset_);
      std::memcpy(bytes, buffer_ + offset_, taken);
      offset_ += taken;
      bytes += taken;
      size -= taken;
    }
    return ReadOutcome::kComplete;
  }

 private:
  static constexpr std::size_t kBlockSize = 4096;
  FileHandle file_;
  std::uint8_t buffer_[kBlockSize] = {};
  std::size_t filledSize_ = 0;
  std::size_t offset_ = 0;
};

// The library as bytes in memory, read from the first; it never fails.
class ByteSource {
 public:
  ByteSource(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  ReadOutcome ReadExactly(std::uint8_t* bytes, std::size_t size, int&) {
    if (size > size_ - offset_) {
      offset_ = size_;
      return ReadOutcome::kEndOfFile;
    }
    std::memcpy(bytes, bytes_ + offset_, size);
    offset_ += size;
    return ReadOutcome::kComplete;
  }

 private:
  const std::uint8_t* bytes_;
  std::size_t size_;
  std::size_t offset_ = 0;
};

DirectoryCheck Fault(DirectoryFault fault, std::size_t entryNumber = 0) {
  DirectoryCheck check;
  check.fault = fault;
  check.entryNumber = entryNumber;
  return check;
}

DirectoryCheck ReadFault(ReadOutcome outcome, DirectoryFault atEndOfFile, int ioCode) {
  DirectoryCheck check =
      Fault(outcome == ReadOutcome::kFailed ? DirectoryFault::kReadFailed : atEndOfFile);
  check.ioCode = outcome == ReadOutcome::kFailed ? ioCode : kFileOk;
  return check;
}

DirectoryFault NameFieldFault(const std::uint8_t* field) {
  const void* nul = std::memchr(field, 0, kNameFieldSize);
  if (nul == nullptr) return DirectoryFault::kNameWithoutNul;
  const auto* after = static_cast<const std::uint8_t*>(nul);
  const bool onlyNul =
      std::all_of(after, field + kNameFieldSize, [](std::uint8_t byte) { return byte == 0; });
  return onlyNul ? DirectoryFault::kNone : DirectoryFault::kBytesAfterName;
}

std::uint32_t AddressIn(const std::uint8_t* entry) {
  const std::uint8_t* address = entry + kNameFieldSize;
  return static_cast<std::uint32_t>(address[0]) | static_cast<std::uint32_t>(address[1]) << 8 |
         static_cast<std::uint32_t>(address[2]) << 16 |
         static_cast<std::uint32_t>(address[3]) << 24;
}

// Every slide lies after the end entry and starts before the end of the file.
DirectoryCheck CheckAddresses(const std::vector<LibraryEntry>& entries, std::int64_t fileSize) {
  const std::int64_t directorySize = LibraryDirectorySize(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].address >= fileSize) {
      return Fault(DirectoryFault::kAddressPastEnd, index + 1);
    }
    if (entries[index].address < directorySize) {
      return Fault(DirectoryFault::kAddressInDirectory, index + 1);
    }
  }
  return {};
}

// The extents run from each address to the next higher one; two equal
// addresses would give one of them nothing.
DirectoryCheck SetExtents(std::vector<LibraryEntry>& entries, std::int64_t fileSize) {
  std::vector<std::size_t> byAddress(entries.size());
  for (std::size_t index = 0; index < entries.size(); ++index) byAddress[index] = index;
  std::sort(byAddress.begin(), byAddress.end(), [&](std::size_t left, std::size_t right) {
    return entries[left].address != entries[right].address
               ? entries[left].address < entries[right].address
               : left < right;
  });
  for (std::size_t position = 0; position < byAddress.size(); ++position) {
    LibraryEntry& entry = entries[byAddress[position]];
    const bool last = position + 1 == byAddress.size();
    const std::int64_t end = last ? fileSize : entries[byAddress[position + 1]].address;
    if (!last && end == entry.address) {
      DirectoryCheck check = Fault(DirectoryFault::kSharedAddress, byAddress[position] + 1);
      check.otherEntryNumber = byAddress[position + 1] + 1;
      return check;
    }
    entry.extentSize = end - entry.address;
  }
  return {};
}

// The same checks whatever holds the bytes.
template <typename Source>
DirectoryCheck ReadDirectory(Source& source, std::int64_t fileSize,
                             std::vector<LibraryEntry>& entries) {
  entries.clear();
  int ioCode = kFileOk;
  std::uint8_t header[kHeaderSize];
  ReadOutcome outcome = source.ReadExactly(header, kHeaderSize, ioCode);
  if (outcome != ReadOutcome::kComplete) {
    return ReadFault(outcome, DirectoryFault::kNotALibrary, ioCode);
  }
  if (std::memcmp(header, kHeader, kHeaderSize) != 0)
    return Fault(DirectoryFault::kNotALibrary);

  std::uint8_t entry[kEntrySize];
  while (true) {
    outcome = source.ReadExactly(entry, kEntrySize, ioCode);
    if (outcome != ReadOutcome::kComplete) {
      return ReadFault(outcome, DirectoryFault::kNoEndEntry, ioCode);
    }
    if (entry[0] == 0) break;
    const DirectoryFault nameFault = NameFieldFault(entry);
    if (nameFault != DirectoryFault::kNone) return Fault(nameFault, entries.size() + 1);
    entries.push_back({reinterpret_cast<const char*>(entry), AddressIn(entry), 0});
  }
  const DirectoryCheck addresses = CheckAddresses(entries, fileSize);
  if (addresses.fault != DirectoryFault::kNone) return addresses;
  return SetExtents(entries, fileSize);
}

}  // namespace

DirectoryCheck ReadLibraryDirectory(FileHandle file, std::int64_t fileSize,
                                    std::vector<LibraryEntry>& entries) {
  FileSource source(file);
  return ReadDirectory(source, fileSize, entries);
}

DirectoryCheck ReadLibraryDirectory(const std::uint8_t* bytes, std::size_t size,
                                    std::vector<LibraryEntry>& entries) {
  ByteSource source(bytes, size);
  return ReadDirectory(source, static_cast<std::int64_t>(size), entries);
}

std::int64_t LibraryDirectorySize(std::size_t entryCount) {
  return static_cast<std::int64_t>(kHeaderSize) +
         static_cast<std::int64_t>(kEntrySize) * (static_cast<std::int64_t>(entryCount) + 1);
}

// The directory is zeroed whole, so the end entry and the entries still to
// come are in place from the start and a name needs no padding of its own.
LibraryDirectoryWriter::LibraryDirectoryWriter(std::size_t entryCount)
    : bytes_(static_cast<std::size_t>(LibraryDirectorySize(entryCount)), 0),
      entryCount_(entryCount),
      nextAddress_(LibraryDirectorySize(entryCount)) {
  std::memcpy(bytes_.data(), kHeader, kHeaderSize);
}

bool LibraryDirectoryWriter::Fits(std::int64_t slideSize) const {
  return slideSize > 0 && slideSize <= kLargestLibrarySize - nextAddress_;
}

EntryFault LibraryDirectoryWriter::Add(std::string_view name, std::int64_t slideSize) {
  if (name.empty() || name.size() > kLongestSlideNameSize) return EntryFault::kNameSize;
  if (name.find('\0') != std::string_view::npos) return EntryFault::kNameHoldsNul;
  if (addedCount_ == entryCount_) return EntryFault::kTooManyEntries;
  if (!Fits(slideSize)) return EntryFault::kPastAddressRange;
  std::uint8_t* entry = bytes_.data() + kHeaderSize + kEntrySize * addedCount_;
  std::memcpy(entry, name.data(), name.size());
  // Fits() keeps the slide's last byte, so also its first, below 2^32.
  const auto address = static_cast<std::uint32_t>(nextAddress_);
  for (std::size_t byte = 0; byte < kAddressSize; ++byte) {
    entry[kNameFieldSize + byte] = static_cast<std::uint8_t>(address >> (8 * byte));
  }
  ++addedCount_;
  nextAddress_ += slideSize;
  return EntryFault::kNone;
}

bool StartsAsLibrary(const std::uint8_t* bytes, std::size_t size) {
  static_assert(kLibraryWordsSize <= kHeaderSize);
  return size >= kLibraryWordsSize && std::memcmp(bytes, kHeader, kLibraryWordsSize) == 0;
}
