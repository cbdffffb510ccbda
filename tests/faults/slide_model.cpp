// A reading of slide bytes made from the slide format alone.
#include "tests/faults/slide_model.h"

#include <cstdint>

namespace {

constexpr std::string_view kSignature = "AutoCAD Slide\r\n\x1a";
constexpr std::size_t kIdentificationSize = 19;
constexpr std::size_t kHeaderSize = 31;
constexpr const char* kReadError = "Read error";
constexpr const char* kNotASlide = "Soubor neni AutoCAD-slide!";
constexpr const char* kMalformed = "Nespr.struktura AutoCAD-slide!";
constexpr const char* kComplexSolid = "\aSlozity SOLID!";
constexpr int kMostFillCount = 16;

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

// The record's length from its kind byte.
std::size_t RecordSize(std::uint8_t kind) {
  if (kind <= 0x7F) return 8;
  switch (kind) {
    case 0xFB: return 5;
    case 0xFD: return 6;
    case 0xFE: return 3;
    default: return 2;
  }
}

}  // namespace

ModelConversion ModelConvert(std::string_view slide) {
  ModelConversion model;
  if (slide.size() < kIdentificationSize) {
    model.message = kReadError;
    return model;
  }
  if (slide.substr(0, kSignature.size()) != kSignature) {
    model.message = kNotASlide;
    return model;
  }
  if (slide.size() < 27) {
    model.message = kReadError;
    return model;
  }
  const std::int16_t highX = Word(slide, 19);
  const std::int16_t highY = Word(slide, 21);
  const auto aspectValue = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 23))) |
      static_cast<std::uint32_t>(static_cast<std::uint16_t>(Word(slide, 25))) << 16);
  // A screen without width or height has no scale.
  if (aspectValue < 1000000 || highX == 0 || highY == 0) {
    model.message = kMalformed;
    return model;
  }
  const double aspect = aspectValue / 10000000.0;
  double scaleX = highX;
  double scaleY = highY;
  if (aspect > 1) {
    scaleY *= aspect;
  } else {
    scaleX /= aspect;
  }
  model.scaleX = 1 / scaleX;
  model.scaleY = 1 / scaleY;
  if (slide.size() < kHeaderSize) {
    model.message = kReadError;
    return model;
  }
  model.headerAccepted = true;

  std::int16_t lastX = 0;
  std::int16_t lastY = 0;
  std::uint16_t color = 7;
  bool fillActive = false;
  int fillCount = 0;
  std::size_t at = kHeaderSize;
  while (true) {
    if (at + 2 > slide.size()) {
      model.message = kReadError;
      return model;
    }
    const auto kind = static_cast<std::uint8_t>(slide[at + 1]);
    if (at + RecordSize(kind) > slide.size()) {
      model.message = kReadError;
      return model;
    }
    if (kind <= 0x7F) {
      const std::int16_t x0 = Word(slide, at);
      const std::int16_t y0 = Word(slide, at + 2);
      model.vectors.push_back({color, x0, y0, Word(slide, at + 4), Word(slide, at + 6)});
      lastX = x0;
      lastY = y0;
    } else if (kind == 0xFB) {
      const std::int16_t x0 = Moved(lastX, Offset(slide, at));
      const std::int16_t y0 = Moved(lastY, Offset(slide, at + 2));
      model.vectors.push_back({color, x0, y0, Moved(lastX, Offset(slide, at + 3)),
                               Moved(lastY, Offset(slide, at + 4))});
      lastX = x0;
      lastY = y0;
    } else if (kind == 0xFD) {
      if (Word(slide, at + 4) < 0) {
        fillActive = !fillActive;
        if (fillActive) fillCount = 1;
      } else if (++fillCount > kMostFillCount) {
        model.message = kComplexSolid;
        return model;
      }
    } else if (kind == 0xFE) {
      const std::int16_t x1 = Moved(lastX, Offset(slide, at));
      const std::int16_t y1 = Moved(lastY, Offset(slide, at + 2));
      model.vectors.push_back({color, lastX, lastY, x1, y1});
      lastX = x1;
      lastY = y1;
    } else if (kind == 0xFF) {
      color = static_cast<std::uint8_t>(slide[at]);
    }
    at += RecordSize(kind);
    model.recordEnds.push_back(at);
    if (kind == 0xFC) return model;
  }
}
