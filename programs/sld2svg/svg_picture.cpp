// SPDX-License-Identifier: MIT
// A slide drawn as an SVG picture: vectors and fills to the SVG writer.
#include "programs/sld2svg/svg_picture.h"

#include "svg/svg_writer.h"

namespace {

// The writer's blocks: large ones spare the system writes, and a partial
// picture never stays, so their size shows in nothing else.
constexpr std::size_t kPictureBlockSize = std::size_t{64} * 1024;

SvgPoint PointOf(SlidePoint point) { return {point.x, point.y}; }

class SvgOutput final : public PictureOutput {
 public:
  SlideResult StartPicture(ByteSink& sink, const PictureCommand& command,
                           const SlideHeader& header, PictureWriteFailed writeFailed) override {
    writeFailed_ = writeFailed;
    counts_ = PictureCounts{};
    const SvgPaper paper = command.whitePaper ? SvgPaper::kWhite : SvgPaper::kBlack;
    Check(writer_.Begin(sink, SvgScreen{header.highX, header.highY, header.aspect}, paper));
    return {};
  }

  void EndPicture() override {
    Check(writer_.End());
    counts_.byteCount = writer_.ByteCount();
  }

  PictureCounts Counts() const override { return counts_; }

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

 private:
  void Check(int result) {
    if (result != kFileOk) writeFailed_(result);
  }

  std::uint8_t buffer_[kPictureBlockSize] = {};
  SvgWriter writer_{buffer_, sizeof buffer_};
  PictureWriteFailed writeFailed_ = nullptr;
  PictureCounts counts_;
};

SvgOutput svgOutput;

}  // namespace

PictureOutput& SvgPictureOutput() { return svgOutput; }
