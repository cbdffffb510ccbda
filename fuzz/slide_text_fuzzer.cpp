// SPDX-License-Identifier: MIT
// The in-memory fuzz target of the text form: arbitrary bytes as a slide or
// library, whose text must read back into the very bytes, with the walker's
// vectors and verdict those of the slide reader; and the same bytes as a
// text, whose bytes, once made, must give a text that makes them again.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide/slide_records.h"
#include "slide_library/library_directory.h"
#include "slide_text/slide_text_reader.h"
#include "slide_text/slide_text_writer.h"

namespace {

// Keeps the written text in memory for reading back. Write reports kFileOk after each append, so a
// write error seen by RoundTripBytes cannot come from the sink.
class StringSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
    return kFileOk;
  }
  std::string text;
};

// The reader's vectors, in order.
class VectorList final : public SlideOutput {
 public:
  void Header(const SlideHeader&) override {}
  void Vector(const SlideVector& vector) override {
    vectors.push_back({vector.from, vector.to, vector.color});
  }
  void Fill(const SlideFill&) override {}
  void Progress(std::int64_t) override {}
  struct Drawn {
    SlidePoint from;
    SlidePoint to;
    std::uint16_t color;
  };
  std::vector<Drawn> vectors;
};

// These objects live across inputs, so a run starts with whatever the last one left in them.
SlideTextWriter textWriter;
SlideTextReader textReader;
SlideRecordWalker walker;
VectorList readVectors;
// Must stay below readVectors: objects of one file are constructed in order of declaration, and
// the reader is given the list here.
SlideReader reader(readVectors);
std::vector<std::uint8_t> madeBytes;
std::vector<std::uint8_t> madeAgain;

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "slide text: %s\n", what);
  std::abort();
}

// The walker draws what the reader draws and stops where it fails.
void CompareWithReader(const std::uint8_t* data, std::size_t size) {
  // The list still holds the vectors of the previous input, which would shift every comparison
  // below.
  readVectors.vectors.clear();
  reader.UseSlideBytes(data, size);
  // The reader runs to its end first, so the list is complete before the walker is compared with
  // it, record by record.
  const SlideResult read = reader.ReadSlide();
  const SlideResult started = walker.Start(data, size);
  // With a rejected header there are no records to walk, so only the two failures are compared.
  if (started.Failed()) {
    Require(read.failure == started.failure, "a header verdict that is not the reader's");
    return;
  }
  std::size_t index = 0;
  SlideRecord record;
  while (walker.Next(&record)) {
    // Only these three record forms carry a vector to compare; the rest are skipped, just as
    // VectorList drops fills.
    const bool vector = record.form == SlideRecordForm::kVector ||
                        record.form == SlideRecordForm::kOffsetVector ||
                        record.form == SlideRecordForm::kCommonEndpoint;
    if (!vector) continue;
    // Checked before the indexing below, so that a surplus vector from the walker ends in a
    // message and not in a read past the list.
    Require(index < readVectors.vectors.size(), "a vector the reader does not draw");
    const VectorList::Drawn& drawn = readVectors.vectors[index++];
    Require(drawn.from.x == record.from.x && drawn.from.y == record.from.y &&
                drawn.to.x == record.to.x && drawn.to.y == record.to.y &&
                drawn.color == record.color,
            "a vector other than the reader's");
  }
  // The loop catches only surplus vectors of the walker. If the reader drew 3 and the walker gave
  // 2, index stops at 2 and this fails.
  Require(index == readVectors.vectors.size(), "fewer vectors than the reader draws");
  Require(read.failure == walker.Damage().failure, "a verdict that is not the reader's");
}

void RoundTripBytes(const std::uint8_t* data, std::size_t size) {
  StringSink sink;
  const SlideTextResult written = textWriter.Write(data, size, sink, "\n");
  // Only the write's outcome is required here: a damaged slide must still give a text that makes
  // the same bytes.
  Require(written.ioCode == kFileOk, "a failed write to memory");
  bool library = false;
  const TextParse parse =
      textReader.Read(sink.text.data(), sink.text.size(), &madeBytes, &library);
  Require(!parse.Failed(), "a text of sld2txt that does not read back");
  // The size is compared first, so memcmp stays within both arrays; with size 0 it is not called,
  // as either pointer may then be null.
  Require(madeBytes.size() == size &&
              (size == 0 || std::memcmp(madeBytes.data(), data, size) == 0),
          "a text that makes other bytes");
}

void RoundTripText(const std::uint8_t* data, std::size_t size) {
  bool library = false;
  const TextParse parse =
      textReader.Read(reinterpret_cast<const char*>(data), size, &madeBytes, &library);
  // Bytes that are no valid text are an expected input here, not a fault.
  if (parse.Failed()) return;
  StringSink sink;
  // CR LF here and LF in RoundTripBytes, so the text reader meets both line ends.
  textWriter.Write(madeBytes.data(), madeBytes.size(), sink, "\r\n");
  // Read into a second vector, because madeBytes must survive for the comparison.
  const TextParse again =
      textReader.Read(sink.text.data(), sink.text.size(), &madeAgain, &library);
  Require(!again.Failed(), "a made file whose text does not read");
  Require(madeAgain == madeBytes, "a made file whose text makes other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A library has no single slide to compare, but it still goes through both round trips.
  if (!StartsAsLibrary(data, size)) CompareWithReader(data, size);
  RoundTripBytes(data, size);
  RoundTripText(data, size);
  return 0;
}
