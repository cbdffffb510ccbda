// The slide reader: the byte primitives, the header and scale, the records.
#include "slide/slide_reader.h"

#include <cstddef>
#include <cstdint>

#include "dxf/dxf_writer.h"
#include "platform/files.h"

namespace {

constexpr char kReadError[] = "Read error";
constexpr char kNotASlide[] = "Soubor neni AutoCAD-slide!";
constexpr char kMalformedSlide[] = "Nespr.struktura AutoCAD-slide!";
constexpr char kComplexSolid[] = "\x07" "Slozity SOLID!";

constexpr std::uint8_t kSignature[] = {'A', 'u', 't', 'o', 'C', 'A', 'D', ' ', 'S',
                                       'l', 'i', 'd', 'e', '\r', '\n', 0x1A};
constexpr std::size_t kSignatureSize = sizeof kSignature;
constexpr std::size_t kIdentificationSize = kSignatureSize + 3;

constexpr double kAspectDivisor = 10000000.0;
constexpr double kLowestAspect = 0.1;

constexpr std::uint8_t kLastVectorKind = 0x7F;
constexpr std::uint8_t kOffsetVectorKind = 0xFB;
constexpr std::uint8_t kSolidFillKind = 0xFD;
constexpr std::uint8_t kCommonEndpointKind = 0xFE;
constexpr std::uint8_t kColorKind = 0xFF;

// The opening fill record counts as one, so a fill holds at most 15 vertices.
constexpr std::int16_t kFillCountLimit = 16;

constexpr std::size_t kReadBufferSize = std::size_t{64} * 1024;

struct SlideReaderState {
  FileHandle slideFile = -1;
  std::int64_t bytesRead = 0;
  std::int64_t extentLeft = kWholeFile;
  std::size_t bufferedSize = 0;
  std::size_t bufferOffset = 0;
  double scaleX = 0.0;
  double scaleY = 0.0;
  std::int16_t lastX = 0;
  std::int16_t lastY = 0;
  std::uint16_t slideColor = 7;
  std::uint8_t recordKind = 0;
  bool fillActive = false;
  std::int16_t fillCount = 0;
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
  if (capacity == 0 ||
      ReadBlock(state.slideFile, state.buffer, capacity, &count) != kFileOk || count == 0) {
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
  if (!FetchByte(byte)) SlideError(kReadError);
  state.bytesRead += 1;
  return byte;
}

// Low byte first. A word cut by the end of the file counts none of its bytes.
std::uint16_t ReadWord() {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
  const bool complete = FetchByte(low) && FetchByte(high);
  if (!complete) SlideError(kReadError);
  state.bytesRead += 2;
  return static_cast<std::uint16_t>(low | (high << 8));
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

// ---- Header.
//
// The 31-byte header; words are little-endian, coordinates signed:
//
//   offset size  meaning
//    0     16    signature "AutoCAD Slide" CR LF SUB
//   16      1    NUL ending the identification text (not examined)
//   17      1    slide type (not examined)
//   18      1    slide level (not examined)
//   19      2    HighX: highest X pixel of the recorded screen
//   21      2    HighY: highest Y pixel of the recorded screen
//   23      4    aspect: screen width / height x 10,000,000, signed 32-bit,
//                low word first
//   27      2    hardware-fill word (not examined)
//   29      2    byte-order test word (not examined: always read low byte first)

void ReadSignature() {
  std::uint8_t identification[kIdentificationSize];
  for (std::uint8_t& byte : identification) byte = ReadByte();
  for (std::size_t i = 0; i < kSignatureSize; ++i) {
    if (identification[i] != kSignature[i]) SlideError(kNotASlide);
  }
}

std::int32_t AspectValue(std::uint16_t lowWord, std::uint16_t highWord) {
  return static_cast<std::int32_t>(SignedWord(highWord)) * 0x10000 + lowWord;
}

// A zero screen side would divide by zero below.
void CheckScreen(std::int16_t highX, std::int16_t highY, double aspect) {
  if (highX == 0 || highY == 0 || aspect < kLowestAspect) SlideError(kMalformedSlide);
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

void SkipHeaderTail() {
  for (int i = 0; i < 4; ++i) ReadByte();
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

// Bytes 0, 2, 3, 4: signed offsets of from-X, from-Y, to-X, to-Y from the last point.
void ReadOffsetVector(std::uint8_t byte0) {
  const std::uint16_t word = ReadWord();
  const std::uint8_t byte4 = ReadByte();
  const std::int16_t fromX = WrapAdd(state.lastX, SignedByte(byte0));
  const std::int16_t fromY = WrapAdd(state.lastY, SignedByte(LowByte(word)));
  const std::int16_t toX = WrapAdd(state.lastX, SignedByte(HighByte(word)));
  const std::int16_t toY = WrapAdd(state.lastY, SignedByte(byte4));
  EmitVector(fromX, fromY, toX, toY);
  MoveLastPoint(fromX, fromY);
}

// Bytes 0 and 2: signed offsets of the end from the last point.
void ReadCommonEndpointVector(std::uint8_t byte0) {
  const std::uint8_t byte2 = ReadByte();
  const std::int16_t toX = WrapAdd(state.lastX, SignedByte(byte0));
  const std::int16_t toY = WrapAdd(state.lastY, SignedByte(byte2));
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

void HandleRecord(std::uint16_t firstWord) {
  const std::uint8_t kind = HighByte(firstWord);
  const std::uint8_t byte0 = LowByte(firstWord);
  if (kind <= kLastVectorKind) {
    ReadVector(SignedWord(firstWord));
  } else if (kind == kOffsetVectorKind) {
    ReadOffsetVector(byte0);
  } else if (kind == kSolidFillKind) {
    ReadSolidFill();
  } else if (kind == kCommonEndpointKind) {
    ReadCommonEndpointVector(byte0);
  } else if (kind == kColorKind) {
    state.slideColor = byte0;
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
  ReadSignature();
  const std::int16_t highX = SignedWord(ReadWord());
  const std::int16_t highY = SignedWord(ReadWord());
  const std::uint16_t aspectLow = ReadWord();
  const std::uint16_t aspectHigh = ReadWord();
  const double aspect = AspectValue(aspectLow, aspectHigh) / kAspectDivisor;
  CheckScreen(highX, highY, aspect);
  SetScale(highX, highY, aspect);
  SkipHeaderTail();
}

void SetSlideColor(std::uint16_t color) { state.slideColor = color; }

void ReadSlideRecord() {
  const std::uint16_t firstWord = ReadWord();
  state.recordKind = HighByte(firstWord);
  HandleRecord(firstWord);
  ShowProgress();
}

std::uint8_t RecordKind() { return state.recordKind; }

// Declared for tests in tests/support/module_reset.h. The run never closes the
// slide, so a harness that runs many in one process closes it here, or each
// run would keep one more descriptor.
void SlideReaderResetForTest() {
  if (state.slideFile >= 0) CloseFile(state.slideFile);
  state = SlideReaderState{};
}
