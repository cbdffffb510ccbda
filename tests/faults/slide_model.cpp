// A reading of slide bytes made from the slide format alone.
#include "tests/faults/slide_model.h"

#include <cstdint>

#include "tests/support/slide_format_facts.h"

namespace {

constexpr const char* kReadError = "Read error";
constexpr const char* kNotASlide = "Soubor neni AutoCAD-slide!";
constexpr const char* kMalformed = "Nespr.struktura AutoCAD-slide!";
constexpr const char* kComplexSolid = "\aSlozity SOLID!";

std::int16_t Word(std::string_view bytes, std::size_t at) {
  const auto low = static_cast<std::uint8_t>(bytes[at]);
  const auto high = static_cast<std::uint8_t>(bytes[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | high << 8));
}

std::int8_t Offset(std::string_view bytes, std::size_t at) {
  return static_cast<std::int8_t>(static_cast<std::uint8_t>(bytes[at]));
}

std::int16_t Moved(std::int16_t coordinate, std::int8_t offset) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(coordinate + offset));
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
  if (slide.size() < kSlideCheckedHeaderSize) {
    model.message = kReadError;
    return model;
  }
  const std::int16_t highX = Word(slide, 19);
  const std::int16_t highY = Word(slide, 21);
  const auto aspectValue = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 23))) |
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 25))) << 16);
  // A screen without width or height has no scale.
  if (aspectValue < kLowestAspectValue || highX == 0 || highY == 0) {
    model.message = kMalformed;
    return model;
  }
  const DrawingScale scale = DrawingScaleOf(highX, highY, aspectValue);
  model.scaleX = scale.x;
  model.scaleY = scale.y;
  if (slide.size() < kSlideHeaderSize) {
    model.message = kReadError;
    return model;
  }
  model.headerAccepted = true;

  std::int16_t lastX = 0;
  std::int16_t lastY = 0;
  std::uint16_t color = 7;
  bool fillActive = false;
  int fillCount = 0;
  std::size_t at = kSlideHeaderSize;
  while (true) {
    if (at + 2 > slide.size()) {
      model.message = kReadError;
      return model;
    }
    const auto kind = static_cast<std::uint8_t>(slide[at + 1]);
    if (at + SlideRecordSize(kind) > slide.size()) {
      model.message = kReadError;
      return model;
    }
    if (kind <= kLastVectorKind) {
      const std::int16_t x0 = Word(slide, at);
      const std::int16_t y0 = Word(slide, at + 2);
      model.vectors.push_back({color, x0, y0, Word(slide, at + 4), Word(slide, at + 6)});
      lastX = x0;
      lastY = y0;
    } else if (kind == kOffsetVectorKind) {
      const std::int16_t x0 = Moved(lastX, Offset(slide, at));
      const std::int16_t y0 = Moved(lastY, Offset(slide, at + 2));
      model.vectors.push_back({color, x0, y0, Moved(lastX, Offset(slide, at + 3)),
                               Moved(lastY, Offset(slide, at + 4))});
      lastX = x0;
      lastY = y0;
    } else if (kind == kSolidFillKind) {
      if (Word(slide, at + 4) < 0) {
        fillActive = !fillActive;
        if (fillActive) fillCount = 1;
      } else if (++fillCount > kFillCountLimit) {
        model.message = kComplexSolid;
        return model;
      }
    } else if (kind == kCommonEndpointKind) {
      const std::int16_t x1 = Moved(lastX, Offset(slide, at));
      const std::int16_t y1 = Moved(lastY, Offset(slide, at + 2));
      model.vectors.push_back({color, lastX, lastY, x1, y1});
      lastX = x1;
      lastY = y1;
    } else if (kind == kColorKind) {
      color = static_cast<std::uint8_t>(slide[at]);
    }
    at += SlideRecordSize(kind);
    model.recordEnds.push_back(at);
    if (kind == kEndKind) return model;
  }
}
