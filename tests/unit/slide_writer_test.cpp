// SPDX-License-Identifier: MIT
// Unit tests of the slide writer: its bytes against the test's slide builder,
// read back by the slide reader, its refusals and its write failures.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide/slide_writer.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

// The reader's point, compared where GoogleTest looks for it.
inline bool operator==(const SlidePoint& left, const SlidePoint& right) {
  return left.x == right.x && left.y == right.y;
}

namespace {

// Keeps what it is given; refuses every write once failAfterSize bytes are stored.
class MemorySink final : public ByteSink {
 public:
  explicit MemorySink(std::size_t failAfterSize = SIZE_MAX) : failAfterSize_(failAfterSize) {}

  int Write(const std::uint8_t* bytes, std::size_t size) override {
    ++writeCount;
    // A block is taken whole or not at all: with a limit of 1000, a first block of some 64 KiB is
    // refused and stored stays empty. The default SIZE_MAX refuses none. Refused blocks are
    // counted too.
    if (stored.size() + size > failAfterSize_) return kShortWrite;
    stored.append(reinterpret_cast<const char*>(bytes), size);
    return kFileOk;
  }

  std::string stored;
  int writeCount = 0;

 private:
  std::size_t failAfterSize_;
};

// What the reader hands over, as plain numbers.
class RecordingOutput final : public SlideOutput {
 public:
  void Header(const SlideHeader& read) override { header = read; }
  void Vector(const SlideVector& vector) override {
    vectors.push_back({vector.color, vector.from.x, vector.from.y, vector.to.x, vector.to.y});
  }
  void Fill(const SlideFill& fill) override {
    fillSizes.push_back(fill.vertexCount);
    for (std::size_t i = 0; i < fill.vertexCount; ++i) fillVertices.push_back(fill.vertices[i]);
  }
  void Progress(std::int64_t) override {}

  SlideHeader header;
  std::vector<PixelVector> vectors;
  std::vector<std::size_t> fillSizes;
  std::vector<SlidePoint> fillVertices;
};

enum class Form { kLowByteFirst, kHighByteFirst, kOld };

// The same screen in each form. The aspect is set both as the integer 13333333 and as the
// quotient, since the old header stores a double and the newer one the integer; both read back as
// 1.3333333.
StoredSlideHeader HeaderIn(Form form) {
  StoredSlideHeader header;
  header.highX = 639;
  header.highY = 479;
  header.aspectValue = 13333333;
  header.aspect = 13333333 / kAspectDivisor;
  header.fillWord = 0x0102;
  header.highByteFirst = form == Form::kHighByteFirst;
  if (form == Form::kOld) header.level = kOldSlideLevel;
  return header;
}

// The fields not set here keep the builder's defaults, which have to agree with the values of
// HeaderIn or the byte comparison fails.
SlideHeaderFields BuilderHeader() {
  SlideHeaderFields header;
  header.fillWord = 0x0102;
  return header;
}

std::string BuilderBytesIn(const SlideBuilder& slide, Form form) {
  switch (form) {
    case Form::kHighByteFirst: return slide.HighByteFirstBytes();
    case Form::kOld: return slide.OldFormBytes();
    default: return slide.Bytes();
  }
}

SlidePoint Point(int x, int y) {
  return {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

void ExpectWritten(const SlideWriteResult& result) {
  EXPECT_EQ(result.fault, SlideWriteFault::kNone);
  EXPECT_EQ(result.ioCode, kFileOk);
}

class SlideWriterFormTest : public ::testing::TestWithParam<Form> {
 protected:
  // Every record kind, in both vector offset forms across the 16-bit wrap.
  void WriteEveryKind(SlideBuilder& builder) {
    // Each writer call is paired with the builder call for the same record, in the same order.
    // Offset vectors and common endpoints are measured from what was drawn before them, so a
    // record moved on one side alone changes the points that follow.
    ExpectWritten(writer_->WriteHeader(sink_, HeaderIn(GetParam())));
    ExpectWritten(writer_->WriteVector(Point(10, 20), Point(30, 40)));
    builder.Vector(10, 20, 30, 40);
    ExpectWritten(writer_->WriteOffsetVector(5, -2, 10, -10));
    builder.OffsetVector(5, -2, 10, -10);
    ExpectWritten(writer_->WriteCommonEndpoint(3, 4));
    builder.CommonEndpoint(3, 4);
    ExpectWritten(writer_->WriteColor(1));
    builder.Color(1);
    ExpectWritten(writer_->WriteVector(Point(32767, -32768), Point(-1, 32767)));
    builder.Vector(32767, -32768, -1, 32767);
    ExpectWritten(writer_->WriteCommonEndpoint(1, -1));
    builder.CommonEndpoint(1, -1);
    // The common endpoint (1, -1) is added to the last vector's start (32767, -32768), not to its
    // end, and both coordinates wrap: 32768 becomes -32768 and -32769 becomes 32767. The sum is
    // then the new last point.
    EXPECT_EQ(writer_->LastPoint(), Point(-32768, 32767));
    ExpectWritten(writer_->WriteFillStart(Point(7, -3), 0x55));
    builder.Fill(7, -3);
    ExpectWritten(writer_->WriteFillVertex(Point(1, 2)));
    builder.Fill(1, 2);
    ExpectWritten(writer_->WriteFillVertex(Point(-5, 0)));
    builder.Fill(-5, 0);
    ExpectWritten(writer_->WriteFillVertex(Point(3, 3)));
    builder.Fill(3, 3);
    ExpectWritten(writer_->WriteFillEnd());
    builder.FillClose();
    // The kinds 0x80 and 0xFA are accepted while their neighbours 0x7F and 0xFB are refused in the
    // table further down, so the two calls here test both edges. The second leaves the other byte
    // to its default, which must match the builder's.
    ExpectWritten(writer_->WriteSkippedRecord(0x80, 0xAA));
    builder.Ignored(0x80, 0xAA);
    ExpectWritten(writer_->WriteSkippedRecord(0xFA));
    builder.Ignored(0xFA);
    ExpectWritten(writer_->WriteColor(0));
    builder.Color(0);
    ExpectWritten(writer_->WriteEndOfSlide(9));
    builder.End(9);
    const std::uint8_t trailing[] = {1, 2, 3};
    ExpectWritten(writer_->WriteRawBytes(trailing, sizeof trailing));
    builder.Raw({1, 2, 3});
    // Until this call, bytes can still sit in the writer's buffer, and the sink would compare as
    // too short.
    ExpectWritten(writer_->Flush());
  }

  MemorySink sink_;
  std::unique_ptr<SlideWriter> writer_ = std::make_unique<SlideWriter>();
};

// The builder writes the fill's first byte as 0: the writer's 0x55 is mended
// in the builder's bytes at the fill record's offset.
TEST_P(SlideWriterFormTest, WritesTheBuildersBytes) {
  SlideBuilder builder(BuilderHeader());
  WriteEveryKind(builder);
  std::string expected = BuilderBytesIn(builder, GetParam());
  const std::size_t headerSize =
      GetParam() == Form::kOld ? kOldSlideHeaderSize : kSlideHeaderSize;
  // The sizes of the six records before the fill, 29 bytes in all: vector, offset vector, common
  // endpoint, colour, vector, common endpoint. The fill thus starts at 60, or at 63 behind the old
  // header.
  const std::size_t fillOffset = headerSize + 8 + 5 + 3 + 2 + 8 + 3;
  // The given byte is the low half of the record's first word, so with the high byte first it
  // comes second, at 61.
  expected[fillOffset + (GetParam() == Form::kHighByteFirst ? 1 : 0)] = '\x55';
  EXPECT_EQ(sink_.stored, expected);
  EXPECT_EQ(writer_->ByteCount(), static_cast<std::int64_t>(expected.size()));
}

TEST_P(SlideWriterFormTest, IsReadBackAsWritten) {
  SlideBuilder builder(BuilderHeader());
  WriteEveryKind(builder);
  RecordingOutput output;
  auto reader = std::make_unique<SlideReader>(output);
  reader->UseSlideBytes(reinterpret_cast<const std::uint8_t*>(sink_.stored.data()),
                        sink_.stored.size());
  ASSERT_EQ(std::string(reader->ReadSlide().failure), "");
  EXPECT_EQ(output.header.highX, 639);
  EXPECT_EQ(output.header.highY, 479);
  EXPECT_DOUBLE_EQ(output.header.aspect, 1.3333333);
  EXPECT_EQ(output.header.highByteFirst, GetParam() == Form::kHighByteFirst);
  EXPECT_EQ(output.header.level, GetParam() == Form::kOld ? 1 : 2);
  EXPECT_EQ(output.vectors, builder.Vectors());
  // The start and end records do not count as vertices, so the fill has 3 and not 5.
  EXPECT_EQ(output.fillSizes, std::vector<std::size_t>{3});
  ASSERT_EQ(output.fillVertices.size(), 3U);
  EXPECT_EQ(output.fillVertices[1], Point(-5, 0));
  // Everything but the three trailing bytes.
  EXPECT_EQ(reader->BytesRead(), static_cast<std::int64_t>(sink_.stored.size()) - 3);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, SlideWriterFormTest,
                         ::testing::Values(Form::kLowByteFirst, Form::kHighByteFirst,
                                           Form::kOld));

TEST(SlideWriterTest, WritesTheHeaderFieldsAsGiven) {
  MemorySink sink;
  auto writer = std::make_unique<SlideWriter>();
  StoredSlideHeader header;
  header.identificationEnd = 0x11;
  header.type = 0x22;
  header.level = 3;
  header.highX = -2;
  header.highY = 0x0304;
  header.aspectValue = -7;
  header.fillWord = 0xABCD;
  header.testWord = 0x0001;
  ExpectWritten(writer->WriteHeader(sink, header));
  ExpectWritten(writer->Flush());
  // -2 becomes FE FF, 0x0304 becomes 04 03, -7 becomes F9 FF FF FF and 0xABCD becomes CD AB. The
  // length 15 has to be given, because a string made from the literal alone would end before the
  // zero byte of the test word.
  const std::string expected =
      std::string(kSlideSignature) + std::string(
                                         "\x11\x22\x03\xFE\xFF\x04\x03\xF9\xFF\xFF\xFF"
                                         "\xCD\xAB\x01\x00",
                                         15);
  EXPECT_EQ(sink.stored, expected);
}

TEST(SlideWriterTest, WritesTheOldHeadersDoubleAndFiller) {
  MemorySink sink;
  auto writer = std::make_unique<SlideWriter>();
  StoredSlideHeader header;
  header.level = kOldSlideLevel;
  header.highX = 1;
  header.highY = 2;
  header.aspect = 1.5;
  header.fillWord = 0x0203;
  header.oldFiller = 0x7E;
  ExpectWritten(writer->WriteHeader(sink, header));
  ExpectWritten(writer->Flush());
  ASSERT_EQ(sink.stored.size(), kOldSlideHeaderSize);
  // The double starts at byte 23 and is copied out because that address need not be aligned for a
  // double. The comparison relies on a machine that stores the low byte first, as the slide does.
  double aspect = 0;
  std::memcpy(&aspect, sink.stored.data() + 23, sizeof aspect);
  EXPECT_EQ(aspect, 1.5);
  EXPECT_EQ(sink.stored.substr(31), std::string("\x03\x02\x7E"));
}

struct Refusal {
  const char* name;
  SlideWriteFault fault;
  // What stays written: the header, when the record after it is refused.
  std::size_t keptSize;
  SlideWriteResult (*write)(SlideWriter& writer, ByteSink& sink);
};

const StoredSlideHeader kPlainHeader{};

const Refusal kRefusals[] = {
    {"OldFormHighByteFirst", SlideWriteFault::kOldFormHighByteFirst, 0,
     [](SlideWriter& writer, ByteSink& sink) {
       StoredSlideHeader header;
       // The old header has no test word: after the double at 23 come just the fill word and one
       // filler byte, so no field is left to tell the byte order.
       header.level = kOldSlideLevel;
       header.highByteFirst = true;
       return writer.WriteHeader(sink, header);
     }},
    {"TestWordSayingHighByteFirst", SlideWriteFault::kTestWordOrder, 0,
     [](SlideWriter& writer, ByteSink& sink) {
       StoredSlideHeader header;
       // Written low byte first, 0x3412 gives the bytes 12 34, the same as 0x1234 with the high
       // byte first. The header leaves highByteFirst at its default, so the two contradict each
       // other.
       header.testWord = 0x3412;
       return writer.WriteHeader(sink, header);
     }},
    {"NegativeVectorStart", SlideWriteFault::kVectorStartX, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       // The high byte of a record's first word tells its kind, and -1 is 0xFFFF: its high byte
       // 0xFF lies outside the vector kinds, which end at 0x7F. A vector's end may be negative, as
       // WriteEveryKind shows with -1.
       return writer.WriteVector(Point(-1, 0), Point(0, 0));
     }},
    {"FillStartWithoutNegativeY", SlideWriteFault::kFillMarkerY, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       return writer.WriteFillStart(Point(0, 0));
     }},
    {"FillEndWithoutNegativeY", SlideWriteFault::kFillMarkerY, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       return writer.WriteFillEnd(Point(0, 5));
     }},
    {"FillVertexWithNegativeY", SlideWriteFault::kFillVertexY, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       // The sign of y separates vertices from a fill's start and end, so a vertex takes 0 and
       // above while the two markers must lie below 0.
       return writer.WriteFillVertex(Point(0, -1));
     }},
    {"SkippedRecordOfAVectorKind", SlideWriteFault::kNotASkippedKind, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       return writer.WriteSkippedRecord(0x7F);
     }},
    {"SkippedRecordOfAnOffsetKind", SlideWriteFault::kNotASkippedKind, kSlideHeaderSize,
     [](SlideWriter& writer, ByteSink& sink) {
       writer.WriteHeader(sink, kPlainHeader);
       return writer.WriteSkippedRecord(0xFB);
     }},
    {"RecordBeforeTheHeader", SlideWriteFault::kNoSlide, 0,
     [](SlideWriter& writer, ByteSink&) { return writer.WriteColor(1); }},
};

class SlideWriterRefusalTest : public ::testing::TestWithParam<Refusal> {};

// A refused record leaves nothing behind: the slide goes on after it.
TEST_P(SlideWriterRefusalTest, WritesNothingOfIt) {
  MemorySink sink;
  auto writer = std::make_unique<SlideWriter>();
  const SlideWriteResult result = GetParam().write(*writer, sink);
  EXPECT_EQ(result.fault, GetParam().fault);
  // Brings an accepted header to the sink so that its 31 bytes can be counted. That they arrive
  // also shows that a refusal, unlike a failed write, does not stop later calls.
  writer->Flush();
  EXPECT_EQ(sink.stored.size(), GetParam().keptSize);
}

INSTANTIATE_TEST_SUITE_P(EveryFault, SlideWriterRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& refusal) {
                           return std::string(refusal.param.name);
                         });

// 20,000 vectors fill the 64 KiB buffer twice over: every block goes to the
// sink whole and in order.
TEST(SlideWriterTest, HandsOverFullBlocksInOrder) {
  MemorySink sink;
  auto writer = std::make_unique<SlideWriter>();
  SlideBuilder builder;
  StoredSlideHeader header;
  header.highX = 639;
  header.highY = 479;
  header.aspectValue = 13333333;
  ExpectWritten(writer->WriteHeader(sink, header));
  for (int i = 0; i < 20000; ++i) {
    ExpectWritten(writer->WriteVector(Point(i % 640, i % 480), Point(i % 7, i % 11)));
    builder.Vector(static_cast<std::int16_t>(i % 640), static_cast<std::int16_t>(i % 480),
                   static_cast<std::int16_t>(i % 7), static_cast<std::int16_t>(i % 11));
  }
  ExpectWritten(writer->WriteEndOfSlide());
  builder.End();
  // The slide has 31 + 20000 * 8 + 2 = 160033 bytes. Two blocks of some 65,500 bytes have gone out
  // by now, and the remaining 29,000 or so wait for Flush.
  EXPECT_EQ(sink.writeCount, 2);
  ExpectWritten(writer->Flush());
  EXPECT_EQ(sink.writeCount, 3);
  EXPECT_EQ(sink.stored, builder.Bytes());
}

// Raw bytes longer than the buffer go through in pieces.
TEST(SlideWriterTest, WritesRawBytesLongerThanTheBuffer) {
  MemorySink sink;
  auto writer = std::make_unique<SlideWriter>();
  ExpectWritten(writer->WriteHeader(sink, kPlainHeader));
  std::vector<std::uint8_t> raw(200000);
  for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7);
  ExpectWritten(writer->WriteRawBytes(raw.data(), raw.size()));
  ExpectWritten(writer->Flush());
  ASSERT_EQ(sink.stored.size(), kSlideHeaderSize + raw.size());
  EXPECT_EQ(std::memcmp(sink.stored.data() + kSlideHeaderSize, raw.data(), raw.size()), 0);
}

// The first failed write is kept and returned by every later call, until the
// next slide starts afresh.
TEST(SlideWriterTest, KeepsTheFirstWriteFailure) {
  MemorySink sink(1000);
  auto writer = std::make_unique<SlideWriter>();
  ExpectWritten(writer->WriteHeader(sink, kPlainHeader));
  SlideWriteResult result;
  int written = 0;
  // The bound ends the loop even if no write ever fails; 20000 vectors are more than twice the
  // buffer.
  while (!result.Failed() && written < 20000) {
    result = writer->WriteVector(Point(1, 2), Point(3, 4));
    ++written;
  }
  EXPECT_EQ(result.fault, SlideWriteFault::kSinkFailed);
  EXPECT_EQ(result.ioCode, kShortWrite);
  // After the header, 8188 vectors bring the buffer to 31 + 8188 * 8 = 65535 bytes. One byte is
  // left of 65536, so the next vector is the first to need the sink.
  EXPECT_EQ(written, 8189);
  EXPECT_EQ(writer->WriteColor(1).ioCode, kShortWrite);
  EXPECT_EQ(writer->Flush().fault, SlideWriteFault::kSinkFailed);
  EXPECT_EQ(sink.stored, "");

  MemorySink next;
  // The same writer with a new sink: WriteHeader has to clear the kept failure, and no byte of the
  // failed slide may follow into the new one, which holds 31 + 2 bytes.
  ExpectWritten(writer->WriteHeader(next, kPlainHeader));
  ExpectWritten(writer->WriteEndOfSlide());
  ExpectWritten(writer->Flush());
  EXPECT_EQ(next.stored.size(), kSlideHeaderSize + 2);
}

}  // namespace
