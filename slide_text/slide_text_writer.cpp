// SPDX-License-Identifier: MIT
// The text writer: the header line, one line per record, a library's
// directory and members, damage, raw bytes.
#include "slide_text/slide_text_writer.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_reader.h"
#include "slide/slide_records.h"
#include "slide/slide_writer.h"
#include "slide_library/library_directory.h"
#include "slide_text/text_words.h"

namespace {

// A library's header, each entry (a 32-byte name field and a 4-byte address)
// and the end entry.
constexpr std::size_t kLibraryHeaderSize = 32;
// A 32-byte name field and a 4-byte address. Entry n, counted from 1, starts at 32 + 36 * (n - 1),
// so the third entry is at byte 104; the damage offset and the place of the end entry both rest on
// this.
constexpr std::size_t kEntrySize = 36;

constexpr char kHexDigits[] = "0123456789ABCDEF";

// The aspect value is the ratio times 10,000,000: seven decimals say it exactly.
constexpr int kAspectDecimals = 7;

// Compares the text of the failure, not its address. A failure that matches none of the three is
// reported as cut short, so a new kind of walker failure needs its own line here or it gets that
// word.
std::string_view SlideDamageWord(std::string_view failure) {
  if (failure == kNotASlideError) return kNotASlideWord;
  if (failure == kMalformedSlideError) return kBadScreenWord;
  if (failure == kComplexFillError) return kFillTooLongWord;
  return kCutShortWord;
}

// Called only once a fault is known: kNone would fall to the default and be called not a library,
// just as kNotALibrary is.
std::string_view DirectoryDamageWord(DirectoryFault fault) {
  switch (fault) {
    case DirectoryFault::kNoEndEntry: return kNoDirectoryEndWord;
    case DirectoryFault::kNameWithoutNul: return kNameWithoutNulWord;
    case DirectoryFault::kBytesAfterName: return kBytesAfterNameWord;
    case DirectoryFault::kAddressPastEnd: return kAddressPastEndWord;
    case DirectoryFault::kAddressInDirectory: return kAddressInDirectoryWord;
    case DirectoryFault::kSharedAddress: return kSharedAddressWord;
    default: return kNotALibraryWord;
  }
}

// Any form without a case of its own gets the end word, so a form added to SlideRecordForm must be
// added here too, or its records would read as the end of the slide.
std::string_view RecordWord(SlideRecordForm form) {
  switch (form) {
    case SlideRecordForm::kVector: return kVectorWord;
    case SlideRecordForm::kOffsetVector: return kOffsetWord;
    case SlideRecordForm::kCommonEndpoint: return kCommonEndWord;
    case SlideRecordForm::kColor: return kColourWord;
    case SlideRecordForm::kFillStart: return kFillStartWord;
    case SlideRecordForm::kFillVertex: return kFillVertexWord;
    case SlideRecordForm::kFillEnd: return kFillEndWord;
    case SlideRecordForm::kSkipped: return kSkippedWord;
    default: return kEndWord;
  }
}

// Picks the records whose line also shows the resolved points and colour. Fill vertices are left
// out, so their lines hold just their own values.
bool DrawsVector(SlideRecordForm form) {
  return form == SlideRecordForm::kVector || form == SlideRecordForm::kOffsetVector ||
         form == SlideRecordForm::kCommonEndpoint;
}

}  // namespace

// Resets all state left by an earlier call, so one writer can serve many files. The work below
// fills buffer_ line by line; WriteDamageLine marks the result as damaged and Flush records the
// sink's code, and both are returned together. Damage does not stop the text, and a failed sink
// does not stop the walk.
SlideTextResult SlideTextWriter::Write(const std::uint8_t* bytes, std::size_t size,
                                       ByteSink& sink, std::string_view lineEnd) {
  sink_ = &sink;
  lineEnd_ = lineEnd;
  result_ = SlideTextResult{};
  used_ = 0;
  // Whatever does not start as a library is taken for a slide, so bytes of neither kind still give
  // a text: a damage line, then the raw bytes.
  if (StartsAsLibrary(bytes, size)) {
    WriteLibrary(bytes, size);
  } else {
    WriteSlide(bytes, size, 0);
  }
  // EndLine flushes only when room runs low, so the last lines are still in the buffer here.
  Flush();
  return result_;
}

// A slide at baseOffset of its file: its records up to the end record, then
// the bytes after it; or up to damage, then the bytes from the damaged record
// on, so that the text holds every byte.
void SlideTextWriter::WriteSlide(const std::uint8_t* bytes, std::size_t size,
                                 std::int64_t baseOffset) {
  // Start begins the walk afresh, which lets one walker serve each member of a library in turn. If
  // it fails there is no header to show, so the whole extent goes out as raw bytes.
  const SlideResult started = walker_.Start(bytes, size);
  if (started.Failed()) {
    WriteDamageLine(baseOffset, SlideDamageWord(started.failure));
    WriteBytesLines(bytes, size);
    return;
  }
  WriteHeaderLine(walker_.Header());
  SlideRecord record;
  while (walker_.Next(&record)) WriteRecordLine(record);
  const std::size_t restOffset = walker_.Offset();
  if (walker_.Damage().Failed()) {
    // The walker counts from the slide's own start, and the text gives offsets in the file: damage
    // 40 bytes into a member at address 200 is shown at 240.
    WriteDamageLine(baseOffset + static_cast<std::int64_t>(restOffset),
                    SlideDamageWord(walker_.Damage().failure));
  }
  WriteBytesLines(bytes + restOffset, size - restOffset);
}

// The directory in its order, the bytes between it and the first slide, then
// the slides in the order of their addresses, each with the bytes of its
// extent.
void SlideTextWriter::WriteLibrary(const std::uint8_t* bytes, std::size_t size) {
  std::vector<LibraryEntry> entries;
  const DirectoryCheck check = ReadLibraryDirectory(bytes, size, entries);
  if (check.fault != DirectoryFault::kNone) {
    // With no end entry, the fault lies just after the last entry read: two entries give number 3,
    // hence offset 32 + 36 * 2 = 104. For the other faults the number is raised to at least 1,
    // since the subtraction below is unsigned and 0 would wrap.
    const std::size_t entryNumber = check.fault == DirectoryFault::kNoEndEntry
                                        ? entries.size() + 1
                                        : std::max<std::size_t>(check.entryNumber, 1);
    const std::size_t offset = check.fault == DirectoryFault::kNotALibrary
                                   ? 0
                                   : kLibraryHeaderSize + kEntrySize * (entryNumber - 1);
    WriteDamageLine(static_cast<std::int64_t>(offset), DirectoryDamageWord(check.fault));
    // A faulty directory yields no entry lines at all: the whole file follows as raw bytes, from
    // its first byte and not from the damage offset.
    WriteBytesLines(bytes, size);
    return;
  }
  AppendWord(kLibraryWord);
  EndLine();
  for (const LibraryEntry& entry : entries) {
    AppendWord(kEntryWord);
    WriteName(reinterpret_cast<const std::uint8_t*>(entry.name.data()), entry.name.size());
    AppendWord(kAddressWord);
    AppendNumber(entry.address);
    AppendWord(kSizeWord);
    AppendNumber(entry.extentSize);
    EndLine();
  }
  const std::size_t endEntryOffset = kLibraryHeaderSize + kEntrySize * entries.size();
  AppendWord(kDirectoryEndWord);
  // The end entry's first byte is NUL; the others are shown where any is not.
  const std::uint8_t* const endEntry = bytes + endEntryOffset;
  // When one of these 35 bytes is not zero, all 35 are written, so that each keeps its position; a
  // bare directory end word stands for zeros throughout.
  if (std::any_of(endEntry + 1, endEntry + kEntrySize,
                  [](std::uint8_t byte) { return byte; })) {
    for (std::size_t i = 1; i < kEntrySize; ++i) AppendHexByte(endEntry[i]);
  }
  EndLine();
  std::vector<const LibraryEntry*> byAddress;
  for (const LibraryEntry& entry : entries) byAddress.push_back(&entry);
  // Sorts pointers, so entries keeps the directory's order and the names and extents stay where
  // they are.
  std::sort(byAddress.begin(), byAddress.end(),
            [](const LibraryEntry* left, const LibraryEntry* right) {
              return left->address < right->address;
            });
  const std::size_t directoryEnd = endEntryOffset + kEntrySize;
  // With no entries, everything after the directory counts as the gap and is written as raw bytes.
  // The subtraction below is unsigned and needs the first address at or past the directory's end;
  // an address inside it is one of the faults that returned above.
  const std::size_t firstAddress = byAddress.empty() ? size : byAddress.front()->address;
  WriteBytesLines(bytes + directoryEnd, firstAddress - directoryEnd);
  for (const LibraryEntry* entry : byAddress) {
    AppendWord(kMemberWord);
    WriteName(reinterpret_cast<const std::uint8_t*>(entry->name.data()), entry->name.size());
    AppendWord(kAddressWord);
    AppendNumber(entry->address);
    EndLine();
    // The walk is held to the member's extent, so bytes between its end record and the next member
    // come out as raw bytes under this member.
    WriteSlide(bytes + entry->address, static_cast<std::size_t>(entry->extentSize),
               entry->address);
  }
}

// The two forms share the line's frame but differ in two places: the old form gives the aspect as
// a floating value and has a filler, the current form gives a scaled integer and has a test word.
void SlideTextWriter::WriteHeaderLine(const StoredSlideHeader& header) {
  const bool oldForm = header.level == kOldSlideLevel;
  AppendWord(kSlideWord);
  AppendWord(oldForm ? kOldFormWord : kCurrentFormWord);
  AppendWord(kNulWord);
  AppendNumber(header.identificationEnd);
  AppendWord(kTypeWord);
  AppendNumber(header.type);
  AppendWord(kLevelWord);
  AppendNumber(header.level);
  AppendWord(kScreenWord);
  AppendNumber(header.highX);
  AppendNumber(header.highY);
  AppendWord(kAspectWord);
  char number[32];
  if (oldForm) {
    // The exact bits come first because they hold the value whatever it is; the decimal after them
    // is for people. An aspect of 1.5 gives 0x3FF8000000000000 1.5.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &header.aspect, sizeof bits);
    Append(" 0x");
    for (int shift = 60; shift >= 0; shift -= 4)
      Append({&kHexDigits[(bits >> shift) & 0xF], 1});
    // Without a precision, to_chars gives the shortest decimal that reads back as the same value,
    // and it does not depend on the locale. It adds no NUL, so the length comes from the returned
    // pointer.
    const std::to_chars_result shown =
        std::to_chars(number, number + sizeof number, header.aspect);
    Append(" ");
    Append({number, static_cast<std::size_t>(shown.ptr - number)});
  } else {
    AppendNumber(header.aspectValue);
    // The reader accepts only aspects of 0.1 and more: never negative.
    const std::int64_t whole = header.aspectValue / 10000000;
    // Filled from the last digit backwards to a fixed seven places, which keeps leading zeros:
    // 10500000 leaves a fraction of 500000 and is shown as 1.0500000.
    std::int64_t fraction = header.aspectValue % 10000000;
    AppendNumber(whole);
    for (int i = kAspectDecimals - 1; i >= 0; --i) {
      number[i] = static_cast<char>('0' + fraction % 10);
      fraction /= 10;
    }
    Append(".");
    Append({number, static_cast<std::size_t>(kAspectDecimals)});
  }
  AppendWord(kFillWordWord);
  AppendNumber(header.fillWord);
  if (oldForm) {
    AppendWord(kFillerWord);
    AppendNumber(header.oldFiller);
  } else {
    AppendWord(kTestWord);
    Append(" 0x");
    for (int shift = 12; shift >= 0; shift -= 4) {
      Append({&kHexDigits[(header.testWord >> shift) & 0xF], 1});
    }
  }
  AppendWord(header.highByteFirst ? kHighByteFirstWord : kLowByteFirstWord);
  EndLine();
}

void SlideTextWriter::WriteRecordLine(const SlideRecord& record) {
  Append(RecordWord(record.form));
  // A skipped record has no decoded values to show, so its two bytes are given as they stand.
  if (record.form == SlideRecordForm::kSkipped) {
    AppendHexByte(record.bytes[0]);
    AppendHexByte(record.bytes[1]);
    EndLine();
    return;
  }
  for (std::size_t i = 0; i < record.valueCount; ++i) AppendNumber(record.values[i]);
  const bool hasOtherByte = record.form == SlideRecordForm::kFillStart ||
                            record.form == SlideRecordForm::kFillVertex ||
                            record.form == SlideRecordForm::kFillEnd ||
                            record.form == SlideRecordForm::kEnd;
  // Written only when it is not zero, so a line without the byte word means zero and nothing is
  // lost.
  if (hasOtherByte && record.otherByte != 0) {
    AppendWord(kByteWord);
    AppendNumber(record.otherByte);
  }
  // These follow from the record and those before it, and are shown for the person reading. The
  // text reader has a fault, kPointsDiffer, for a line where they disagree with the record, so an
  // edit to the values must carry over to them.
  if (DrawsVector(record.form)) {
    AppendPoint(record.from);
    AppendPoint(record.to);
    AppendWord(kColourWord);
    AppendNumber(record.color);
  }
  EndLine();
}

// The only place that sets the damaged flag, so each kind of damage must be reported through here
// to reach the caller.
void SlideTextWriter::WriteDamageLine(std::int64_t offset, std::string_view what) {
  result_.damaged = true;
  Append(kDamageWord);
  AppendWord(kAtWord);
  AppendNumber(offset);
  AppendWord(what);
  EndLine();
}

// Writes no line at all for size 0, so callers pass an empty rest or gap without a check.
void SlideTextWriter::WriteBytesLines(const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const std::size_t lineSize = std::min(size, kMostBytesALine);
    Append(kBytesWord);
    for (std::size_t i = 0; i < lineSize; ++i) AppendHexByte(bytes[i]);
    EndLine();
    bytes += lineSize;
    size -= lineSize;
  }
}

// In double quotes: the bytes from ! to ~ as they are, but the quote and the
// backslash, and every other byte as \xHH, so that a name reads back whatever
// it holds and never breaks its line.
void SlideTextWriter::WriteName(const std::uint8_t* name, std::size_t size) {
  Append(" \"");
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t byte = name[i];
    // The blank is escaped as well, so a quoted name never holds one: A B becomes "A\x20B". Each
    // escape has exactly two digits, so a digit after it in the name cannot be taken for part of
    // it.
    if (byte > ' ' && byte < 0x7F && byte != '"' && byte != '\\') {
      const char shown = static_cast<char>(byte);
      Append({&shown, 1});
    } else {
      const char escaped[] = {'\\', 'x', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
      Append({escaped, sizeof escaped});
    }
  }
  Append("\"");
}

// Does not check for room. It relies on EndLine leaving kLongestLineSize bytes free, so a change
// that makes a line longer must keep that constant large enough, line end included.
void SlideTextWriter::Append(std::string_view text) {
  std::memcpy(buffer_ + used_, text.data(), text.size());
  used_ += text.size();
}

// Words after the first of a line, and every value, follow one blank.
void SlideTextWriter::AppendWord(std::string_view word) {
  // An empty buffer also means the start of a line, because flushes come only after a whole line.
  // The newline test needs a lineEnd_ that ends in LF, as both LF and CR LF do.
  if (used_ > 0 && buffer_[used_ - 1] != '\n') Append(" ");
  Append(word);
}

void SlideTextWriter::AppendNumber(std::int64_t value) {
  Append(" ");
  AppendDigits(value);
}

void SlideTextWriter::AppendDigits(std::int64_t value) {
  char digits[24];
  std::size_t count = 0;
  // Negating in unsigned arithmetic keeps the lowest 64-bit value defined, where -value would
  // overflow. Its 19 digits fit the array.
  std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  // Runs at least once, so zero gives one digit. Digits come out lowest first and are appended
  // from the back: -120 is stored as 0, 2, 1 and written as -120.
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) Append("-");
  while (count > 0) Append({&digits[--count], 1});
}

void SlideTextWriter::AppendHexByte(std::uint8_t byte) {
  const char hex[] = {' ', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
  Append({hex, sizeof hex});
}

void SlideTextWriter::AppendPoint(SlidePoint point) {
  Append(" (");
  AppendDigits(point.x);
  Append(",");
  AppendDigits(point.y);
  Append(")");
}

void SlideTextWriter::EndLine() {
  Append(lineEnd_);
  // Restores the room that the next line needs. Testing here, and not in Append, means the sink
  // gets whole lines only.
  if (kBufferSize - used_ < kLongestLineSize) Flush();
}

void SlideTextWriter::Flush() {
  if (used_ == 0) return;
  // After the first failure the sink is not called again and its code is kept. The buffer is still
  // emptied below, so later lines are dropped and cannot overrun it.
  if (result_.ioCode == kFileOk) {
    result_.ioCode = sink_->Write(reinterpret_cast<const std::uint8_t*>(buffer_), used_);
  }
  used_ = 0;
}
