// SPDX-License-Identifier: MIT
// The record walker: the header as stored, then each record's form and values.
#include "slide/slide_records.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide/slide_record_kinds.h"
#include "slide/slide_writer.h"

namespace {

// The 31 bytes end with the test word at 29 and 30. The old form has no test word: its aspect
// takes 8 bytes from 23, so the fill word moves to 31 and a filler at 33 makes 34.
constexpr std::size_t kCurrentHeaderSize = 31;
constexpr std::size_t kOldHeaderSize = 34;

// Header offsets of the fields that the reader does not hand over (the
// layout beside the reader's header code).
constexpr std::size_t kIdentificationEndOffset = 16;
constexpr std::size_t kTypeOffset = 17;
constexpr std::size_t kLevelOffset = 18;
constexpr std::size_t kAspectOffset = 23;
constexpr std::size_t kFillWordOffset = 27;
constexpr std::size_t kTestWordOffset = 29;
constexpr std::size_t kOldFillWordOffset = 31;
constexpr std::size_t kOldFillerOffset = 33;

// A record's size follows from its kind alone, so Next can check that the whole record is present
// before Resolve reads past the first word. The default covers colour, end and skipped records.
std::size_t RecordSize(std::uint8_t kind) {
  if (kind <= kLastVectorKind) return 8;
  switch (kind) {
    case kOffsetVectorKind: return 5;
    case kSolidFillKind: return 6;
    case kCommonEndpointKind: return 3;
    default: return 2;
  }
}

// Ignores the slide's byte order, for the fields stored low byte first whatever the test word
// says.
std::uint16_t LowFirstWord(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

}  // namespace

// The reader checks the header first, so the direct reads from bytes below happen only on a header
// it has accepted. Until then ended_ stays true, which makes Next return false after a failed
// Start. On success the walk's state is reset, so one walker can take slide after slide.
SlideResult SlideRecordWalker::Start(const std::uint8_t* bytes, std::size_t size) {
  bytes_ = bytes;
  size_ = size;
  offset_ = 0;
  ended_ = true;
  reader_.UseSlideBytes(bytes, size);
  damage_ = reader_.ReadSlideHeader();
  if (damage_.Failed()) return damage_;
  const SlideHeader& read = reader_.Header();
  header_ = StoredSlideHeader{};
  header_.identificationEnd = bytes[kIdentificationEndOffset];
  header_.type = bytes[kTypeOffset];
  header_.level = bytes[kLevelOffset];
  header_.highX = read.highX;
  header_.highY = read.highY;
  // Must be set before the fill word is read below, because WordAt takes its byte order from here.
  header_.highByteFirst = read.highByteFirst;
  if (header_.level == kOldSlideLevel) {
    headerSize_ = kOldHeaderSize;
    header_.aspect = read.aspect;
    header_.fillWord = LowFirstWord(bytes + kOldFillWordOffset);
    header_.oldFiller = bytes[kOldFillerOffset];
  } else {
    headerSize_ = kCurrentHeaderSize;
    // Joined as unsigned, so that a set top bit is not shifted into a signed value. Bytes 80 96 98
    // 00 give the words 0x9680 and 0x0098, hence 0x00989680, or 10,000,000.
    header_.aspectValue = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(LowFirstWord(bytes + kAspectOffset)) |
        (static_cast<std::uint32_t>(LowFirstWord(bytes + kAspectOffset + 2)) << 16));
    header_.aspect = read.aspect;
    // The test word as its byte order stores it; a high-byte-first slide's is
    // kSlideTestWord by definition.
    header_.fillWord =
        read.highByteFirst ? WordAt(kFillWordOffset) : LowFirstWord(bytes + kFillWordOffset);
    header_.testWord =
        read.highByteFirst ? kSlideTestWord : LowFirstWord(bytes + kTestWordOffset);
  }
  offset_ = headerSize_;
  ended_ = false;
  lastX_ = 0;
  lastY_ = 0;
  color_ = kStartColor;
  fillActive_ = false;
  fillCount_ = 0;
  return damage_;
}

// Checks no bounds: the caller must know that offset and offset + 1 lie within the slide. Bytes 12
// 34 give 0x1234 high byte first, else 0x3412.
std::uint16_t SlideRecordWalker::WordAt(std::size_t offset) const {
  const std::uint8_t first = bytes_[offset];
  const std::uint8_t second = bytes_[offset + 1];
  return header_.highByteFirst ? static_cast<std::uint16_t>((first << 8) | second)
                               : static_cast<std::uint16_t>(first | (second << 8));
}

// On damage offset_ stays at the damaged record, and every later call returns false until a new
// Start. A record cut short leaves *record untouched, while a fill over the limit has already
// overwritten it.
bool SlideRecordWalker::Next(SlideRecord* record) {
  if (ended_) return false;
  // A slide without an end record stops here once its bytes run out. The subtraction cannot wrap,
  // since offset_ moves only over records known to fit.
  if (size_ - offset_ < 2) {
    ended_ = true;
    damage_ = {kSlideReadError};
    return false;
  }
  const std::uint16_t firstWord = WordAt(offset_);
  const auto kind = static_cast<std::uint8_t>(firstWord >> 8);
  const auto field = static_cast<std::uint8_t>(firstWord & 0xFF);
  const std::size_t size = RecordSize(kind);
  if (size_ - offset_ < size) {
    ended_ = true;
    damage_ = {kSlideReadError};
    return false;
  }
  *record = SlideRecord{};
  record->offset = static_cast<std::int64_t>(offset_);
  record->size = size;
  if (!Resolve(kind, field, record)) {
    ended_ = true;
    damage_ = {kComplexFillError};
    return false;
  }
  offset_ += size;
  // The end record is itself returned with true; the call after it returns false.
  ended_ = kind == kEndOfSlide;
  return true;
}

// The record's values and what it does to the walk's state, as the reader's
// record steps have it. False for the vertex that passes the fill limit.
bool SlideRecordWalker::Resolve(std::uint8_t kind, std::uint8_t field, SlideRecord* record) {
  const std::uint8_t* const at = bytes_ + offset_;
  auto setValues = [record](std::initializer_list<int> values) {
    for (int value : values) record->values[record->valueCount++] = value;
  };
  auto drawn = [this, record](SlidePoint from, SlidePoint to) {
    record->from = from;
    record->to = to;
    record->color = color_;
  };
  if (kind <= kLastVectorKind) {
    record->form = SlideRecordForm::kVector;
    const SlidePoint from{SignedWord(WordAt(offset_)), SignedWord(WordAt(offset_ + 2))};
    const SlidePoint to{SignedWord(WordAt(offset_ + 4)), SignedWord(WordAt(offset_ + 6))};
    setValues({from.x, from.y, to.x, to.y});
    drawn(from, to);
    // Later offsets count from this vector's start, not its end.
    lastX_ = from.x;
    lastY_ = from.y;
    return true;
  }
  // Bytes 2, 3 and 4 lie in this order in either byte order.
  if (kind == kOffsetVectorKind) {
    record->form = SlideRecordForm::kOffsetVector;
    const int fromDx = SignedByte(field);
    const int fromDy = SignedByte(at[2]);
    const int toDx = SignedByte(at[3]);
    const int toDy = SignedByte(at[4]);
    setValues({fromDx, fromDy, toDx, toDy});
    // Both ends are measured from the old last point, so it is updated only after drawing. From
    // last X 100, stored bytes FF and 05 are -1 and 5: the vector runs from 99 to 105, and 99
    // becomes the last X.
    const SlidePoint from{WrapAdd(lastX_, fromDx), WrapAdd(lastY_, fromDy)};
    drawn(from, {WrapAdd(lastX_, toDx), WrapAdd(lastY_, toDy)});
    lastX_ = from.x;
    lastY_ = from.y;
    return true;
  }
  if (kind == kCommonEndpointKind) {
    record->form = SlideRecordForm::kCommonEndpoint;
    const int dx = SignedByte(field);
    const int dy = SignedByte(at[2]);
    setValues({dx, dy});
    const SlidePoint to{WrapAdd(lastX_, dx), WrapAdd(lastY_, dy)};
    drawn({lastX_, lastY_}, to);
    // Here the last point moves to the vector's end, so successive records of this kind draw a
    // connected line.
    lastX_ = to.x;
    lastY_ = to.y;
    return true;
  }
  if (kind == kColorKind) {
    record->form = SlideRecordForm::kColor;
    setValues({field});
    color_ = field;
    return true;
  }
  if (kind == kSolidFillKind) {
    const std::int16_t x = SignedWord(WordAt(offset_ + 2));
    const std::int16_t y = SignedWord(WordAt(offset_ + 4));
    setValues({x, y});
    record->otherByte = field;
    if (y < 0) {
      // Opening and closing records look the same, so only the current state tells them apart.
      fillActive_ = !fillActive_;
      if (fillActive_) fillCount_ = 1;
      record->form = fillActive_ ? SlideRecordForm::kFillStart : SlideRecordForm::kFillEnd;
      return true;
    }
    record->form = SlideRecordForm::kFillVertex;
    fillCount_ += 1;
    // The opening set the count to 1, so the fifteenth vertex brings it to 16 and passes; the
    // sixteenth makes 17 and fails.
    return fillCount_ <= kFillCountLimit;
  }
  record->form = kind == kEndOfSlide ? SlideRecordForm::kEnd : SlideRecordForm::kSkipped;
  record->otherByte = field;
  record->bytes[0] = at[0];
  record->bytes[1] = at[1];
  return true;
}
