// SPDX-License-Identifier: MIT
// The fuzz target of the picture writer: arbitrary bytes read as a slide
// and drawn as a picture in memory, on both papers; the picture is read back
// and must draw exactly what the reader handed over.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/byte_sink.h"
#include "programs/common/screen_colors.h"
#include "slide/slide_reader.h"
#include "svg/svg_writer.h"
#include "tests/support/picture_reader.h"

namespace {

// Draws what the slide reader hands over as an SVG picture in memory while listing the same
// shapes, then reads the picture back and aborts unless the two agree in kind, points and order.
// The reader calls Header, Vector and Fill on the one global output, which passes each shape to
// both the writer and the list. For each paper, Start must come before the read, End closes the
// document after it, and CheckPicture runs last, on the finished text.
class StringSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    text.append(reinterpret_cast<const char*>(bytes), size);
    return 0;
  }
  std::string text;
};

// A vector holds exactly two points, from and then to, which CheckPicture reads as points[0] and
// points[1]; a polygon holds at least one vertex.
struct Handed {
  bool polygon = false;
  std::vector<SlidePoint> points;
};

// Draws what the reader hands over and keeps a list of it.
class RecordingPictureOutput final : public SlideOutput {
 public:
  void Start(Paper paper) {
    paper_ = paper;
    sink.text.clear();
    handed.clear();
    started = false;
  }

  void Header(const SlideHeader& header) override {
    header_ = header;
    started = true;
    writer_.Begin(sink, {header.highX, header.highY, header.aspect}, PaperRgb(paper_));
  }
  void Vector(const SlideVector& vector) override {
    handed.push_back({false, {vector.from, vector.to}});
    writer_.Line({vector.from.x, vector.from.y}, {vector.to.x, vector.to.y},
                 ScreenRgb(vector.color, paper_));
  }
  void Fill(const SlideFill& fill) override {
    std::vector<SvgPoint> vertices;
    Handed polygon{true, {}};
    for (std::size_t index = 0; index < fill.vertexCount; ++index) {
      vertices.push_back({fill.vertices[index].x, fill.vertices[index].y});
      polygon.points.push_back(fill.vertices[index]);
    }
    // A fill without vertices stays off the list, or CheckPicture would demand an element for it;
    // the writer still gets the call and must draw nothing.
    if (!polygon.points.empty()) handed.push_back(polygon);
    writer_.Polygon(vertices.data(), vertices.size(), ScreenRgb(fill.color, paper_));
  }
  void Progress(std::int64_t) override {}

  void End() {
    if (started) writer_.End();
  }

  const SlideHeader& HeaderRead() const { return header_; }

  StringSink sink;
  std::vector<Handed> handed;
  bool started = false;

 private:
  SlideHeader header_;
  Paper paper_ = Paper::kBlack;
  std::uint8_t buffer_[kLongestSvgPiece * 2] = {};
  SvgWriter writer_{buffer_, sizeof buffer_};
};

RecordingPictureOutput output;
SlideReader reader(output);

bool Same(const PicturePoint& read, SlidePoint handed) {
  return read.x == handed.x && read.y == handed.y;
}

// Every line back as one segment either way round, every polygon as its
// vertices, in the reader's order.
void CheckPicture() {
  const Picture picture = ReadPicture(output.sink.text, output.HeaderRead().highY);
  std::size_t element = 0;
  std::size_t segment = 0;
  for (const Handed& handed : output.handed) {
    // One unfilled element can hold the segments of several vectors, so the cursor leaves it only
    // once they are used up. With two vectors and a fill drawn as a two-segment element and a
    // polygon, segment goes 0, 1, 2; at the fill 2 equals the size, and the cursor moves to
    // element 1, segment 0.
    if (element < picture.elements.size() && !picture.elements[element].filled &&
        segment == picture.elements[element].segments.size()) {
      ++element;
      segment = 0;
    }
    if (handed.polygon && segment != 0) {
      ++element;
      segment = 0;
    }
    if (element >= picture.elements.size()) std::abort();
    const PictureElement& drawn = picture.elements[element];
    if (drawn.filled != handed.polygon) std::abort();
    if (handed.polygon) {
      if (drawn.vertices.size() != handed.points.size()) std::abort();
      for (std::size_t index = 0; index < handed.points.size(); ++index) {
        if (!Same(drawn.vertices[index], handed.points[index])) std::abort();
      }
      ++element;
      continue;
    }
    if (segment >= drawn.segments.size()) std::abort();
    const PictureSegment& line = drawn.segments[segment++];
    const bool forwards = Same(line.from, handed.points[0]) && Same(line.to, handed.points[1]);
    const bool backwards = Same(line.from, handed.points[1]) && Same(line.to, handed.points[0]);
    if (!forwards && !backwards) std::abort();
  }
  // After a closing vector the cursor still stands on its element, which has to be counted before
  // the totals are compared; a polygon has already moved past its own.
  if (segment != 0) ++element;
  if (element != picture.elements.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (Paper paper : {Paper::kBlack, Paper::kWhite}) {
    output.Start(paper);
    reader.UseSlideBytes(data, size);
    // The result is ignored on purpose: when a slide fails after its header, the shapes handed
    // over until then must still match the picture.
    reader.ReadSlide();
    output.End();
    if (!output.started) continue;
    try {
      CheckPicture();
    } catch (const PictureUnreadable&) {
      std::abort();
    }
  }
  return 0;
}
