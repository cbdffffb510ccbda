// SPDX-License-Identifier: MIT
// A reading of slide bytes made from the slide format alone.
#include "tests/faults/slide_model.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tests/support/slide_format_facts.h"

namespace {

// Walks the bytes of one slide and records what a conversion of it should give: the scale, the
// vectors, the end of each record handled and the message on failure. ModelConvert checks the
// length and signature, lets OldHeader or CurrentHeader read the header according to the level
// byte, then steps through the records until the end record or an error. The last point, the
// colour and the fill count carry over from record to record. What was gathered before an error
// stays in the result.
constexpr const char* kReadError = "Read error";
constexpr const char* kNotASlide = "Soubor neni AutoCAD-slide!";
constexpr const char* kMalformed = "Nespr.struktura AutoCAD-slide!";
constexpr const char* kComplexSolid = "\aSlozity SOLID!";

std::uint8_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]);
}

// The bytes 34 12 give 0x1234 with the low byte first, and so do 12 34 with highByteFirst. The
// caller must make sure that both bytes exist.
std::int16_t Word(std::string_view bytes, std::size_t at, bool highByteFirst = false) {
  const std::uint8_t low = Byte(bytes, at + (highByteFirst ? 1 : 0));
  const std::uint8_t high = Byte(bytes, at + (highByteFirst ? 0 : 1));
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::int8_t Offset(std::string_view bytes, std::size_t at) {
  return static_cast<std::int8_t>(Byte(bytes, at));
}

// The sum is formed as int and cut to 16 bits, so coordinates wrap: 32767 + 1 becomes -32768.
std::int16_t Moved(std::int16_t coordinate, std::int8_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(coordinate + offset));
}

// The slide's header as far as the records need it; an empty message when it passes.
struct ModelHeader {
  std::string message;
  bool highByteFirst = false;
  std::size_t size = kSlideHeaderSize;
};

// A screen that gives a scale: both sides and an aspect of at least 0.1.
bool ScreenUsable(std::int16_t highX, std::int16_t highY, double aspect) {
  // A NaN fails either way, but an infinite aspect would pass the lower bound without isfinite.
  // Negative sides are accepted.
  return highX != 0 && highY != 0 && std::isfinite(aspect) &&
         aspect >= kLowestAspectValue / kAspectDivisor;
}

// Level 1: HighX, HighY, the aspect as a double, then 3 bytes unread.
ModelHeader OldHeader(std::string_view slide, double* aspect, std::int16_t* highX,
                      std::int16_t* highY) {
  ModelHeader header;
  header.size = kOldSlideHeaderSize;
  if (slide.size() < kSlideHeaderSize) {
    header.message = kReadError;
    return header;
  }
  *highX = Word(slide, 19);
  *highY = Word(slide, 21);
  std::uint64_t bits = 0;
  // Runs from byte 30 down to 23, so the first byte ends up least significant whatever the host's
  // byte order.
  for (std::size_t index = 8; index-- > 0;) bits = bits << 8 | Byte(slide, 23 + index);
  std::memcpy(aspect, &bits, sizeof *aspect);
  if (!ScreenUsable(*highX, *highY, *aspect)) header.message = kMalformed;
  return header;
}

// Any other level: HighX, HighY, a 32-bit aspect value low byte first, the
// fill word and the test word that gives the byte order of the other words.
ModelHeader CurrentHeader(std::string_view slide, double* aspect, std::int16_t* highX,
                          std::int16_t* highY) {
  ModelHeader header;
  if (slide.size() < kSlideCheckedHeaderSize) {
    header.message = kReadError;
    return header;
  }
  // Each half passes through uint16_t to stop sign extension. For 10000000, which is 0x00989680,
  // the low half 0x9680 is negative as a Word and would otherwise overwrite the upper 16 bits with
  // ones.
  const auto aspectValue = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 23))) |
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 25))) << 16);
  *aspect = aspectValue / kAspectDivisor;
  // The byte order isn't known yet, but a zero side is zero in either order.
  if (!ScreenUsable(Word(slide, 19), Word(slide, 21), *aspect)) {
    header.message = kMalformed;
    return header;
  }
  // A slide cut off before this size keeps the low-first order here; ModelConvert then reports the
  // read error.
  if (slide.size() >= kSlideHeaderSize) {
    header.highByteFirst =
        Byte(slide, kTestWordOffset) == 0x12 && Byte(slide, kTestWordOffset + 1) == 0x34;
  }
  *highX = Word(slide, 19, header.highByteFirst);
  *highY = Word(slide, 21, header.highByteFirst);
  return header;
}

}  // namespace

ModelConversion ModelConvert(std::string_view slide) {
  ModelConversion model;
  if (slide.size() < kSlideIdentificationSize) {
    model.message = kReadError;
    return model;
  }
  if (slide.substr(0, kSlideSignature.size()) != kSlideSignature) {
    model.message = kNotASlide;
    return model;
  }
  double aspect = 0;
  std::int16_t highX = 0;
  std::int16_t highY = 0;
  const ModelHeader header = slide[kSlideLevelOffset] == kOldFormLevel
                                 ? OldHeader(slide, &aspect, &highX, &highY)
                                 : CurrentHeader(slide, &aspect, &highX, &highY);
  if (!header.message.empty()) {
    model.message = header.message;
    return model;
  }
  // Set before the length check below, so a truncated header still yields a scale while
  // headerAccepted stays false.
  const DrawingScale scale = DrawingScaleOf(highX, highY, aspect);
  model.scaleX = scale.x;
  model.scaleY = scale.y;
  if (slide.size() < header.size) {
    model.message = kReadError;
    return model;
  }
  model.headerAccepted = true;
  const bool highFirst = header.highByteFirst;

  std::int16_t lastX = 0;
  std::int16_t lastY = 0;
  std::uint16_t color = 7;  // the colour before any colour record
  bool fillActive = false;
  int fillCount = 0;
  std::size_t at = header.size;
  while (true) {
    if (at + 2 > slide.size()) {
      model.message = kReadError;
      return model;
    }
    // The kind is the first word's high byte; its low byte is a one-byte field.
    const std::uint8_t kind = Byte(slide, at + (highFirst ? 0 : 1));
    const std::size_t field = at + (highFirst ? 1 : 0);
    // The whole record must be present before any of it is handled, as the reads below don't check
    // bounds.
    if (at + SlideRecordSize(kind) > slide.size()) {
      model.message = kReadError;
      return model;
    }
    if (kind <= kLastVectorKind) {
      const std::int16_t x0 = Word(slide, at, highFirst);
      const std::int16_t y0 = Word(slide, at + 2, highFirst);
      model.vectors.push_back(
          {color, x0, y0, Word(slide, at + 4, highFirst), Word(slide, at + 6, highFirst)});
      // The start, not the end, becomes the last point: after (0,0)-(639,479) the next offsets
      // count from (0,0).
      lastX = x0;
      lastY = y0;
    } else if (kind == kOffsetVectorKind) {
      const std::int16_t x0 = Moved(lastX, Offset(slide, field));
      const std::int16_t y0 = Moved(lastY, Offset(slide, at + 2));
      // Both ends are offset from the previous last point, so it may change only after this.
      model.vectors.push_back({color, x0, y0, Moved(lastX, Offset(slide, at + 3)),
                               Moved(lastY, Offset(slide, at + 4))});
      lastX = x0;
      lastY = y0;
    } else if (kind == kSolidFillKind) {
      if (Word(slide, at + 4, highFirst) < 0) {
        fillActive = !fillActive;
        // The opening record counts as one, so the limit allows one vertex fewer than its value.
        if (fillActive) fillCount = 1;
      } else if (++fillCount > kFillCountLimit) {
        model.message = kComplexSolid;
        return model;
      }
    } else if (kind == kCommonEndpointKind) {
      const std::int16_t x1 = Moved(lastX, Offset(slide, field));
      const std::int16_t y1 = Moved(lastY, Offset(slide, at + 2));
      model.vectors.push_back({color, lastX, lastY, x1, y1});
      // Here the new end becomes the last point, so successive records of this kind form a chain.
      lastX = x1;
      lastY = y1;
    } else if (kind == kColorKind) {
      color = Byte(slide, field);
    }
    at += SlideRecordSize(kind);
    // Comes before the end test so that the end record is listed too; a record that fails is not.
    model.recordEnds.push_back(at);
    if (kind == kEndKind) return model;
  }
}
