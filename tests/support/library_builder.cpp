// SPDX-License-Identifier: MIT
// Builds AutoCAD slide libraries byte by byte, well-formed or malformed.
#include "tests/support/library_builder.h"

#include <fstream>
#include <stdexcept>

namespace {

// Turns a description of a slide library into its bytes. Slide() adds entries and the other
// setters only record what differs; nothing is laid out before Bytes() writes header, directory,
// end entry, slides and trailing bytes. The addresses in the directory come from StoredAddress,
// which walks the same storage order and gaps as Bytes(), so a change to one layout needs the same
// change in the other. Setters that take an entry number need its Slide() call first, as at()
// throws for an unknown entry.
void AppendAddress(std::string& bytes, std::uint32_t address) {
  for (int byteIndex = 0; byteIndex < 4; ++byteIndex) {
    bytes += static_cast<char>((address >> (8 * byteIndex)) & 0xFF);
  }
}

void RequireSize(const std::string& bytes, std::size_t size, const char* what) {
  if (bytes.size() != size)
    throw std::invalid_argument(std::string(what) + " of the wrong size");
}

}  // namespace

LibraryBuilder& LibraryBuilder::Slide(std::string name, std::string slideBytes) {
  // At most 31 bytes leave room for one NUL in the 32-byte field. A field without a NUL can be
  // given through NameField.
  if (name.size() >= kNameFieldSize)
    throw std::invalid_argument("a name holds at most 31 bytes");
  entries_.push_back({std::move(name), std::move(slideBytes), {}, {}, {}});
  return *this;
}

LibraryBuilder& LibraryBuilder::Header(std::string headerBytes) {
  RequireSize(headerBytes, kHeaderSize, "a header");
  header_ = std::move(headerBytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::WithoutEndEntry() {
  endEntry_.reset();
  return *this;
}

LibraryBuilder& LibraryBuilder::EndEntry(std::string entryBytes) {
  RequireSize(entryBytes, kEntrySize, "an end entry");
  endEntry_ = std::move(entryBytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::NameField(std::size_t entry, std::string fieldBytes) {
  RequireSize(fieldBytes, kNameFieldSize, "a name field");
  entries_.at(entry).nameField = std::move(fieldBytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::Address(std::size_t entry, std::uint32_t address) {
  entries_.at(entry).address = address;
  return *this;
}

LibraryBuilder& LibraryBuilder::StoreInOrder(std::vector<std::size_t> entries) {
  // Only the count is checked, against the entries added so far, so this call belongs after the
  // last Slide(). A number given twice leaves another entry out, and StoredAddress throws for that
  // one.
  if (entries.size() != entries_.size()) throw std::invalid_argument("every entry once");
  storageOrder_ = std::move(entries);
  return *this;
}

LibraryBuilder& LibraryBuilder::GapBefore(std::size_t entry, std::string bytes) {
  entries_.at(entry).gapBefore = std::move(bytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::Trailing(std::string bytes) {
  trailing_ = std::move(bytes);
  return *this;
}

LibraryBuilder& LibraryBuilder::CutTo(std::size_t byteCount) {
  cutTo_ = byteCount;
  return *this;
}

std::vector<std::size_t> LibraryBuilder::StorageOrder() const {
  // An empty order stands for directory order.
  if (!storageOrder_.empty()) return storageOrder_;
  std::vector<std::size_t> order;
  for (std::size_t entry = 0; entry < entries_.size(); ++entry) order.push_back(entry);
  return order;
}

std::size_t LibraryBuilder::DirectorySize() const {
  // Two entries give 32 + 2 * 36 + 36 = 140 bytes, or 104 without the end entry.
  return kHeaderSize + kEntrySize * entries_.size() + (endEntry_ ? kEntrySize : 0);
}

// Adds up what is stored before the slide, its own gap included. With two entries, slides of 10
// and 20 bytes, the order {1, 0} and a gap of 5 before entry 0, entry 1 lies at 140 and entry 0 at
// 140 + 20 + 5 = 165.
std::uint32_t LibraryBuilder::StoredAddress(std::size_t entry) const {
  std::size_t offset = DirectorySize();
  for (std::size_t stored : StorageOrder()) {
    offset += entries_[stored].gapBefore.size();
    if (stored == entry) return static_cast<std::uint32_t>(offset);
    offset += entries_[stored].slideBytes.size();
  }
  throw std::out_of_range("no such entry");
}

std::uint32_t LibraryBuilder::ExtentSize(std::size_t entry) const {
  const std::vector<std::size_t> order = StorageOrder();
  for (std::size_t position = 0; position < order.size(); ++position) {
    if (order[position] != entry) continue;
    std::size_t size = entries_[entry].slideBytes.size();
    // The gap counted is that of the next slide stored, not the entry's own. A gap before the
    // first stored slide therefore belongs to no extent.
    size += position + 1 < order.size() ? entries_[order[position + 1]].gapBefore.size()
                                        : trailing_.size();
    return static_cast<std::uint32_t>(size);
  }
  throw std::out_of_range("no such entry");
}

std::string LibraryBuilder::Bytes() const {
  std::string bytes = header_;
  for (std::size_t entry = 0; entry < entries_.size(); ++entry) {
    const Entry& item = entries_[entry];
    if (item.nameField) {
      bytes += *item.nameField;
    } else {
      bytes += item.name;
      bytes.append(kNameFieldSize - item.name.size(), '\0');
    }
    // A given address changes only this field; the slide stays where the storage order puts it.
    AppendAddress(bytes, item.address ? *item.address : StoredAddress(entry));
  }
  if (endEntry_) bytes += *endEntry_;
  for (std::size_t stored : StorageOrder()) {
    bytes += entries_[stored].gapBefore;
    bytes += entries_[stored].slideBytes;
  }
  bytes += trailing_;
  // The cut comes last, so the addresses still describe the uncut file. A cut to the full size is
  // allowed and changes nothing.
  if (cutTo_) {
    if (*cutTo_ > bytes.size()) throw std::invalid_argument("cut beyond the end");
    bytes.resize(*cutTo_);
  }
  return bytes;
}

void LibraryBuilder::WriteTo(const std::string& path) const {
  const std::string bytes = Bytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // Checked after close, so that this one test covers a failed open, write or final flush.
  if (!file) throw std::runtime_error("cannot write the library " + path);
}
