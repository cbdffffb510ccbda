// SPDX-License-Identifier: MIT
// The DXF reader on its own: the groups of both forms, the geometry it draws
// through, and the drawing's colours, layers and blocks, recorded by a pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_group_reader.h"

namespace {

// Not every C++ library defines M_PI.
constexpr double kPi = 3.14159265358979323846;

// ---- Groups in both forms.

struct Group {
  int code;
  std::string text;
  double real;
  std::int64_t integer;
};

// Groups as ASCII lines, and as the two binary forms store them.
std::string Ascii(const std::vector<Group>& groups) {
  std::string bytes;
  for (const Group& group : groups) {
    bytes += std::to_string(group.code) + "\r\n";
    switch (DXFvalueKind(group.code)) {
      case DxfValueKind::kReal: {
        char text[64];
        std::snprintf(text, sizeof text, "%.17g", group.real);
        bytes += std::string(text) + "\r\n";
        break;
      }
      case DxfValueKind::kInteger:
      case DxfValueKind::kBoolean: bytes += std::to_string(group.integer) + "\r\n"; break;
      default: bytes += group.text + "\r\n";
    }
  }
  return bytes;
}

void AppendLowFirst(std::string* bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t index = 0; index < size; ++index) {
    bytes->push_back(static_cast<char>(value >> (8 * index) & 0xFF));
  }
}

std::string Binary(const std::vector<Group>& groups, bool twoByteCodes) {
  std::string bytes(kDxfBinarySentinel);
  for (const Group& group : groups) {
    if (twoByteCodes) {
      AppendLowFirst(&bytes, static_cast<std::uint64_t>(group.code), 2);
    } else if (group.code < 255) {
      bytes.push_back(static_cast<char>(group.code));
    } else {
      bytes.push_back(static_cast<char>(255));
      AppendLowFirst(&bytes, static_cast<std::uint64_t>(group.code), 2);
    }
    const auto integer = static_cast<std::uint64_t>(group.integer);
    if (DXFvalueKind(group.code) == DxfValueKind::kReal) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &group.real, sizeof bits);
      AppendLowFirst(&bytes, bits, 8);
    } else if ((group.code >= 90 && group.code <= 99) || group.code == 1071) {
      AppendLowFirst(&bytes, integer, 4);
    } else if (group.code >= 290 && group.code <= 299) {
      AppendLowFirst(&bytes, integer, 1);
    } else if (DXFvalueKind(group.code) == DxfValueKind::kInteger) {
      AppendLowFirst(&bytes, integer, 2);
    } else {
      bytes += group.text;
      bytes.push_back('\0');
    }
  }
  return bytes;
}

const std::vector<Group> kGroups = {{0, "SECTION", 0, 0},  {2, "ENTITIES", 0, 0},
                                    {0, "LINE", 0, 0},     {8, "WALLS", 0, 0},
                                    {62, "", 0, -3},       {10, "", 0.1, 0},
                                    {20, "", -2.5e300, 0}, {90, "", 0, 70000},
                                    {290, "", 0, 1},       {1000, "x y", 0, 0},
                                    {1071, "", 0, -9},     {0, "EOF", 0, 0}};

enum class Form { kAscii, kBinary, kBinaryR12 };

std::string Bytes(Form form, const std::vector<Group>& groups) {
  if (form == Form::kAscii) return Ascii(groups);
  return Binary(groups, form == Form::kBinary);
}

class GroupForms : public testing::TestWithParam<Form> {};

TEST_P(GroupForms, ReadEveryValueKindAsWritten) {
  const std::string bytes = Bytes(GetParam(), kGroups);
  DxfGroupReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  EXPECT_EQ(reader.IsBinary(), GetParam() != Form::kAscii);
  for (const Group& expected : kGroups) {
    DxfGroup group;
    ASSERT_EQ(reader.Next(&group), DxfRead::kGroup) << expected.code;
    EXPECT_EQ(group.code, expected.code);
    switch (DXFvalueKind(expected.code)) {
      case DxfValueKind::kReal: EXPECT_EQ(group.real, expected.real); break;
      case DxfValueKind::kInteger:
      case DxfValueKind::kBoolean: EXPECT_EQ(group.integer, expected.integer); break;
      default: EXPECT_EQ(group.text, expected.text);
    }
  }
  DxfGroup end;
  EXPECT_EQ(reader.Next(&end), DxfRead::kEnd);
}

TEST_P(GroupForms, ACutValueIsMalformedWhereItsGroupStarts) {
  const std::string whole = Bytes(GetParam(), {{0, "SECTION", 0, 0}, {10, "", 1.5, 0}});
  const std::string head = Bytes(GetParam(), {{0, "SECTION", 0, 0}});
  // The code of the real and part of its value, without the line end in ASCII.
  const std::string cut = whole.substr(0, whole.size() - 3);
  DxfGroupReader reader(reinterpret_cast<const std::uint8_t*>(cut.data()), cut.size());
  DxfGroup group;
  ASSERT_EQ(reader.Next(&group), DxfRead::kGroup);
  if (GetParam() == Form::kAscii) {
    // "1." of "1.5" is a real on its own: the line is whole, only shorter.
    EXPECT_EQ(reader.Next(&group), DxfRead::kGroup);
    return;
  }
  EXPECT_EQ(reader.Next(&group), DxfRead::kMalformed);
  EXPECT_EQ(reader.FailureOffset(), head.size());
  EXPECT_EQ(reader.Next(&group), DxfRead::kMalformed);
}

INSTANTIATE_TEST_SUITE_P(AllForms, GroupForms,
                         testing::Values(Form::kAscii, Form::kBinary, Form::kBinaryR12));

struct AsciiCase {
  const char* name;
  const char* bytes;
  DxfRead second;
  bool notFinite;
};

class AsciiValues : public testing::TestWithParam<AsciiCase> {};

TEST_P(AsciiValues, ParseOrFailAsTheirKindSays) {
  const std::string bytes = std::string("0\r\nLINE\r\n") + GetParam().bytes;
  DxfGroupReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  DxfGroup group;
  ASSERT_EQ(reader.Next(&group), DxfRead::kGroup);
  EXPECT_EQ(reader.Next(&group), GetParam().second);
  EXPECT_EQ(reader.FailureIsNotFinite(), GetParam().notFinite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiValues,
    testing::Values(
        AsciiCase{"PaddedCodeAndReal", "  10 \r\n  +1.25 \r\n", DxfRead::kGroup, false},
        AsciiCase{"RealForInteger", "70\r\n1.0\r\n", DxfRead::kGroup, false},
        AsciiCase{"FractionForInteger", "70\r\n1.5\r\n", DxfRead::kMalformed, false},
        AsciiCase{"CodeBeyondDxf", "1072\r\nX\r\n", DxfRead::kMalformed, false},
        AsciiCase{"NegativeCode", "-1\r\nX\r\n", DxfRead::kMalformed, false},
        AsciiCase{"CodeWithoutValue", "10\r\n", DxfRead::kMalformed, false},
        AsciiCase{"NaN", "10\r\nnan\r\n", DxfRead::kMalformed, true},
        AsciiCase{"Infinite", "20\r\n-inf\r\n", DxfRead::kMalformed, true},
        AsciiCase{"BeyondADouble", "20\r\n1e400\r\n", DxfRead::kMalformed, true},
        AsciiCase{"TrailingBlankLines", "\r\n\r\n", DxfRead::kEnd, false}),
    [](const testing::TestParamInfo<AsciiCase>& each) { return std::string(each.param.name); });

// ---- Geometry.

void ExpectNear(const DxfPoint& a, const DxfPoint& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(ObjectSystem, SeenFromBelowMirrorsX) {
  const DxfTransform below = DxfTransform::FromObjectSystem({0, 0, -1});
  ExpectNear(below.Apply({1, 2, 3}), {-1, 2, -3});
  EXPECT_TRUE(below.Mirrors());
}

TEST(ObjectSystem, AxesFollowTheArbitraryAxisRule) {
  // Far from the Z axis: X is Z x N. Near it (within 1/64): X is Y x N.
  const DxfPoint normal = {0.6, 0.0, 0.8};
  const DxfTransform tilted = DxfTransform::FromObjectSystem(normal);
  ExpectNear(tilted.Apply({1, 0, 0}), {0, 1, 0});
  ExpectNear(tilted.Apply({0, 0, 1}), normal);
  ExpectNear(tilted.Apply({0, 1, 0}), {-0.8, 0, 0.6});
  const DxfTransform near = DxfTransform::FromObjectSystem({0.01, 0.0, 1.0});
  const DxfPoint x = near.Apply({1, 0, 0});
  EXPECT_GT(x.x, 0.99);
  EXPECT_NEAR(x.y, 0.0, 1e-12);
}

TEST(Bulge, HalfCircleAndQuarterCircle) {
  const BulgeArc half = ArcOfBulge({0, 0, 0}, {2, 0, 0}, 1.0);
  ExpectNear(half.center, {1, 0, 0});
  EXPECT_NEAR(half.radius, 1.0, 1e-12);
  EXPECT_NEAR(half.sweep, kPi, 1e-12);
  // A negative bulge turns clockwise: the centre to the right of the chord.
  const BulgeArc quarter = ArcOfBulge({0, 0, 0}, {1, 1, 0}, -std::tan(kPi / 8));
  ExpectNear(quarter.center, {1, 0, 0});
  EXPECT_NEAR(quarter.sweep, -kPi / 2, 1e-12);
  EXPECT_EQ(ArcOfBulge({0, 0, 0}, {1, 0, 0}, 0.0).radius, 0.0);
}

TEST(ArcSegments, ChordsStayWithinTheTolerance) {
  for (const double tolerance : {0.001, 0.25, 3.0}) {
    const double radius = 100.0;
    const std::size_t count = ArcSegmentCount(radius, 2 * kPi, tolerance);
    const double step = 2 * kPi / static_cast<double>(count);
    EXPECT_LE(radius * (1 - std::cos(step / 2)), tolerance) << tolerance;
    // And not many more than needed.
    const double coarser = 2 * kPi / static_cast<double>(count - 1);
    EXPECT_GT(radius * (1 - std::cos(coarser / 2)), tolerance) << tolerance;
  }
  EXPECT_EQ(ArcSegmentCount(1e300, 2 * kPi, 1e-300), kMostCurveSegments);
}

// ---- Drawings, recorded.

struct RecordedLine {
  double x0, y0, x1, y1;
  int color;
};

class RecordingPen final : public DrawingPen {
 public:
  void Line(double x0, double y0, double x1, double y1, int color) override {
    lines.push_back({x0, y0, x1, y1, color});
  }
  void Fill(const DxfPoint* vertices, std::size_t count, int) override {
    fillSizes.push_back(count);
    fillVertices.insert(fillVertices.end(), vertices, vertices + count);
  }
  std::vector<RecordedLine> lines;
  std::vector<std::size_t> fillSizes;
  std::vector<DxfPoint> fillVertices;
};

std::string Drawing(const std::vector<Group>& tables, const std::vector<Group>& blocks,
                    const std::vector<Group>& entities) {
  std::vector<Group> all = {{0, "SECTION", 0, 0}, {2, "TABLES", 0, 0}};
  all.insert(all.end(), tables.begin(), tables.end());
  all.push_back({0, "ENDSEC", 0, 0});
  all.push_back({0, "SECTION", 0, 0});
  all.push_back({2, "BLOCKS", 0, 0});
  all.insert(all.end(), blocks.begin(), blocks.end());
  all.push_back({0, "ENDSEC", 0, 0});
  all.push_back({0, "SECTION", 0, 0});
  all.push_back({2, "ENTITIES", 0, 0});
  all.insert(all.end(), entities.begin(), entities.end());
  all.push_back({0, "ENDSEC", 0, 0});
  all.push_back({0, "EOF", 0, 0});
  return Ascii(all);
}

Group T(int code, std::string text) { return {code, std::move(text), 0, 0}; }
Group R(int code, double real) { return {code, "", real, 0}; }
Group I(int code, std::int64_t integer) { return {code, "", 0, integer}; }

RecordingPen Drawn(const std::string& bytes, DxfResult* result = nullptr) {
  static std::string kept;
  kept = bytes;
  static DxfDrawing drawing;
  RecordingPen pen;
  DxfTolerance tolerance;
  tolerance.absolute = 0.01;
  RecordingPen first;
  DxfResult opened = drawing.Open(reinterpret_cast<const std::uint8_t*>(kept.data()),
                                  kept.size(), first, tolerance);
  // Drawn again, it draws the same.
  if (!opened.Failed()) opened = drawing.Draw(pen, tolerance);
  EXPECT_EQ(first.lines.size(), pen.lines.size());
  if (result) *result = opened;
  return pen;
}

TEST(DrawingColours, LayersAndBlocksGiveThem) {
  const std::vector<Group> tables = {T(0, "LAYER"), T(2, "Red"), I(62, 1),      T(0, "LAYER"),
                                     T(2, "OFF"),   I(62, -2),   T(0, "LAYER"), T(2, "ICE"),
                                     I(62, 3),      I(70, 1)};
  // The block's line on layer 0 takes the insert's layer; its BYBLOCK line the insert's colour.
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "B"),     R(10, 0),     R(20, 0),
                                     T(0, "LINE"),  T(8, "0"),     R(10, 0),     R(20, 0),
                                     R(11, 1),      R(21, 0),      T(0, "LINE"), T(8, "0"),
                                     I(62, 0),      R(10, 0),      R(20, 1),     R(11, 1),
                                     R(21, 1),      T(0, "ENDBLK")};
  const std::vector<Group> entities = {
      T(0, "INSERT"), T(8, "RED"),      I(62, 5), T(2, "b"), R(10, 10), R(20, 0),
      T(0, "LINE"),   T(8, "off"),      R(10, 0), R(20, 0),  R(11, 1),  R(21, 1),
      T(0, "LINE"),   T(8, "ICE"),      R(10, 0), R(20, 0),  R(11, 1),  R(21, 1),
      T(0, "LINE"),   T(8, "NEW"),      R(10, 0), R(20, 0),  R(11, 2),  R(21, 2),
      T(0, "LINE"),   I(420, 0xFF0000), R(10, 0), R(20, 0),  R(11, 3),  R(21, 3)};
  const RecordingPen pen = Drawn(Drawing(tables, blocks, entities));
  ASSERT_EQ(pen.lines.size(), 4u);
  EXPECT_EQ(pen.lines[0].color, 1);  // BYLAYER on the insert's layer RED
  EXPECT_EQ(pen.lines[0].x0, 10.0);
  EXPECT_EQ(pen.lines[1].color, 5);  // BYBLOCK
  EXPECT_EQ(pen.lines[2].color, 7);  // a layer the drawing does not define
  EXPECT_EQ(pen.lines[3].color, kTrueColorFlag | 0xFF0000);
}

TEST(DrawingInserts, ArraysMirroredAndTurned) {
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "B"),     R(10, 1), R(20, 0),
                                     T(0, "LINE"),  R(10, 1),      R(20, 0), R(11, 2),
                                     R(21, 0),      T(0, "ENDBLK")};
  const std::vector<Group> entities = {T(0, "INSERT"), T(2, "B"), R(10, 0), R(20, 0),
                                       R(41, -2),      R(50, 90), I(70, 2), I(71, 3),
                                       R(44, 10),      R(45, 100)};
  const RecordingPen pen = Drawn(Drawing({}, blocks, entities));
  ASSERT_EQ(pen.lines.size(), 6u);
  // Mirrored and scaled by 2, turned a quarter: the line goes down from the
  // cell's corner; cells step along the turned axes.
  EXPECT_NEAR(pen.lines[0].x0, 0.0, 1e-12);
  EXPECT_NEAR(pen.lines[0].y0, 0.0, 1e-12);
  EXPECT_NEAR(pen.lines[0].x1, 0.0, 1e-12);
  EXPECT_NEAR(pen.lines[0].y1, -2.0, 1e-12);
  EXPECT_NEAR(pen.lines[1].y0, 10.0, 1e-12);    // the next column
  EXPECT_NEAR(pen.lines[2].x0, -100.0, 1e-12);  // the next row
}

// The extents before the scale is known: an arc's ends and its turning
// points, through a mirrored, turned and scaled insert, give its exact box.
TEST(DrawingExtents, AnArcsBoxIsExactWithARelativeToleranceAlone) {
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "A"),  T(0, "ARC"),
                                     R(10, 0),      R(20, 0),   R(40, 1),
                                     R(50, 30),     R(51, 300), T(0, "ENDBLK")};
  const std::string bytes =
      Drawing({}, blocks,
              {T(0, "INSERT"), T(2, "A"), R(41, -3), R(42, 2), R(50, 10), R(10, 5)});
  DxfDrawing drawing;
  RecordingPen pen;
  DxfTolerance extents;
  extents.relative = 1e-3;
  ASSERT_FALSE(
      drawing
          .Open(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), pen, extents)
          .Failed());
  ASSERT_FALSE(pen.lines.empty());
  double box[4] = {1e9, 1e9, -1e9, -1e9};
  for (const RecordedLine& line : pen.lines) {
    for (const auto& [x, y] : {std::pair{line.x0, line.y0}, std::pair{line.x1, line.y1}}) {
      box[0] = std::min(box[0], x);
      box[1] = std::min(box[1], y);
      box[2] = std::max(box[2], x);
      box[3] = std::max(box[3], y);
    }
  }
  double exact[4] = {1e9, 1e9, -1e9, -1e9};
  const double turn = 10 * kPi / 180;
  for (int step = 0; step <= 270000; ++step) {
    const double t = (30 + step / 1000.0) * kPi / 180;
    const double x = -3 * std::cos(t);
    const double y = 2 * std::sin(t);
    const double wx = 5 + x * std::cos(turn) - y * std::sin(turn);
    const double wy = x * std::sin(turn) + y * std::cos(turn);
    exact[0] = std::min(exact[0], wx);
    exact[1] = std::min(exact[1], wy);
    exact[2] = std::max(exact[2], wx);
    exact[3] = std::max(exact[3], wy);
  }
  for (int side = 0; side < 4; ++side) EXPECT_NEAR(box[side], exact[side], 1e-6) << side;
  // Far fewer pieces than chords would be.
  EXPECT_LE(pen.lines.size(), 6u);
}

// A leader whose style the drawing does not define takes the header's
// arrowhead size (DIMSCALE 0 scaling by 1), and its arrowhead points along
// the first segment of length even when the first vertex is repeated.
TEST(DrawingLeaders, TheHeaderSizesAnArrowheadAlongTheFirstSegment) {
  const std::string header = Ascii({T(0, "SECTION"), T(2, "HEADER"), T(9, "$DIMASZ"), R(40, 2),
                                    T(9, "$DIMSCALE"), R(40, 0), T(0, "ENDSEC")});
  const std::vector<Group> leader = {T(0, "LEADER"), T(3, "NAMELESS"), R(10, 0), R(20, 0),
                                     R(10, 0),       R(20, 0),         R(10, 0), R(20, 10)};
  const auto ends = [](const RecordingPen& pen, double x, double y) {
    return std::any_of(pen.lines.begin(), pen.lines.end(), [&](const RecordedLine& line) {
      return std::hypot(line.x0 - x, line.y0 - y) < 1e-9 ||
             std::hypot(line.x1 - x, line.y1 - y) < 1e-9;
    });
  };
  const RecordingPen pen = Drawn(header + Drawing({}, {}, leader));
  ASSERT_EQ(pen.fillSizes, std::vector<std::size_t>{3});
  EXPECT_TRUE(ends(pen, 1.0 / 3.0, 2.0));
  EXPECT_TRUE(ends(pen, -1.0 / 3.0, 2.0));
  // The entity's override of the size, here as an integer.
  std::vector<Group> overridden = leader;
  for (const Group& group : {T(1001, "ACAD"), T(1000, "DSTYLE"), T(1002, "{"), I(1070, 41),
                             I(1070, 3), T(1002, "}")}) {
    overridden.push_back(group);
  }
  EXPECT_TRUE(ends(Drawn(header + Drawing({}, {}, overridden)), 0.5, 3.0));
  // Arrowhead flag 71 = 0: the line alone.
  std::vector<Group> bare = leader;
  bare.push_back(I(71, 0));
  EXPECT_TRUE(Drawn(header + Drawing({}, {}, bare)).fillSizes.empty());
}

// Wide segments meet in a mitre: on the outside of a bend the sides run on
// to their crossing; on the inside of a bend sharp enough that the crossing
// lies beyond a segment's start, the segment keeps its square end.
TEST(DrawingPolylines, WideSegmentsMeetInAMitreThatNeverTurnsBack) {
  const auto drawn = [](double endX, double endY) {
    return Drawn(Drawing({}, {},
                         {T(0, "LWPOLYLINE"), I(90, 3), R(43, 2), R(10, 0), R(20, 0), R(10, 10),
                          R(20, 0), R(10, endX), R(20, endY)}));
  };
  // A right angle: the outer corner at (11, -1), the inner at (9, 1).
  const RecordingPen square = drawn(10, 10);
  ASSERT_EQ(square.fillSizes, (std::vector<std::size_t>{4, 4}));
  const auto has = [](const RecordingPen& pen, double x, double y) {
    return std::any_of(pen.fillVertices.begin(), pen.fillVertices.end(),
                       [&](const DxfPoint& at) {
                         return std::hypot(at.x - x, at.y - y) < 1e-9;
                       });
  };
  EXPECT_TRUE(has(square, 11, -1));
  EXPECT_TRUE(has(square, 9, 1));
  // Almost back on itself: the outer spike, and no inner corner behind x = 0.
  const RecordingPen sharp = drawn(0, 1);
  ASSERT_EQ(sharp.fillSizes.size(), 2u);
  double least = 0.0;
  double most = 0.0;
  for (const DxfPoint& at : sharp.fillVertices) {
    least = std::min(least, at.x);
    most = std::max(most, at.x);
  }
  EXPECT_GT(least, -0.5);
  EXPECT_GT(most, 25.0);
}

TEST(DrawingFaults, ABlockThatInsertsItselfIsNamed) {
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "Loop"), T(0, "INSERT"), T(2, "LOOP"),
                                     T(0, "ENDBLK")};
  DxfResult result;
  Drawn(Drawing({}, blocks, {T(0, "INSERT"), T(2, "loop")}), &result);
  EXPECT_EQ(result.fault, DxfFault::kSelfInsert);
  EXPECT_EQ(result.blockName, "LOOP");
}

TEST(DrawingFaults, APolylineWithoutItsEndIsCutShort) {
  const std::string bytes = Ascii({T(0, "SECTION"), T(2, "ENTITIES"), T(0, "POLYLINE"),
                                   T(0, "VERTEX"), R(10, 0), R(20, 0), T(0, "ENDSEC")});
  DxfResult result;
  Drawn(bytes, &result);
  EXPECT_EQ(result.fault, DxfFault::kCutShort);
}

}  // namespace
