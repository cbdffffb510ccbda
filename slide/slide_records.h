// SPDX-License-Identifier: MIT
// The records of a slide as stored: each one's form, offset and stored values,
// with the vector it draws, for programs that show or copy a slide's records.
#pragma once

#include <cstddef>
#include <cstdint>

#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide/slide_writer.h"

// The form of a record as the slide stores it.
enum class SlideRecordForm {
  kVector,          // 8 bytes: from-X, from-Y, to-X, to-Y
  kOffsetVector,    // 5 bytes: from-dX, from-dY, to-dX, to-dY from the last point
  kCommonEndpoint,  // 3 bytes: dX, dY from the last point, which moves there
  kColor,           // 2 bytes: the colour of the vectors that follow
  kFillStart,       // 6 bytes: a negative Y that opens a fill
  kFillVertex,      // 6 bytes: a vertex, Y of 0 or more
  kFillEnd,         // 6 bytes: a negative Y that closes a fill
  kEnd,             // 2 bytes: the end of the slide
  kSkipped,         // 2 bytes of a kind 0x80..0xFA, which readers skip
};

// One record. values holds the stored values in the order above (a point's
// X and Y for the fill forms, the colour, nothing for the end), valueCount
// of them; otherByte is the byte that readers do not examine (the first of a
// fill record, the second of an end record). A skipped record's bytes are in
// bytes, in file order.
struct SlideRecord {
  SlideRecordForm form = SlideRecordForm::kEnd;
  std::int64_t offset = 0;  // from the slide's first byte
  std::size_t size = 0;
  int values[4] = {};
  std::size_t valueCount = 0;
  std::uint8_t otherByte = 0;
  std::uint8_t bytes[2] = {};
  // For the three vector forms: the screen points drawn and their colour.
  SlidePoint from;
  SlidePoint to;
  std::uint16_t color = 0;
};

// Walks the records of a slide held in memory, from its header to its end
// record or the first damage, with the same checks as SlideReader and the
// same reports. It holds a reader for the header (64 KiB), so programs keep
// one at module level; it never ends the process.
class SlideRecordWalker {
 public:
  SlideRecordWalker() : reader_(noOutput_) {}
  SlideRecordWalker(const SlideRecordWalker&) = delete;
  SlideRecordWalker& operator=(const SlideRecordWalker&) = delete;

  // Starts on the slide in size bytes at bytes, which must stay valid while
  // it is walked, and checks its header; a failure is the header's damage,
  // at offset 0.
  SlideResult Start(const std::uint8_t* bytes, std::size_t size);

  // The header as stored, after a Start that succeeded.
  const StoredSlideHeader& Header() const { return header_; }

  // The header's size: 31 bytes, or 34 in the old form.
  std::size_t HeaderSize() const { return headerSize_; }

  // The next record into *record: false after the end record, or at damage
  // (a record cut short, a missing end record, a fill of too many vertices),
  // which Damage then gives.
  bool Next(SlideRecord* record);

  // What stopped the walk: nothing after the end record, else the reader's
  // report on the damage.
  SlideResult Damage() const { return damage_; }

  // Where the next record starts; after damage, where the damaged record does.
  std::size_t Offset() const { return offset_; }

 private:
  std::uint16_t WordAt(std::size_t offset) const;
  bool Resolve(std::uint8_t kind, std::uint8_t field, SlideRecord* record);

  NoSlideOutput noOutput_;
  SlideReader reader_;
  const std::uint8_t* bytes_ = nullptr;
  std::size_t size_ = 0;
  std::size_t offset_ = 0;
  std::size_t headerSize_ = 0;
  StoredSlideHeader header_;
  SlideResult damage_;
  bool ended_ = true;
  std::int16_t lastX_ = 0;
  std::int16_t lastY_ = 0;
  std::uint16_t color_ = kStartColor;
  bool fillActive_ = false;
  int fillCount_ = 0;
};
