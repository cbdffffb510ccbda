// SPDX-License-Identifier: MIT
// Builds AutoCAD slide libraries byte by byte, well-formed or malformed, for
// tests, benchmarks and examples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The layout:
//
//   offset       size  content
//    0           32    "AutoCAD Slide Library 1.0" CR LF SUB, four NUL
//   32 + 36 i    32    entry i: name, NUL-terminated, NUL-padded
//   64 + 36 i     4    entry i: the slide's address, unsigned 32-bit little-endian
//   32 + 36 n    36    end entry: first byte NUL (36 NUL bytes here)
//   address            each slide, a complete slide file
//
// Each knob changes one thing of the well-formed library that Slide() calls
// describe; Bytes() puts it together.
class LibraryBuilder {
 public:
  static constexpr std::size_t kHeaderSize = 32;
  static constexpr std::size_t kNameFieldSize = 32;
  static constexpr std::size_t kEntrySize = 36;

  // One entry and its slide, stored in directory order unless StoreInOrder says otherwise.
  LibraryBuilder& Slide(std::string name, std::string slideBytes);

  // ---- Knobs for the directory.
  // The 32 header bytes as given instead of the library signature.
  LibraryBuilder& Header(std::string headerBytes);
  // No end entry: the slides follow the last entry directly.
  LibraryBuilder& WithoutEndEntry();
  // The end entry's 36 bytes as given (its first byte is what ends the directory).
  LibraryBuilder& EndEntry(std::string entryBytes);
  // Entry i's name field as these 32 bytes, NUL or not.
  LibraryBuilder& NameField(std::size_t entry, std::string fieldBytes);
  // Entry i's address as given instead of where its slide is stored.
  LibraryBuilder& Address(std::size_t entry, std::uint32_t address);

  // ---- Knobs for where the slides lie.
  // Slides stored in this order of entries (every entry once), so that their
  // addresses do not rise in directory order.
  LibraryBuilder& StoreInOrder(std::vector<std::size_t> entries);
  // Bytes stored just before entry i's slide, belonging to the extent of the one before.
  LibraryBuilder& GapBefore(std::size_t entry, std::string bytes);
  // Bytes after the last slide stored, belonging to its extent.
  LibraryBuilder& Trailing(std::string bytes);
  // The file ends after its first byteCount bytes.
  LibraryBuilder& CutTo(std::size_t byteCount);

  // The whole file.
  std::string Bytes() const;
  // Where entry i's slide is stored, and its extent (up to the next stored slide
  // or the end of the file), in the file that Bytes() gives without CutTo.
  std::uint32_t StoredAddress(std::size_t entry) const;
  std::uint32_t ExtentSize(std::size_t entry) const;
  // Size of the directory with its end entry: where the first slide goes.
  std::size_t DirectorySize() const;

  // Writes the bytes to a file; throws std::runtime_error when that fails.
  void WriteTo(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::string slideBytes;
    std::optional<std::string> nameField;
    std::optional<std::uint32_t> address;
    std::string gapBefore;
  };
  std::vector<std::size_t> StorageOrder() const;

  std::string header_ =
      std::string("AutoCAD Slide Library 1.0\r\n\x1a", 28) + std::string(4, '\0');
  std::vector<Entry> entries_;
  std::optional<std::string> endEntry_ = std::string(kEntrySize, '\0');
  std::vector<std::size_t> storageOrder_;
  std::string trailing_;
  std::optional<std::size_t> cutTo_;
};
