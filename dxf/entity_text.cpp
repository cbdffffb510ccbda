// SPDX-License-Identifier: MIT
// Texts drawn from their groups: TEXT and ATTRIB lines placed and aligned,
// MTEXT paragraphs wrapped and attached, in the stroke font.
#include "dxf/entity_text.h"

#include <algorithm>
#include <cmath>

#include "dxf/stroke_font.h"

namespace {

// The font's strokes into a drawing path, in the text's own units.
class PathStrokes final : public StrokeSink {
 public:
  explicit PathStrokes(DrawingPath& path) : path_(path) {}
  void MoveTo(double x, double y) override { path_.MoveTo({x, y, 0.0}); }
  void LineTo(double x, double y) override { path_.LineTo({x, y, 0.0}); }

 private:
  DrawingPath& path_;
};

}  // namespace

DxfTextDrawing::DxfTextDrawing(DrawingPath& path, const DxfTolerance& tolerance)
    : path_(path), tolerance_(tolerance) {}

// TEXT and ATTRIB: one line at its insertion point, or aligned on its
// second point as groups 72 and verticalCode (73, or 74 for ATTRIB) say.
void DxfTextDrawing::DrawText(const DxfRecord& record, const DxfTextEncoding& encoding,
                              const DxfTransform& object, int color, int verticalCode) {
  DecodeDxfText(record.Text(1), encoding, &characters_);
  TextOfText(characters_, encoding, &text_);
  const double height = record.Real(40, 1.0);
  const double widthFactor = record.Real(41, 1.0);
  const double oblique = record.Real(51, 0.0) * kRadiansPerDegree;
  double rotation = record.Real(50, 0.0) * kRadiansPerDegree;
  const std::int64_t horizontal = record.Integer(72, 0);
  const std::int64_t vertical = record.Integer(verticalCode, 0);
  const std::int64_t mirror = record.Integer(71, 0);
  const DxfPoint first = record.Point(10);
  const DxfPoint second = record.Find(11) ? record.Point(11) : first;
  const double width = TextLineWidth(text_, 0);
  if (!(width > 0.0)) return;
  DxfPoint at = first;
  double scaleX = height * widthFactor;
  double scaleY = height;
  double shiftX = 0.0;
  double shiftY = 0.0;
  if (horizontal == 3 || horizontal == 5) {
    // Aligned or fit between the two points.
    const double dx = second.x - first.x;
    const double dy = second.y - first.y;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance > 0.0) {
      rotation = std::atan2(dy, dx);
      scaleX = distance / width;
      if (horizontal == 3) scaleY = scaleX;
    }
  } else if (horizontal != 0 || vertical != 0) {
    at = second;
    shiftX = horizontal == 1 || horizontal == 4 ? -width / 2.0 : horizontal == 2 ? -width : 0.0;
    shiftY = horizontal == 4 || vertical == 2 ? -0.5
             : vertical == 1                  ? kStrokeDescent
             : vertical == 3                  ? -1.0
                                              : 0.0;
  }
  const double mirrorX = (mirror & 2) ? -1.0 : 1.0;
  const double mirrorY = (mirror & 4) ? -1.0 : 1.0;
  const DxfTransform placement =
      DxfTransform::Translation({shiftX, shiftY, 0.0})
          .Then(DxfTransform::Plane(1.0, std::tan(oblique), 0.0, 1.0))
          .Then(DxfTransform::Scaling(scaleX * mirrorX, scaleY * mirrorY, 1.0))
          .Then(DxfTransform::RotationZ(rotation))
          .Then(DxfTransform::Translation(at))
          .Then(object);
  DrawTextLine(0, placement, color);
}

// MTEXT: its lines, broken at the reference width, placed by the
// attachment point (1-9: top, middle, bottom rows of left, centre, right).
void DxfTextDrawing::DrawMtext(const DxfRecord& record, const DxfTextEncoding& encoding,
                               const DxfTransform& world, int color) {
  std::string raw;
  for (const DxfGroup& group : record.Groups()) {
    if (group.code == 3) raw += group.text;
  }
  raw += record.Text(1);
  const double height = record.Real(40, 1.0);
  const double referenceWidth = record.Real(41, 0.0);
  const double spacing = 5.0 / 3.0 * record.Real(44, 1.0);
  const std::int64_t attachment = std::clamp<std::int64_t>(record.Integer(71, 1), 1, 9);
  DecodeDxfText(raw, encoding, &characters_);
  TextOfMtext(characters_, encoding, height, &text_);
  WrapText(referenceWidth / height, &text_);
  // The text's direction: its X axis in the world, or a turn in its object system.
  DxfTransform direction;
  if (record.Find(11)) {
    const DxfPoint axis = record.Point(11);
    direction = DxfTransform::RotationZ(std::atan2(axis.y, axis.x));
  } else {
    direction = DxfTransform::RotationZ(record.Real(50, 0.0) * kRadiansPerDegree)
                    .Then(DxfTransform::FromObjectSystem(record.Extrusion()));
  }
  // Each line lies its tallest character's height below the one before.
  std::vector<double> baselines;
  double blockHeight = 0.0;
  for (std::size_t index = 0; index < text_.lines.size(); ++index) {
    const double lineHeight = TextLineHeight(text_, index);
    blockHeight += index == 0 ? lineHeight : spacing * lineHeight;
    baselines.push_back(-blockHeight);
  }
  const double row = static_cast<double>((attachment - 1) / 3);
  const double column = static_cast<double>((attachment - 1) % 3);
  const double shiftY = row == 0 ? 0.0 : row == 1 ? blockHeight / 2.0 : blockHeight;
  for (std::size_t index = 0; index < text_.lines.size(); ++index) {
    const double width = TextLineWidth(text_, index);
    const DxfTransform placement =
        DxfTransform::Translation({-width * column / 2.0, baselines[index] + shiftY, 0.0})
            .Then(DxfTransform::Scaling(height, height, 1.0))
            .Then(direction)
            .Then(DxfTransform::Translation(record.Point(10)))
            .Then(world);
    DrawTextLine(index, placement, color);
  }
}

// Draws a line of text placed in entity heights, each run in its own
// style and colour.
void DxfTextDrawing::DrawTextLine(std::size_t line, const DxfTransform& placement, int color) {
  TextRuns(text_, line, &runs_);
  for (const DxfTextRun& run : runs_) {
    const DxfTextStyle& style = *run.style;
    const DxfTransform runPlacement =
        DxfTransform::Plane(1.0, std::tan(style.obliqueDegrees * kRadiansPerDegree), 0.0, 1.0)
            .Then(DxfTransform::Scaling(style.height * style.widthFactor, style.height, 1.0))
            .Then(DxfTransform::Translation({run.start, 0.0, 0.0}))
            .Then(placement);
    path_.Start(runPlacement, style.color == kEntityTextColor ? color : style.color, nullptr,
                tolerance_);
    PathStrokes strokes(path_);
    DrawTextRun(run, strokes);
  }
}
