// SPDX-License-Identifier: MIT
// The slide reader: the byte primitives, the header and scale, the records.
#include "slide/slide_reader.h"
#include "slide/slide_reader_test_hooks.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "dxf/dxf_writer.h"
#include "platform/files.h"

namespace {

constexpr char kNotASlide[] = "Soubor neni AutoCAD-slide!";
constexpr char kMalformedSlide[] = "Nespr.struktura AutoCAD-slide!";
constexpr char kComplexSolid[] =
    "\x07"
    "Slozity SOLID!";

constexpr std::uint8_t kSignature[] = {'A', 'u', 't', 'o', 'C', 'A',  'D',  ' ',
                                       'S', 'l', 'i', 'd', 'e', '\r', '\n', 0x1A};
constexpr std::size_t kSignatureSize = sizeof kSignature;
constexpr std::size_t kIdentificationSize = kSignatureSize + 3;

constexpr double kAspectDivisor = 10000000.0;
constexpr double kLowestAspect = 0.1;

// The level byte of the old header form, which stores the aspect as a double.
constexpr std::uint8_t kOldFormLevel = 1;
constexpr std::size_t kLevelOffset = 18;
// The test word 0x1234 as a slide written high byte first stores it.
constexpr std::uint8_t kHighByteFirstTest[] = {0x12, 0x34};

constexpr std::uint8_t kLastVectorKind = 0x7F;
constexpr std::uint8_t kOffsetVectorKind = 0xFB;
constexpr std::uint8_t kSolidFillKind = 0xFD;
constexpr std::uint8_t kCommonEndpointKind = 0xFE;
constexpr std::uint8_t kColorKind = 0xFF;

// The opening fill record counts as one, so a fill holds at most 15 vertices.
constexpr std::int16_t kFillCountLimit = 16;

constexpr std::size_t kReadBufferSize = std::size_t{64} * 1024;

struct SlideReaderState {
  FileHandle slideFile = kNoFile;
  std::int64_t bytesRead = 0;
  std::int64_t extentLeft = kWholeFile;
  std::size_t bufferedSize = 0;
  std::size_t bufferOffset = 0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  std::int16_t lastX = 0;
  std::int16_t lastY = 0;
  std::uint16_t slideColor = kStartColor;
  std::uint8_t recordKind = 0;
  bool fillActive = false;
  std::int16_t fillCount = 0;
  // Set by the header's test word: every word of the slide, the aspect's
  // apart, is then stored high byte first.
  bool highByteFirst = false;
  std::uint8_t buffer[kReadBufferSize] = {};
};

SlideReaderState state;

// ---- Bytes and words. Nothing else reads the slide.

// Never asks for more than the extent holds, so the bytes after it stay unread.
bool RefillBuffer() {
  const std::size_t capacity = state.extentLeft < static_cast<std::int64_t>(kReadBufferSize)
                                   ? static_cast<std::size_t>(state.extentLeft)
                                   : kReadBufferSize;
  std::size_t count = 0;
  if (capacity == 0 || ReadBlock(state.slideFile, state.buffer, capacity, &count) != kFileOk ||
      count == 0) {
    return false;
  }
  state.extentLeft -= static_cast<std::int64_t>(count);
  state.bufferedSize = count;
  state.bufferOffset = 0;
  return true;
}

// False at the end of the file and on a failed read.
bool FetchByte(std::uint8_t& byte) {
  if (state.bufferOffset == state.bufferedSize && !RefillBuffer()) return false;
  byte = state.buffer[state.bufferOffset++];
  return true;
}

std::uint8_t ReadByte() {
  std::uint8_t byte = 0;
  if (!FetchByte(byte)) SlideError(kSlideReadError);
  state.bytesRead += 1;
  return byte;
}

// In the slide's byte order. A word cut by the end of the file counts none of
// its bytes. Most words lie whole in the buffer and are taken at once.
std::uint16_t ReadWord() {
  std::uint8_t first = 0;
  std::uint8_t second = 0;
  if (state.bufferedSize - state.bufferOffset >= 2) {
    first = state.buffer[state.bufferOffset];
    second = state.buffer[state.bufferOffset + 1];
    state.bufferOffset += 2;
  } else if (!(FetchByte(first) && FetchByte(second))) {
    SlideError(kSlideReadError);
  }
  state.bytesRead += 2;
  if (state.highByteFirst) return static_cast<std::uint16_t>((first << 8) | second);
  return static_cast<std::uint16_t>(first | (second << 8));
}

// ---- Two's complement without implementation-defined conversions.

std::int16_t SignedWord(std::uint16_t word) {
  return static_cast<std::int16_t>(word < 0x8000 ? word : static_cast<int>(word) - 0x10000);
}

int SignedByte(std::uint8_t byte) { return byte < 0x80 ? byte : byte - 0x100; }

// Slide coordinates wrap around modulo 65,536.
std::int16_t WrapAdd(std::int16_t coordinate, int offset) {
  return SignedWord(static_cast<std::uint16_t>(coordinate + offset));
}

std::uint8_t LowByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

std::uint8_t HighByte(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }

std::uint16_t Swapped(std::uint16_t word) {
  return static_cast<std::uint16_t>((LowByte(word) << 8) | HighByte(word));
}

// A word's two bytes in the order the file holds them, for words that carry
// two one-byte fields.
std::uint8_t FirstFileByte(std::uint16_t word) {
  return state.highByteFirst ? HighByte(word) : LowByte(word);
}

std::uint8_t SecondFileByte(std::uint16_t word) {
  return state.highByteFirst ? LowByte(word) : HighByte(word);
}

// ---- Header.
//
// Two forms. The 31-byte header; coordinates signed:
//
//   offset size  meaning
//    0     16    signature "AutoCAD Slide" CR LF SUB
//   16      1    NUL ending the identification text (not examined)
//   17      1    slide type (not examined)
//   18      1    slide level: any value but 1
//   19      2    HighX: highest X pixel of the recorded screen
//   21      2    HighY: highest Y pixel of the recorded screen
//   23      4    aspect: screen width / height x 10,000,000, signed 32-bit,
//                always low byte first
//   27      2    hardware-fill word (not examined)
//   29      2    byte-order test word: the bytes 0x12 0x34 (0x1234 high byte
//                first) say that every other word of the slide, the records'
//                included, is high byte first; anything else, low byte first
//
// The old 34-byte header, always low byte first:
//
//    0     18    as above
//   18      1    slide level 1
//   19      2    HighX
//   21      2    HighY
//   23      8    aspect: screen width / height, an IEEE 754 double
//   31      2    hardware-fill word (not examined)
//   33      1    filler (not examined)
//
// The records follow at once, the same in both forms.

// Reads the whole 19-byte identification (signature, NUL, type, level) before
// checking the signature: a file cut inside it is a read error, whatever it
// holds. Returns the level byte, which tells the header's form.
std::uint8_t ReadIdentification() {
  std::uint8_t identification[kIdentificationSize];
  for (std::uint8_t& byte : identification) byte = ReadByte();
  for (std::size_t i = 0; i < kSignatureSize; ++i) {
    if (identification[i] != kSignature[i]) SlideError(kNotASlide);
  }
  return identification[kLevelOffset];
}

std::int32_t AspectValue(std::uint16_t lowWord, std::uint16_t highWord) {
  return static_cast<std::int32_t>(SignedWord(highWord)) * 0x10000 + lowWord;
}

// Four words, lowest first, holding the bits of a double.
double ReadAspectDouble() {
  std::uint64_t bits = 0;
  for (int shift = 0; shift < 64; shift += 16) {
    bits |= static_cast<std::uint64_t>(ReadWord()) << shift;
  }
  double aspect = 0.0;
  std::memcpy(&aspect, &bits, sizeof aspect);
  return aspect;
}

// A zero screen side would divide by zero below. A zero side is zero in
// either byte order, so this can come before the test word.
void CheckScreen(std::int16_t highX, std::int16_t highY, double aspect) {
  const bool aspectUsable = std::isfinite(aspect) && aspect >= kLowestAspect;
  if (highX == 0 || highY == 0 || !aspectUsable) SlideError(kMalformedSlide);
}

// The longer physical side of the screen becomes 1.0; the operations keep this
// order so that every slide gives the same factors to the last bit.
void SetScale(std::int16_t highX, std::int16_t highY, double aspect) {
  double scaleX = highX;
  double scaleY = highY;
  if (aspect > 1.0) {
    scaleY = scaleY * aspect;
  } else {
    scaleX = scaleX / aspect;
  }
  state.scaleX = 1.0 / scaleX;
  state.scaleY = 1.0 / scaleY;
}

void SkipBytes(int count) {
  for (int i = 0; i < count; ++i) ReadByte();
}

// Bytes 27-30: the fill word, then the test word that fixes the byte order.
void ReadByteOrder() {
  SkipBytes(2);
  const std::uint8_t first = ReadByte();
  const std::uint8_t second = ReadByte();
  state.highByteFirst = first == kHighByteFirstTest[0] && second == kHighByteFirstTest[1];
}

// Bytes 19-30 of the 31-byte header. The screen words are read before the
// test word that gives their byte order, and turned once it is known.
void ReadCurrentHeader() {
  std::uint16_t highXWord = ReadWord();
  std::uint16_t highYWord = ReadWord();
  const std::uint16_t aspectLow = ReadWord();
  const std::uint16_t aspectHigh = ReadWord();
  const double aspect = AspectValue(aspectLow, aspectHigh) / kAspectDivisor;
  CheckScreen(SignedWord(highXWord), SignedWord(highYWord), aspect);
  ReadByteOrder();
  if (state.highByteFirst) {
    highXWord = Swapped(highXWord);
    highYWord = Swapped(highYWord);
  }
  SetScale(SignedWord(highXWord), SignedWord(highYWord), aspect);
}

// Bytes 19-33 of the old header.
void ReadOldHeader() {
  const std::int16_t highX = SignedWord(ReadWord());
  const std::int16_t highY = SignedWord(ReadWord());
  const double aspect = ReadAspectDouble();
  CheckScreen(highX, highY, aspect);
  SkipBytes(3);
  SetScale(highX, highY, aspect);
}

// ---- Records.

void EmitVector(std::int16_t x0, std::int16_t y0, std::int16_t x1, std::int16_t y1) {
  const double drawingX0 = x0 * state.scaleX;
  const double drawingY0 = y0 * state.scaleY;
  const double drawingX1 = x1 * state.scaleX;
  const double drawingY1 = y1 * state.scaleY;
  DXFcolor(static_cast<std::int16_t>(state.slideColor));
  DXFmoveTo(drawingX0, drawingY0);
  DXFlineTo(drawingX1, drawingY1);
}

void MoveLastPoint(std::int16_t x, std::int16_t y) {
  state.lastX = x;
  state.lastY = y;
}

// Bytes 0-7: from-X, from-Y, to-X, to-Y, signed words.
void ReadVector(std::int16_t fromX) {
  const std::int16_t fromY = SignedWord(ReadWord());
  const std::int16_t toX = SignedWord(ReadWord());
  const std::int16_t toY = SignedWord(ReadWord());
  EmitVector(fromX, fromY, toX, toY);
  MoveLastPoint(fromX, fromY);
}

// Signed offsets from the last point: of from-X (the first word's low byte),
// then from-Y, to-X and to-Y (bytes 2, 3, 4 in either byte order).
void ReadOffsetVector(std::uint8_t fromXOffset) {
  const std::uint16_t word = ReadWord();
  const std::uint8_t toYOffset = ReadByte();
  const std::int16_t fromX = WrapAdd(state.lastX, SignedByte(fromXOffset));
  const std::int16_t fromY = WrapAdd(state.lastY, SignedByte(FirstFileByte(word)));
  const std::int16_t toX = WrapAdd(state.lastX, SignedByte(SecondFileByte(word)));
  const std::int16_t toY = WrapAdd(state.lastY, SignedByte(toYOffset));
  EmitVector(fromX, fromY, toX, toY);
  MoveLastPoint(fromX, fromY);
}

// Signed offsets of the end from the last point: X (the first word's low
// byte), then Y (byte 2).
void ReadCommonEndpointVector(std::uint8_t xOffset) {
  const std::uint8_t yOffset = ReadByte();
  const std::int16_t toX = WrapAdd(state.lastX, SignedByte(xOffset));
  const std::int16_t toY = WrapAdd(state.lastY, SignedByte(yOffset));
  EmitVector(state.lastX, state.lastY, toX, toY);
  MoveLastPoint(toX, toY);
}

// Bytes 2-5: fill X (unused) and fill Y. A negative Y opens or closes a fill;
// any other is a vertex. Fills are only counted, never drawn.
void ReadSolidFill() {
  ReadWord();
  const std::int16_t fillY = SignedWord(ReadWord());
  if (fillY < 0) {
    state.fillActive = !state.fillActive;
    if (state.fillActive) state.fillCount = 1;
    return;
  }
  state.fillCount += 1;
  if (state.fillCount > kFillCountLimit) SlideError(kComplexSolid);
}

// The first word's high byte is the kind (the record's first byte in a slide
// written high byte first, its second otherwise); its low byte is a field.
void HandleRecord(std::uint16_t firstWord) {
  const std::uint8_t kind = HighByte(firstWord);
  const std::uint8_t field = LowByte(firstWord);
  if (kind <= kLastVectorKind) {
    ReadVector(SignedWord(firstWord));
  } else if (kind == kOffsetVectorKind) {
    ReadOffsetVector(field);
  } else if (kind == kSolidFillKind) {
    ReadSolidFill();
  } else if (kind == kCommonEndpointKind) {
    ReadCommonEndpointVector(field);
  } else if (kind == kColorKind) {
    state.slideColor = field;
  }
  // Every other kind, the end of the slide included, is its first word alone.
}

}  // namespace

void UseSlideFile(FileHandle slideFile, std::int64_t extentSize) {
  state.slideFile = slideFile;
  state.bytesRead = 0;
  state.extentLeft = extentSize;
  state.bufferedSize = 0;
  state.bufferOffset = 0;
}

std::int64_t BytesRead() { return state.bytesRead; }

void ReadSlideHeader() {
  MoveLastPoint(0, 0);
  state.fillActive = false;
  state.fillCount = 0;
  state.highByteFirst = false;
  if (ReadIdentification() == kOldFormLevel) {
    ReadOldHeader();
  } else {
    ReadCurrentHeader();
  }
}

void SetSlideColor(std::uint16_t color) { state.slideColor = color; }

void ReadSlideRecord() {
  const std::uint16_t firstWord = ReadWord();
  state.recordKind = HighByte(firstWord);
  HandleRecord(firstWord);
  ShowProgress();
}

std::uint8_t RecordKind() { return state.recordKind; }

void SlideReaderResetForTest() {
  if (state.slideFile != kNoFile) CloseFile(state.slideFile);
  state = SlideReaderState{};
}
