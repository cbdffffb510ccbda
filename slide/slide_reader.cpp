// SPDX-License-Identifier: MIT
// The slide reader: the byte primitives, the header and scale, the records.
#include "slide/slide_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_record_kinds.h"

namespace {

constexpr std::uint8_t kSignature[] = {'A', 'u', 't', 'o', 'C', 'A',  'D',  ' ',
                                       'S', 'l', 'i', 'd', 'e', '\r', '\n', 0x1A};
constexpr std::size_t kSignatureSize = sizeof kSignature;
static_assert(kSignatureSize == kSlideSignatureSize);
constexpr std::size_t kIdentificationSize = kSignatureSize + 3;

constexpr double kAspectDivisor = 10000000.0;
constexpr double kLowestAspect = 0.1;

// The level byte of the old header form, which stores the aspect as a double.
constexpr std::uint8_t kOldFormLevel = 1;
constexpr std::size_t kLevelOffset = 18;
// The test word 0x1234 as a slide written high byte first stores it.
constexpr std::uint8_t kHighByteFirstTest[] = {0x12, 0x34};

static_assert(kFillCountLimit - 1 == kMostFillVertices);

// The bytes of a record by its kind, the first word included: a vector's
// four words, an offset vector's word and three bytes, a common endpoint's
// word and a byte; every other kind is its first word. The kinds whose
// records change what a check keeps (the end, a fill of three words, a
// colour) have 0, so that one load both sizes a record and singles them out.
constexpr std::size_t kLongestRecordSize = 8;
constexpr std::size_t kOffsetVectorSize = 5;
constexpr std::size_t kCommonEndpointSize = 3;
constexpr std::size_t kFirstWordSize = 2;
constexpr std::size_t kSolidFillSize = 6;

struct RecordSizes {
  std::uint8_t byKind[256];
};

constexpr RecordSizes MakeSteppedRecordSizes() {
  RecordSizes sizes{};
  for (int kind = 0; kind < 256; ++kind) {
    sizes.byKind[kind] = static_cast<std::uint8_t>(kind <= kLastVectorKind ? kLongestRecordSize
                                                                           : kFirstWordSize);
  }
  sizes.byKind[kOffsetVectorKind] = kOffsetVectorSize;
  sizes.byKind[kCommonEndpointKind] = kCommonEndpointSize;
  sizes.byKind[kEndOfSlide] = 0;
  sizes.byKind[kSolidFillKind] = 0;
  sizes.byKind[kColorKind] = 0;
  return sizes;
}

constexpr RecordSizes kSteppedRecordSizes = MakeSteppedRecordSizes();

constexpr SlideResult kSucceeded{};
constexpr SlideResult kReadFailed{kSlideReadError};

std::uint8_t LowByte(std::uint16_t word) { return static_cast<std::uint8_t>(word & 0xFF); }

std::uint8_t HighByte(std::uint16_t word) { return static_cast<std::uint8_t>(word >> 8); }

std::uint16_t Swapped(std::uint16_t word) {
  return static_cast<std::uint16_t>((LowByte(word) << 8) | HighByte(word));
}

std::int32_t AspectValue(std::uint16_t lowWord, std::uint16_t highWord) {
  return static_cast<std::int32_t>(SignedWord(highWord)) * 0x10000 + lowWord;
}

// A zero screen side would divide by zero below. A zero side is zero in
// either byte order, so this can come before the test word.
bool ScreenUsable(std::int16_t highX, std::int16_t highY, double aspect) {
  const bool aspectUsable = std::isfinite(aspect) && aspect >= kLowestAspect;
  return highX != 0 && highY != 0 && aspectUsable;
}

}  // namespace

// Every step that reads can fail; a step that fails has consumed (and
// counted) only the bytes it read whole, and hands nothing over.
struct SlideReader::Steps {
  // ---- Bytes and words. Nothing else reads the slide but the check, which
  // steps over the records that lie whole in the bytes at hand.

  // Never asks for more than the extent holds, so the bytes after it stay
  // unread. Bytes in memory have no extent left to refill from. Out of line:
  // it runs once a buffer, and FetchByte stays small enough to inline at
  // every record.
  [[gnu::noinline]] static bool RefillBuffer(SlideReader& reader) {
    const std::size_t capacity = reader.extentLeft_ < static_cast<std::int64_t>(kReadBufferSize)
                                     ? static_cast<std::size_t>(reader.extentLeft_)
                                     : kReadBufferSize;
    std::size_t count = 0;
    if (capacity == 0 ||
        ReadBlock(reader.slideFile_, reader.buffer_, capacity, &count) != kFileOk ||
        count == 0) {
      return false;
    }
    if (reader.readCopy_ != nullptr &&
        reader.readCopy_->Write(reader.buffer_, count) != kFileOk)
      return false;
    reader.extentLeft_ -= static_cast<std::int64_t>(count);
    reader.bytes_ = reader.buffer_;
    reader.bufferedSize_ = count;
    reader.bufferOffset_ = 0;
    return true;
  }

  // False at the end of the slide and on a failed read.
  static bool FetchByte(SlideReader& reader, std::uint8_t& byte) {
    if (reader.bufferOffset_ == reader.bufferedSize_ && !RefillBuffer(reader)) return false;
    byte = reader.bytes_[reader.bufferOffset_++];
    return true;
  }

  static bool ReadByte(SlideReader& reader, std::uint8_t& byte) {
    if (!FetchByte(reader, byte)) return false;
    reader.bytesRead_ += 1;
    return true;
  }

  // A word's bytes across the end of the buffer, which a refill follows: out
  // of line, so that the common case of ReadWord stays small enough to inline
  // at every record.
  [[gnu::noinline]] static bool FetchWordBytes(SlideReader& reader, std::uint8_t& first,
                                               std::uint8_t& second) {
    return FetchByte(reader, first) && FetchByte(reader, second);
  }

  // In the slide's byte order. A word cut by the end of the slide counts none
  // of its bytes. Most words lie whole in the buffer and are taken at once.
  // Inlined at every call: out of line, each word paid a call and the saving
  // of the reader's pointer.
  [[gnu::always_inline]] static bool ReadWord(SlideReader& reader, std::uint16_t& word) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (reader.bufferedSize_ - reader.bufferOffset_ >= 2) {
      first = reader.bytes_[reader.bufferOffset_];
      second = reader.bytes_[reader.bufferOffset_ + 1];
      reader.bufferOffset_ += 2;
    } else if (!FetchWordBytes(reader, first, second)) {
      return false;
    }
    reader.bytesRead_ += 2;
    word = reader.highByteFirst_ ? static_cast<std::uint16_t>((first << 8) | second)
                                 : static_cast<std::uint16_t>(first | (second << 8));
    return true;
  }

  static bool ReadSignedWord(SlideReader& reader, std::int16_t& value) {
    std::uint16_t word = 0;
    if (!ReadWord(reader, word)) return false;
    value = SignedWord(word);
    return true;
  }

  static bool SkipBytes(SlideReader& reader, int count) {
    std::uint8_t byte = 0;
    for (int i = 0; i < count; ++i) {
      if (!ReadByte(reader, byte)) return false;
    }
    return true;
  }

  // A word's two bytes in the order the file holds them, for words that carry
  // two one-byte fields.
  static std::uint8_t FirstFileByte(const SlideReader& reader, std::uint16_t word) {
    return reader.highByteFirst_ ? HighByte(word) : LowByte(word);
  }

  static std::uint8_t SecondFileByte(const SlideReader& reader, std::uint16_t word) {
    return reader.highByteFirst_ ? LowByte(word) : HighByte(word);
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

  // Reads the whole 19-byte identification (signature, NUL, type, level)
  // before checking the signature: a slide cut inside it is a read error,
  // whatever it holds. Gives the level byte, which tells the header's form.
  static SlideResult ReadIdentification(SlideReader& reader, std::uint8_t& level) {
    std::uint8_t identification[kIdentificationSize];
    for (std::uint8_t& byte : identification) {
      if (!ReadByte(reader, byte)) return kReadFailed;
    }
    if (std::memcmp(identification, kSignature, kSignatureSize) != 0) return {kNotASlideError};
    level = identification[kLevelOffset];
    return kSucceeded;
  }

  // Four words, lowest first, holding the bits of a double.
  static bool ReadAspectDouble(SlideReader& reader, double& aspect) {
    std::uint64_t bits = 0;
    for (int shift = 0; shift < 64; shift += 16) {
      std::uint16_t word = 0;
      if (!ReadWord(reader, word)) return false;
      bits |= static_cast<std::uint64_t>(word) << shift;
    }
    std::memcpy(&aspect, &bits, sizeof aspect);
    return true;
  }

  // The longer physical side of the screen becomes 1.0; the operations keep
  // this order so that every slide gives the same factors to the last bit.
  static void SetScale(SlideReader& reader, std::int16_t highX, std::int16_t highY,
                       double aspect) {
    double scaleX = highX;
    double scaleY = highY;
    if (aspect > 1.0) {
      scaleY = scaleY * aspect;
    } else {
      scaleX = scaleX / aspect;
    }
    reader.header_.highX = highX;
    reader.header_.highY = highY;
    reader.header_.aspect = aspect;
    reader.header_.scaleX = 1.0 / scaleX;
    reader.header_.scaleY = 1.0 / scaleY;
  }

  // Bytes 27-30: the fill word, then the test word that fixes the byte order.
  static bool ReadByteOrder(SlideReader& reader) {
    std::uint8_t first = 0;
    std::uint8_t second = 0;
    if (!SkipBytes(reader, 2) || !ReadByte(reader, first) || !ReadByte(reader, second)) {
      return false;
    }
    reader.highByteFirst_ = first == kHighByteFirstTest[0] && second == kHighByteFirstTest[1];
    return true;
  }

  // Bytes 19-30 of the 31-byte header. The screen words are read before the
  // test word that gives their byte order, and turned once it is known.
  static SlideResult ReadCurrentHeader(SlideReader& reader) {
    std::uint16_t highXWord = 0;
    std::uint16_t highYWord = 0;
    std::uint16_t aspectLow = 0;
    std::uint16_t aspectHigh = 0;
    if (!ReadWord(reader, highXWord) || !ReadWord(reader, highYWord) ||
        !ReadWord(reader, aspectLow) || !ReadWord(reader, aspectHigh)) {
      return kReadFailed;
    }
    const double aspect = AspectValue(aspectLow, aspectHigh) / kAspectDivisor;
    if (!ScreenUsable(SignedWord(highXWord), SignedWord(highYWord), aspect)) {
      return {kMalformedSlideError};
    }
    if (!ReadByteOrder(reader)) return kReadFailed;
    if (reader.highByteFirst_) {
      highXWord = Swapped(highXWord);
      highYWord = Swapped(highYWord);
    }
    SetScale(reader, SignedWord(highXWord), SignedWord(highYWord), aspect);
    return kSucceeded;
  }

  // Bytes 19-33 of the old header.
  static SlideResult ReadOldHeader(SlideReader& reader) {
    std::int16_t highX = 0;
    std::int16_t highY = 0;
    double aspect = 0.0;
    if (!ReadSignedWord(reader, highX) || !ReadSignedWord(reader, highY) ||
        !ReadAspectDouble(reader, aspect)) {
      return kReadFailed;
    }
    if (!ScreenUsable(highX, highY, aspect)) return {kMalformedSlideError};
    if (!SkipBytes(reader, 3)) return kReadFailed;
    SetScale(reader, highX, highY, aspect);
    return kSucceeded;
  }

  // ---- Records.

  // kHandOver false: CheckSlide, which hands nothing over, so that no
  // drawing coordinate is worked out for it.
  template <bool kHandOver>
  static void EmitVector(SlideReader& reader, std::int16_t x0, std::int16_t y0, std::int16_t x1,
                         std::int16_t y1) {
    if (!kHandOver) return;
    SlideVector vector;
    vector.from = {x0, y0};
    vector.to = {x1, y1};
    vector.fromX = x0 * reader.header_.scaleX;
    vector.fromY = y0 * reader.header_.scaleY;
    vector.toX = x1 * reader.header_.scaleX;
    vector.toY = y1 * reader.header_.scaleY;
    vector.color = reader.slideColor_;
    reader.output_.Vector(vector);
  }

  static void MoveLastPoint(SlideReader& reader, std::int16_t x, std::int16_t y) {
    reader.lastX_ = x;
    reader.lastY_ = y;
  }

  // Bytes 0-7: from-X, from-Y, to-X, to-Y, signed words.
  template <bool kHandOver>
  static bool ReadVector(SlideReader& reader, std::int16_t fromX) {
    std::int16_t fromY = 0;
    std::int16_t toX = 0;
    std::int16_t toY = 0;
    if (!ReadSignedWord(reader, fromY) || !ReadSignedWord(reader, toX) ||
        !ReadSignedWord(reader, toY)) {
      return false;
    }
    EmitVector<kHandOver>(reader, fromX, fromY, toX, toY);
    MoveLastPoint(reader, fromX, fromY);
    return true;
  }

  // Signed offsets from the last point: of from-X (the first word's low byte),
  // then from-Y, to-X and to-Y (bytes 2, 3, 4 in either byte order).
  template <bool kHandOver>
  static bool ReadOffsetVector(SlideReader& reader, std::uint8_t fromXOffset) {
    std::uint16_t word = 0;
    std::uint8_t toYOffset = 0;
    if (!ReadWord(reader, word) || !ReadByte(reader, toYOffset)) return false;
    const std::int16_t fromX = WrapAdd(reader.lastX_, SignedByte(fromXOffset));
    const std::int16_t fromY = WrapAdd(reader.lastY_, SignedByte(FirstFileByte(reader, word)));
    const std::int16_t toX = WrapAdd(reader.lastX_, SignedByte(SecondFileByte(reader, word)));
    const std::int16_t toY = WrapAdd(reader.lastY_, SignedByte(toYOffset));
    EmitVector<kHandOver>(reader, fromX, fromY, toX, toY);
    MoveLastPoint(reader, fromX, fromY);
    return true;
  }

  // Signed offsets of the end from the last point: X (the first word's low
  // byte), then Y (byte 2).
  template <bool kHandOver>
  static bool ReadCommonEndpointVector(SlideReader& reader, std::uint8_t xOffset) {
    std::uint8_t yOffset = 0;
    if (!ReadByte(reader, yOffset)) return false;
    const std::int16_t toX = WrapAdd(reader.lastX_, SignedByte(xOffset));
    const std::int16_t toY = WrapAdd(reader.lastY_, SignedByte(yOffset));
    EmitVector<kHandOver>(reader, reader.lastX_, reader.lastY_, toX, toY);
    MoveLastPoint(reader, toX, toY);
    return true;
  }

  // What a fill record does to the fill state, for the record reader and the
  // check alike: a negative Y opens or closes a fill, any other is a vertex.
  // Vertices count against the limit inside a fill and outside one alike (the
  // count starts at a fill's opening). False once the count passes the limit.
  template <typename Count>
  static bool StepFill(bool negativeY, bool& fillActive, Count& fillCount) {
    if (negativeY) {
      fillActive = !fillActive;
      if (fillActive) fillCount = 1;
      return true;
    }
    fillCount += 1;
    return fillCount <= kFillCountLimit;
  }

  // Bytes 2-5: a point of the screen. Only a fill's own vertices become its
  // polygon.
  template <bool kHandOver>
  static SlideResult ReadSolidFill(SlideReader& reader) {
    std::int16_t fillX = 0;
    std::int16_t fillY = 0;
    if (!ReadSignedWord(reader, fillX) || !ReadSignedWord(reader, fillY)) return kReadFailed;
    if (!StepFill(fillY < 0, reader.fillActive_, reader.fillCount_)) return {kComplexFillError};
    if (fillY >= 0) {
      if (reader.fillActive_ && reader.fillVertexCount_ < kMostFillVertices) {
        reader.fillVertices_[reader.fillVertexCount_++] = {fillX, fillY};
      }
    } else if (reader.fillActive_) {
      reader.fillVertexCount_ = 0;
      reader.fillColor_ = reader.slideColor_;
    } else if (kHandOver) {
      reader.output_.Fill({reader.fillVertices_, reader.fillVertexCount_, reader.fillColor_});
    }
    return kSucceeded;
  }

  // What the check of the records that lie whole in the bytes at hand keeps
  // from one record to the next: the fill count is the only state that can
  // fail, so it is all that is kept, with the colour and the kind that the
  // reader shows afterwards.
  struct WholeRecordSteps {
    const std::uint8_t* at;
    bool fillActive;
    int fillCount;
    std::uint16_t color;
    std::uint8_t kind;
    // The size of the record stepped over last, which a run of one kind
    // repeats; never 0, the size of the marked records.
    std::size_t runSize;
    // At the end record, or at a failure (result).
    bool stopped;
    SlideResult result;
  };

  // An end, colour or fill record, whose stepped size is 0. False at the end
  // and at a failure, the record counted as read either way.
  template <bool kHighByteFirst>
  static bool StepMarkedRecord(WholeRecordSteps& steps) {
    constexpr std::size_t kFieldOffset = kHighByteFirst ? 1 : 0;
    // The high byte of a fill's Y word, whose top bit opens or closes a fill.
    constexpr std::size_t kFillYHighOffset = kHighByteFirst ? 4 : 5;
    const std::uint8_t* const record = steps.at;
    if (steps.kind == kEndOfSlide) {
      steps.at += kFirstWordSize;
      return false;
    }
    if (steps.kind == kColorKind) {
      steps.color = record[kFieldOffset];
      steps.at += kFirstWordSize;
      return true;
    }
    steps.at += kSolidFillSize;
    const bool negativeY = (record[kFillYHighOffset] & 0x80) != 0;
    if (StepFill(negativeY, steps.fillActive, steps.fillCount)) return true;
    steps.result = {kComplexFillError};
    return false;
  }

  // Steps over the records that start at or before blockLast, by their sizes;
  // gives how often the size changed from one record to the next. kFollowRuns:
  // each record is first taken to be as long as the one before, a guess the
  // processor makes ahead of the bytes, so that a run of one kind costs no
  // wait for each record's size; where kinds change at most records, the
  // wrong guesses cost more than the waits.
  template <bool kHighByteFirst, bool kFollowRuns>
  static int StepRecordBlock(WholeRecordSteps& steps, const std::uint8_t* blockLast) {
    constexpr std::size_t kKindOffset = kHighByteFirst ? 0 : 1;
    int sizeChanges = 0;
    while (steps.at <= blockLast) {
      steps.kind = steps.at[kKindOffset];
      const std::size_t steppedSize = kSteppedRecordSizes.byKind[steps.kind];
      if (kFollowRuns && steppedSize == steps.runSize) {
        steps.at += steppedSize;
        continue;
      }
      if (steppedSize != 0) {
        sizeChanges += steppedSize != steps.runSize ? 1 : 0;
        steps.runSize = steppedSize;
        steps.at += steppedSize;
        continue;
      }
      if (!StepMarkedRecord<kHighByteFirst>(steps)) {
        steps.stopped = true;
        break;
      }
    }
    return sizeChanges;
  }

  // The records that lie whole in the bytes at hand, stepped over by their
  // sizes, block by block, each block the way its predecessor's changes of
  // size favour: drawings come in runs of one kind (a polyline's steps, the
  // strokes of a text). Stops at the end record (ended), at the first
  // failure, or where fewer bytes are left than the longest record holds,
  // for the word reader to go on with.
  template <bool kHighByteFirst>
  static SlideResult CheckWholeRecords(SlideReader& reader, bool& ended) {
    constexpr std::size_t kBlockSize = 512;
    // Below about one change in four records of a block, runs pay.
    constexpr int kMostSizeChangesForRuns = 24;
    const std::size_t leftSize = reader.bufferedSize_ - reader.bufferOffset_;
    if (leftSize < kLongestRecordSize) return kSucceeded;
    const std::uint8_t* const start = reader.bytes_ + reader.bufferOffset_;
    const std::uint8_t* const last = start + (leftSize - kLongestRecordSize);
    WholeRecordSteps steps{start,
                           reader.fillActive_,
                           reader.fillCount_,
                           reader.slideColor_,
                           static_cast<std::uint8_t>(reader.recordKind_),
                           kLongestRecordSize,
                           false,
                           kSucceeded};
    bool followRuns = true;
    while (steps.at <= last && !steps.stopped) {
      const std::uint8_t* const blockLast =
          static_cast<std::size_t>(last - steps.at) > kBlockSize ? steps.at + kBlockSize : last;
      const int sizeChanges = followRuns
                                  ? StepRecordBlock<kHighByteFirst, true>(steps, blockLast)
                                  : StepRecordBlock<kHighByteFirst, false>(steps, blockLast);
      followRuns = sizeChanges <= kMostSizeChangesForRuns;
    }
    const auto consumedSize = static_cast<std::size_t>(steps.at - start);
    reader.bufferOffset_ += consumedSize;
    reader.bytesRead_ += static_cast<std::int64_t>(consumedSize);
    reader.fillActive_ = steps.fillActive;
    reader.fillCount_ = static_cast<std::int16_t>(steps.fillCount);
    reader.slideColor_ = steps.color;
    reader.recordKind_ = steps.kind;
    ended = steps.stopped && !steps.result.Failed();
    return steps.result;
  }

  // The first word's high byte is the kind (the record's first byte in a
  // slide written high byte first, its second otherwise); its low byte is a
  // field.
  template <bool kHandOver>
  static SlideResult HandleRecord(SlideReader& reader, std::uint16_t firstWord) {
    const std::uint8_t kind = HighByte(firstWord);
    const std::uint8_t field = LowByte(firstWord);
    if (kind <= kLastVectorKind) {
      return ReadVector<kHandOver>(reader, SignedWord(firstWord)) ? kSucceeded : kReadFailed;
    }
    if (kind == kOffsetVectorKind) {
      return ReadOffsetVector<kHandOver>(reader, field) ? kSucceeded : kReadFailed;
    }
    if (kind == kSolidFillKind) return ReadSolidFill<kHandOver>(reader);
    if (kind == kCommonEndpointKind) {
      return ReadCommonEndpointVector<kHandOver>(reader, field) ? kSucceeded : kReadFailed;
    }
    if (kind == kColorKind) reader.slideColor_ = field;
    // Every other kind, the end of the slide included, is its first word alone.
    return kSucceeded;
  }
};

bool StartsAsSlide(const std::uint8_t* bytes, std::size_t size) {
  return size >= kSignatureSize && std::memcmp(bytes, kSignature, kSignatureSize) == 0;
}

void SlideReader::UseSlideFile(FileHandle slideFile, std::int64_t extentSize,
                               ByteSink* readCopy) {
  slideFile_ = slideFile;
  readCopy_ = readCopy;
  bytesRead_ = 0;
  extentLeft_ = extentSize;
  bytes_ = buffer_;
  bufferedSize_ = 0;
  bufferOffset_ = 0;
}

void SlideReader::UseSlideBytes(const std::uint8_t* bytes, std::size_t size) {
  slideFile_ = kNoFile;
  readCopy_ = nullptr;
  bytesRead_ = 0;
  extentLeft_ = 0;
  bytes_ = bytes;
  bufferedSize_ = size;
  bufferOffset_ = 0;
}

SlideResult SlideReader::ReadSlideHeader() { return ReadHeader(true); }

SlideResult SlideReader::ReadHeader(bool handOver) {
  Steps::MoveLastPoint(*this, 0, 0);
  fillActive_ = false;
  fillCount_ = 0;
  fillVertexCount_ = 0;
  highByteFirst_ = false;
  header_ = SlideHeader{};
  std::uint8_t level = 0;
  SlideResult result = Steps::ReadIdentification(*this, level);
  if (result.Failed()) return result;
  header_.level = level;
  result =
      level == kOldFormLevel ? Steps::ReadOldHeader(*this) : Steps::ReadCurrentHeader(*this);
  if (result.Failed()) return result;
  header_.highByteFirst = highByteFirst_;
  if (handOver) output_.Header(header_);
  return kSucceeded;
}

void SlideReader::SetSlideColor(std::uint16_t color) { slideColor_ = color; }

SlideResult SlideReader::ReadSlideRecord() { return ReadRecord<true>(); }

template <bool kHandOver>
SlideResult SlideReader::ReadRecord() {
  std::uint16_t firstWord = 0;
  if (!Steps::ReadWord(*this, firstWord)) return kReadFailed;
  recordKind_ = HighByte(firstWord);
  const SlideResult result = Steps::HandleRecord<kHandOver>(*this, firstWord);
  if (result.Failed()) return result;
  if (kHandOver) output_.Progress(bytesRead_);
  return kSucceeded;
}

SlideResult SlideReader::ReadSlideRecords() {
  SetSlideColor(kStartColor);
  do {
    const SlideResult result = ReadRecord<true>();
    if (result.Failed()) return result;
  } while (recordKind_ != kEndOfSlide);
  return kSucceeded;
}

SlideResult SlideReader::ReadSlide() {
  const SlideResult result = ReadHeader(true);
  return result.Failed() ? result : ReadSlideRecords();
}

// Most records are checked where they lie; the word reader takes those that
// the end of the bytes at hand may cut, and refills the buffer.
SlideResult SlideReader::CheckSlide() {
  SlideResult result = ReadHeader(false);
  if (result.Failed()) return result;
  SetSlideColor(kStartColor);
  for (;;) {
    bool ended = false;
    result = highByteFirst_ ? Steps::CheckWholeRecords<true>(*this, ended)
                            : Steps::CheckWholeRecords<false>(*this, ended);
    if (result.Failed() || ended) return result;
    result = ReadRecord<false>();
    if (result.Failed() || recordKind_ == kEndOfSlide) return result;
  }
}
