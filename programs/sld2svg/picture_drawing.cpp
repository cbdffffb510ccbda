// SPDX-License-Identifier: MIT
// A slide drawn as a picture: the reader hands its header, vectors and fills
// to the picture writer.
#include "programs/sld2svg/picture_drawing.h"

#include "platform/console.h"
#include "slide/slide_reader.h"

namespace {

// The writer's blocks: large ones spare the system writes, and a partial
// picture never stays, so their size shows in nothing else.
constexpr std::size_t kPictureBlockSize = std::size_t{64} * 1024;

SvgPoint PointOf(SlidePoint point) { return {point.x, point.y}; }

class PictureOutput final : public SlideOutput {
 public:
  void StartPicture(ByteSink& sink, SvgPaper paper, const SlideHeader& header,
                    PictureWriteFailed writeFailed) {
    writeFailed_ = writeFailed;
    counts_ = PictureCounts{};
    Check(writer_.Begin(sink, SvgScreen{header.highX, header.highY, header.aspect}, paper));
  }

  void EndPicture() {
    Check(writer_.End());
    counts_.byteCount = writer_.ByteCount();
  }

  const PictureCounts& Counts() const { return counts_; }

  // The picture starts once the header has passed, with its file.
  void Header(const SlideHeader&) override {}

  void Vector(const SlideVector& vector) override {
    ++counts_.vectorCount;
    Check(writer_.Line(PointOf(vector.from), PointOf(vector.to), vector.color));
  }

  void Fill(const SlideFill& fill) override {
    SvgPoint vertices[kMostFillVertices];
    const std::size_t vertexCount =
        fill.vertexCount < kMostFillVertices ? fill.vertexCount : kMostFillVertices;
    for (std::size_t index = 0; index < vertexCount; ++index) {
      vertices[index] = PointOf(fill.vertices[index]);
    }
    ++counts_.fillCount;
    Check(writer_.Polygon(vertices, vertexCount, fill.color));
  }

  // No percentage: a picture is drawn in a moment. The break is seen here,
  // so that it ends even a long slide at once.
  void Progress(std::int64_t) override { EndIfBreakPending(); }

 private:
  void Check(int result) {
    if (result != kFileOk) writeFailed_(result);
  }

  std::uint8_t buffer_[kPictureBlockSize] = {};
  SvgWriter writer_{buffer_, sizeof buffer_};
  PictureWriteFailed writeFailed_ = nullptr;
  PictureCounts counts_;
};

PictureOutput pictureOutput;
SlideReader slideReader(pictureOutput);

}  // namespace

SlideResult ReadPictureHeader(FileHandle slideFile, std::int64_t extentSize) {
  slideReader.UseSlideFile(slideFile, extentSize);
  return slideReader.ReadSlideHeader();
}

const SlideHeader& PictureHeader() { return slideReader.Header(); }

SlideResult DrawPicture(ByteSink& sink, SvgPaper paper, PictureWriteFailed writeFailed) {
  pictureOutput.StartPicture(sink, paper, slideReader.Header(), writeFailed);
  const SlideResult result = slideReader.ReadSlideRecords();
  if (!result.Failed()) pictureOutput.EndPicture();
  return result;
}

PictureCounts DrawnCounts() { return pictureOutput.Counts(); }
