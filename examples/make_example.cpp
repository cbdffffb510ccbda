// SPDX-License-Identifier: MIT
// Writes the bundled example slide: a house in elevation and plan with a title block.
//
// The drawing fills a 640 x 480 screen with a 4:3 aspect, Y upwards. Outlines
// are full vectors, chains (door swings, text, circles) common-endpoint
// vectors, hatching offset vectors; the north arrow carries a solid fill.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

#include "tests/support/slide_builder.h"

namespace {

// Plots a fixed picture through one Drawing, which turns lines, strokes and chains of points into
// slide records and passes them to a SlideBuilder; main then has the builder write the slide to
// the path given as its argument. The Drawing carries the current colour and the last point from
// record to record, so the order of calls in House settles the colours and which strokes fit the
// short record forms. Circles come from a cosine table and letters from digit strings, and both
// end up as chains. Coordinates are whole pixels, worked out in integers alone.
struct Point {
  int x;
  int y;
};

constexpr std::uint8_t kWhite = 7;
constexpr std::uint8_t kRed = 1;
constexpr std::uint8_t kYellow = 2;
constexpr std::uint8_t kGreen = 3;
constexpr std::uint8_t kBlue = 5;
constexpr std::uint8_t kGrey = 8;

bool WithinOffset(int delta) { return delta >= -128 && delta <= 127; }

// Narrows without a check, so points must stay within 16 bits.
std::int16_t Coordinate(int value) { return static_cast<std::int16_t>(value); }

// Callers test the delta with WithinOffset first: 200 would not fit a signed byte.
std::int8_t Offset(int delta) { return static_cast<std::int8_t>(delta); }

// Draws through the builder in the most compact record form that reaches,
// keeping the slide's last point the way the reader does.
class Drawing {
 public:
  explicit Drawing(SlideBuilder& slide) : slide_(slide) {}

  void Colour(std::uint8_t colour) {
    // A repeated colour adds no record, so each part of the drawing can name its colour without
    // regard to the part before it.
    if (colour == colour_) return;
    slide_.Color(colour);
    colour_ = colour;
  }

  // A full vector record; the last point becomes its start.
  void Line(Point from, Point to) {
    slide_.Vector(Coordinate(from.x), Coordinate(from.y), Coordinate(to.x), Coordinate(to.y));
    // It is the start that is kept, not the end; Polyline relies on this when it passes its points
    // in reverse.
    last_ = from;
  }

  // An offset vector when both ends lie within reach of the last point.
  void Stroke(Point from, Point to) {
    // Both ends are measured from the point before this stroke, not from each other. In Ground the
    // last point is (20, 110), so the stroke from (28, 110) to (22, 104) has the offsets 8, 0 and
    // 2, -6.
    const int fromDx = from.x - last_.x, fromDy = from.y - last_.y;
    const int toDx = to.x - last_.x, toDy = to.y - last_.y;
    // One delta out of range is enough for a full vector. The first hatch stroke of Walls starts
    // 150 pixels left of the last point and takes this way; its neighbours, 8 pixels apart, then
    // fit.
    if (!WithinOffset(fromDx) || !WithinOffset(fromDy) || !WithinOffset(toDx) ||
        !WithinOffset(toDy)) {
      Line(from, to);
      return;
    }
    slide_.OffsetVector(Offset(fromDx), Offset(fromDy), Offset(toDx), Offset(toDy));
    last_ = from;
  }

  // A chain through the points: the first segment is a full vector drawn
  // backwards so that the chain goes on from its end, the rest are
  // common-endpoint vectors where they reach.
  void Polyline(const std::vector<Point>& points) {
    // Starting at 1 makes a list of no points or one point draw nothing.
    for (std::size_t i = 1; i < points.size(); ++i) {
      const int dx = points[i].x - points[i - 1].x, dy = points[i].y - points[i - 1].y;
      // The first segment cannot be a common-endpoint vector, because the last point still belongs
      // to whatever was drawn before.
      if (i > 1 && WithinOffset(dx) && WithinOffset(dy)) {
        slide_.CommonEndpoint(Offset(dx), Offset(dy));
        last_ = points[i];
      } else {
        // Also taken in mid-chain by a segment too long for an offset. Reversed, it leaves
        // points[i] as the last point, from which the next segment goes on.
        Line(points[i], points[i - 1]);
      }
    }
  }

  void Rectangle(Point low, Point high) {
    // The first corner comes again at the end, as a chain does not close itself.
    Polyline({low, {low.x, high.y}, high, {high.x, low.y}, low});
  }

  // Leaves the last point as it was. The text that follows in NorthArrow begins with a full vector
  // and so sets it anew.
  void SolidFill(const std::vector<Point>& vertices) {
    slide_.FillOpen();
    for (const Point& vertex : vertices)
      slide_.Fill(Coordinate(vertex.x), Coordinate(vertex.y));
    slide_.FillClose();
  }

 private:
  SlideBuilder& slide_;
  // Matches the first colour that Sheet asks for, so that call adds no record.
  std::uint8_t colour_ = kWhite;
  Point last_ = {0, 0};
};

// ---- Arcs from a table, so that every build writes the same bytes.

// cos of 0, 11.25, ..., 90 degrees, times 1000.
constexpr int kCosines[] = {1000, 981, 924, 831, 707, 556, 383, 195, 0};
// Steps of 11.25 degrees in a quarter. The cosine table has one entry more, so that both 0 and 90
// degrees can be looked up.
constexpr int kQuarterSteps = 8;

// Adding 500 rounds to the nearest pixel: 20 * 831 = 16620 gives 17. This holds for values of zero
// and up, so OnCircle applies signs afterwards.
int Scaled(int radius, int thousandths) { return (radius * thousandths + 500) / 1000; }

// Point at step (0..32 around the circle, counter-clockwise from +X).
Point OnCircle(Point centre, int radius, int step) {
  // The remainder brings step 32 back to quarter 0, so a full circle ends exactly on its first
  // point.
  const int quarter = (step / kQuarterSteps) % 4;
  const int within = step % kQuarterSteps;
  const int c = Scaled(radius, kCosines[within]);
  // The sine is the cosine table read from its other end.
  const int s = Scaled(radius, kCosines[kQuarterSteps - within]);
  // Each entry turns the first quarter's point by another 90 degrees. For radius 20, step 10 is
  // quarter 1 and 2 steps within it: c is 18, s is 8, and the point lies at (-8, 18) from the
  // centre.
  const Point turns[] = {{c, s}, {-s, c}, {-c, -s}, {s, -c}};
  return {centre.x + turns[quarter].x, centre.y + turns[quarter].y};
}

void Arc(Drawing& drawing, Point centre, int radius, int firstStep, int lastStep) {
  std::vector<Point> points;
  // Both end steps are included: 0 to 8 gives nine points and eight chords.
  for (int step = firstStep; step <= lastStep; ++step) {
    points.push_back(OnCircle(centre, radius, step));
  }
  drawing.Polyline(points);
}

// ---- A stroke font on a 4 x 6 grid: polylines of digit pairs, split by '|'.

struct Glyph {
  char character;
  // In each pair the first digit is x, 0 to 4, and the second is y, 0 to 6, counted up from the
  // baseline.
  std::string_view strokes;
};

constexpr Glyph kGlyphs[] = {
    {'A', "00 04 26 44 40|03 43"},
    {'D', "00 06 36 45 41 30 00"},
    {'E', "40 00 06 46|03 33"},
    {'F', "00 06 46|03 33"},
    {'H', "00 06|40 46|03 43"},
    {'I', "10 30|20 26|16 36"},
    {'L', "06 00 40"},
    {'N', "00 06 40 46"},
    {'O', "10 30 41 45 36 16 05 01 10"},
    {'P', "00 06 36 45 44 33 03"},
    {'S', "45 36 16 05 04 13 33 42 41 30 10 01"},
    {'T', "06 46|20 26"},
    {'U', "06 01 10 30 41 46"},
    {'V', "06 20 46"},
    {'X', "00 46|06 40"},
    {'0', "10 30 41 45 36 16 05 01 10|01 45"},
    {'1', "15 26 20|10 30"},
    {'2', "05 16 36 45 44 00 40"},
    {':', "21 22|24 25"},
};

std::string_view StrokesOf(char character) {
  for (const Glyph& glyph : kGlyphs) {
    if (glyph.character == character) return glyph.strokes;
  }
  // A character without a glyph draws nothing, yet Text still advances, which leaves a blank.
  return {};
}

void DrawGlyph(Drawing& drawing, std::string_view strokes, Point origin, int unit) {
  std::vector<Point> points;
  // Runs one past the end so that the last polyline is drawn without a closing '|'; the end is
  // tested before the character is read.
  for (std::size_t i = 0; i <= strokes.size(); ++i) {
    if (i == strokes.size() || strokes[i] == '|') {
      drawing.Polyline(points);
      points.clear();
    } else if (strokes[i] != ' ') {
      // With origin (412, 48) and unit 3, the pair "46" becomes (424, 66). Both digits must be
      // present, since the second is read unchecked and then skipped.
      points.push_back(
          {origin.x + (strokes[i] - '0') * unit, origin.y + (strokes[i + 1] - '0') * unit});
      ++i;
    }
  }
}

void Text(Drawing& drawing, std::string_view text, Point origin, int unit) {
  for (char character : text) {
    DrawGlyph(drawing, StrokesOf(character), origin, unit);
    // Four units of glyph and two of gap.
    origin.x += 6 * unit;
  }
}

// ---- The sheet.

void Sheet(Drawing& drawing) {
  drawing.Colour(kWhite);
  drawing.Rectangle({5, 5}, {634, 474});
  drawing.Line({400, 5}, {400, 75});
  drawing.Line({400, 75}, {634, 75});
  drawing.Line({400, 40}, {634, 40});
  drawing.Line({520, 5}, {520, 40});
  Text(drawing, "HOUSE", {412, 48}, 3);
  Text(drawing, "SLD2DXF", {410, 16}, 2);
  Text(drawing, "1:100", {534, 16}, 2);
  Text(drawing, "ELEVATION", {136, 30}, 2);
  Text(drawing, "PLAN", {492, 86}, 2);
}

void NorthArrow(Drawing& drawing) {
  drawing.Colour(kWhite);
  drawing.Polyline({{40, 462}, {30, 422}, {40, 430}, {50, 422}, {40, 462}});
  // Tip, notch and right corner: only the right half of the arrow is filled.
  drawing.SolidFill({{40, 462}, {40, 430}, {50, 422}});
  Text(drawing, "N", {58, 436}, 2);
}

// ---- Elevation: ground at y 110, walls 60..320 up to 260, roof peak at 360.

void Ground(Drawing& drawing) {
  drawing.Colour(kWhite);
  drawing.Line({20, 110}, {380, 110});
  drawing.Colour(kGrey);
  for (int x = 28; x <= 376; x += 8) drawing.Stroke({x, 110}, {x - 6, 104});
}

void Walls(Drawing& drawing) {
  drawing.Colour(kWhite);
  drawing.Polyline({{60, 110}, {60, 260}, {320, 260}, {320, 110}});
  drawing.Line({60, 125}, {170, 125});
  drawing.Line({210, 125}, {320, 125});
  drawing.Colour(kGrey);
  for (int x = 60; x <= 305; x += 8) {
    // Skips a stroke if any part of it would lie over the door: the one at 148 ends at 163 and is
    // drawn, 156 would end at 171 and is not, and drawing resumes at 212.
    if (x + 15 > 170 && x < 210) continue;  // the door
    drawing.Stroke({x, 110}, {x + 15, 125});
  }
}

void Roof(Drawing& drawing) {
  drawing.Colour(kRed);
  drawing.Polyline({{45, 260}, {190, 360}, {335, 260}});
  drawing.Line({45, 260}, {60, 260});
  drawing.Line({320, 260}, {335, 260});
  for (int y = 270; y < 360; y += 10) {
    // The roof narrows by 145 pixels on each side over a height of 100. Multiplying first keeps
    // the precision: at y 270 the half width is 130, a course from 60 to 320.
    const int halfWidth = 145 * (360 - y) / 100;
    const int left = 190 - halfWidth, right = 190 + halfWidth;
    // The chimney stands in front of the upper courses.
    if (right > 250 && y > 297) {
      // At y 300 the course would run from 103 to 277 and is cut at 250; at y 320 it ends at 248
      // and needs no cut.
      if (left < 250) drawing.Line({left, y}, {250, y});
    } else {
      drawing.Line({left, y}, {right, y});
    }
  }
}

void Chimney(Drawing& drawing) {
  drawing.Colour(kWhite);
  // The feet differ in height because they stand on the sloping roof: it is at about 318 where x
  // is 250 and about 297 where x is 280.
  drawing.Polyline({{250, 318}, {250, 385}, {280, 385}, {280, 297}});
  drawing.Rectangle({246, 385}, {284, 391});
  drawing.Colour(kRed);
  for (int y = 324; y <= 378; y += 6) {
    drawing.Stroke({250, y}, {280, y});
    // Courses are 6 apart, so y / 6 alternates between even and odd and shifts the joints by half
    // a brick.
    const int firstJoint = (y / 6) % 2 == 0 ? 260 : 255;
    for (int x = firstJoint; x < 280; x += 10) drawing.Stroke({x, y}, {x, y + 6});
  }
}

void ElevationWindow(Drawing& drawing, int left) {
  drawing.Colour(kBlue);
  drawing.Rectangle({left, 170}, {left + 60, 230});
  drawing.Line({left + 30, 170}, {left + 30, 230});
  drawing.Line({left, 200}, {left + 60, 200});
  drawing.Polyline({{left - 5, 170}, {left - 5, 164}, {left + 65, 164}, {left + 65, 170}});
}

void ElevationDoor(Drawing& drawing) {
  drawing.Colour(kGreen);
  drawing.Polyline({{170, 110}, {170, 200}, {210, 200}, {210, 110}});
  drawing.Rectangle({176, 125}, {204, 190});
  drawing.Line({200, 150}, {200, 158});
  // A half circle whose ends meet the top corners of the door frame, at 170 and 210.
  Arc(drawing, {190, 200}, 20, 0, 2 * kQuarterSteps);
}

void Dimension(Drawing& drawing) {
  drawing.Colour(kYellow);
  drawing.Line({60, 102}, {60, 86});
  drawing.Line({320, 102}, {320, 86});
  drawing.Line({60, 92}, {320, 92});
  drawing.Stroke({56, 88}, {64, 96});
  drawing.Line({316, 88}, {324, 96});
  Text(drawing, "12000", {162, 74}, 2);
}

// ---- Plan: walls 6 pixels thick, outer 410..620 x 110..440, one inner wall.

void PlanWalls(Drawing& drawing) {
  drawing.Colour(kWhite);
  // Both outlines start and end at the entrance, leaving it open from x 490 to 530; the two short
  // lines below close the wall's ends there.
  drawing.Polyline({{490, 110}, {410, 110}, {410, 440}, {620, 440}, {620, 110}, {530, 110}});
  drawing.Polyline({{490, 116}, {416, 116}, {416, 434}, {614, 434}, {614, 116}, {530, 116}});
  drawing.Line({490, 110}, {490, 116});
  drawing.Line({530, 110}, {530, 116});
  drawing.Line({416, 270}, {480, 270});
  drawing.Line({416, 276}, {480, 276});
  drawing.Line({520, 270}, {614, 270});
  drawing.Line({520, 276}, {614, 276});
  drawing.Line({480, 270}, {480, 276});
  drawing.Line({520, 270}, {520, 276});
}

// True when the 6 pixels from along overlap the opening; merely touching it does not count. For
// 160 to 220, a stroke at 152 is drawn, those from 158 to 218 are left out, and 224 is drawn
// again. Door openings are tested the same way.
bool InWindow(int along, int from, int to) { return along + 6 > from && along < to; }

void WallHatching(Drawing& drawing) {
  drawing.Colour(kGrey);
  for (int x = 410; x < 614; x += 6) {
    if (!InWindow(x, 490, 530)) drawing.Stroke({x, 110}, {x + 6, 116});
  }
  for (int y = 116; y < 434; y += 6) {
    if (!InWindow(y, 160, 220) && !InWindow(y, 330, 390))
      drawing.Stroke({410, y}, {416, y + 6});
  }
  for (int x = 416; x < 614; x += 6) {
    if (!InWindow(x, 460, 540)) drawing.Stroke({x, 434}, {x + 6, 440});
  }
  // Runs downwards, so a stroke covers y - 6 to y and its lower end is what InWindow takes.
  for (int y = 434; y > 116; y -= 6) {
    if (!InWindow(y - 6, 180, 240)) drawing.Stroke({614, y}, {620, y - 6});
  }
  for (int x = 416; x < 614; x += 6) {
    if (!InWindow(x, 480, 520)) drawing.Stroke({x, 270}, {x + 6, 276});
  }
}

// low and high are opposite corners of the opening and span the wall's 6 pixels; the panes lie 2
// and 4 pixels in. vertical means that the wall runs along y.
void PlanWindow(Drawing& drawing, Point low, Point high, bool vertical) {
  drawing.Colour(kBlue);
  if (vertical) {
    drawing.Line({low.x, low.y}, {high.x, low.y});
    drawing.Line({low.x, high.y}, {high.x, high.y});
    drawing.Line({low.x + 2, low.y}, {low.x + 2, high.y});
    drawing.Line({low.x + 4, low.y}, {low.x + 4, high.y});
  } else {
    drawing.Line({low.x, low.y}, {low.x, high.y});
    drawing.Line({high.x, low.y}, {high.x, high.y});
    drawing.Line({low.x, low.y + 2}, {high.x, low.y + 2});
    drawing.Line({low.x, low.y + 4}, {high.x, low.y + 4});
  }
}

void PlanDoors(Drawing& drawing) {
  drawing.Colour(kGreen);
  drawing.Line({490, 116}, {490, 156});
  // The swing goes from the far side of the 40-pixel opening, (530, 116), to the tip of the open
  // leaf, (490, 156).
  Arc(drawing, {490, 116}, 40, 0, kQuarterSteps);
  drawing.Line({480, 276}, {480, 316});
  Arc(drawing, {480, 276}, 40, 0, kQuarterSteps);
}

void Furniture(Drawing& drawing) {
  drawing.Colour(kYellow);
  Arc(drawing, {560, 190}, 20, 0, 4 * kQuarterSteps);
  drawing.Rectangle({540, 320}, {600, 410});
  drawing.Line({540, 392}, {600, 392});
}

void House(SlideBuilder& slide) {
  Drawing drawing(slide);
  Sheet(drawing);
  NorthArrow(drawing);
  Ground(drawing);
  Walls(drawing);
  Roof(drawing);
  Chimney(drawing);
  ElevationWindow(drawing, 90);
  ElevationWindow(drawing, 230);
  ElevationDoor(drawing);
  Dimension(drawing);
  PlanWalls(drawing);
  WallHatching(drawing);
  PlanWindow(drawing, {410, 160}, {416, 220}, true);
  PlanWindow(drawing, {410, 330}, {416, 390}, true);
  PlanWindow(drawing, {614, 180}, {620, 240}, true);
  PlanWindow(drawing, {460, 434}, {540, 440}, false);
  PlanDoors(drawing);
  Furniture(drawing);
  // Comes after the last record and before main writes the slide out.
  slide.End();
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: make_example OUTPUT.sld\n");
    return 2;
  }
  SlideBuilder slide;
  House(slide);
  slide.WriteTo(arguments[1]);
  return 0;
}
