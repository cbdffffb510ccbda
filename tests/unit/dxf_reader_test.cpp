// SPDX-License-Identifier: MIT
// The DXF reader on its own: the groups of both forms, the geometry it draws
// through, and the drawing's colours, layers and blocks, recorded by a pen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_group_reader.h"

namespace {

// ---- Groups in both forms.

struct Group {
  // The code alone decides which of the other three fields is written: DXFvalueKind picks real,
  // integer or, for the remaining kinds, text. The fields that are not picked are ignored, so a
  // value put in the wrong one is lost without a word.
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
        // Seventeen significant digits bring a double back exactly, so tests may compare reals
        // with EXPECT_EQ. The longest such text has 24 characters, well within the buffer.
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

// Takes the value's low bytes, lowest first, whatever the machine's own byte order: 70000 is hex
// 11170 and in four bytes gives 70 11 01 00. Higher bytes that do not fit in the size are dropped.
void AppendLowFirst(std::string* bytes, std::uint64_t value, std::size_t size) {
  for (std::size_t index = 0; index < size; ++index) {
    bytes->push_back(static_cast<char>(value >> (8 * index) & 0xFF));
  }
}

std::string Binary(const std::vector<Group>& groups, bool twoByteCodes) {
  std::string bytes(kDxfBinarySentinel);
  for (const Group& group : groups) {
    // This is where the two binary forms differ. With two-byte codes 10 is 0A 00; otherwise codes
    // below 255 take one byte and the others a byte FF and then two bytes, so 1000, hex 3E8, is FF
    // E8 03.
    if (twoByteCodes) {
      AppendLowFirst(&bytes, static_cast<std::uint64_t>(group.code), 2);
    } else if (group.code < 255) {
      bytes.push_back(static_cast<char>(group.code));
    } else {
      bytes.push_back(static_cast<char>(255));
      AppendLowFirst(&bytes, static_cast<std::uint64_t>(group.code), 2);
    }
    // The cast keeps a negative number's two's complement bits, so cutting it to size still gives
    // the right value: -3 in two bytes is FD FF, -9 in four is F7 FF FF FF.
    const auto integer = static_cast<std::uint64_t>(group.integer);
    if (DXFvalueKind(group.code) == DxfValueKind::kReal) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &group.real, sizeof bits);
      AppendLowFirst(&bytes, bits, 8);
    } else if ((group.code >= 90 && group.code <= 99) || group.code == 1071) {
      // These codes are integers by kind too, so they must be tested before the two-byte case
      // below; otherwise 70000 under code 90 would be cut to its low two bytes, 4464.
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

// Covers the ways of storing a value: 62 in two bytes, 90 with a number that two bytes cannot
// hold, 290 in one byte, 1071 negative in four, reals in eight, and text. Codes on both sides of
// 255 exercise the short and the long codes of the R12 form.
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
  // In the binary forms the real has five of its eight bytes left. The offset named is that of the
  // group's code, not of the missing bytes, and a second call fails the same way instead of
  // reading on from the middle.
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
  // A whole group goes first, so the case's bytes are read as a second group, in the middle of the
  // data and not at its start.
  const std::string bytes = std::string("0\r\nLINE\r\n") + GetParam().bytes;
  DxfGroupReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  DxfGroup group;
  ASSERT_EQ(reader.Next(&group), DxfRead::kGroup);
  EXPECT_EQ(reader.Next(&group), GetParam().second);
  EXPECT_EQ(reader.FailureIsNotFinite(), GetParam().notFinite);
}

// Integers may be written as reals if they are whole: 1.0 passes under code 70, 1.5 does not. 1071
// is the highest code, so 1072 fails. 1e400 is well formed but greater than the largest double,
// about 1.8e308, and counts as not finite. Blank lines are passed over before a code, and at the
// end they give the end, not a broken group.
INSTANTIATE_TEST_SUITE_P(
    Cases, AsciiValues,
    testing::Values(
        AsciiCase{"PaddedCodeAndReal", "  10 \r\n  +1.25 \r\n", DxfRead::kGroup, false},
        AsciiCase{"CodeOfFiveDigits", "00010\n1.5\n", DxfRead::kGroup, false},
        AsciiCase{"TabAfterCode", "10\t\r\n1.5\r\n", DxfRead::kGroup, false},
        AsciiCase{"BlankLineBeforeCode", "\r\n10\r\n1.5\r\n", DxfRead::kGroup, false},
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

class Decimals : public testing::TestWithParam<const char*> {};

// Comparing the bits tells -0.0 from 0.0, which compare equal as doubles.
std::uint64_t Bits(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Every real of a drawing reads as the C library's strtod reads it, to the
// bit, whatever ends its line.
TEST_P(Decimals, ReadAsStrtodReadsThem) {
  // strtod passes over leading blanks and tabs and stops at trailing ones, so the padded cases
  // need no trimming here. It reads the decimal point of the current locale, which is the C locale
  // unless the program sets another.
  const std::uint64_t expected = Bits(std::strtod(GetParam(), nullptr));
  for (const char* lineEnd : {"\n", "\r\n", ""}) {
    const std::string bytes = std::string("10\n") + GetParam() + lineEnd;
    DxfGroupReader reader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    DxfGroup group;
    ASSERT_EQ(reader.Next(&group), DxfRead::kGroup) << GetParam();
    EXPECT_EQ(Bits(group.real), expected) << GetParam();
    EXPECT_EQ(reader.Next(&group), DxfRead::kEnd) << GetParam();
  }
}

// The cases sit where a quick conversion goes wrong. 9007199254740993 is 2 to the 53rd plus 1,
// halfway between two doubles, and rounds to the even 9007199254740992. Powers of ten are exact in
// a double up to 1e22, so 1e23 and 1e-23 lie just beyond. 4.9e-324 is the smallest double above
// zero, 2.2250738585072011e-308 lies just under the smallest normal one, and
// 1.7976931348623157e308 is the largest.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decimals,
    testing::Values("0", "-0.0", "0.3", "-2.5", "704.4322268210125", "116.09497138176006",
                    "0.30000000000000004", "9007199254740993", "123.456e-3", "1E5", "2.5e+3",
                    "1e23", "1e-23", "123456789e-22", "7e0001", "00000000000000000001",
                    "3.14159265358979323846", "4.9e-324", "2.2250738585072011e-308",
                    "1.7976931348623157e308", "5.", ".5", "+5", " 5", "5 ", "\t-1e+05 "));

// ---- Geometry.

void ExpectNear(const DxfPoint& a, const DxfPoint& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(ObjectSystem, SeenFromBelowMirrorsX) {
  // The normal is near the Z axis, so X is Y x N: (0, 1, 0) x (0, 0, -1) is (-1, 0, 0). Y stays
  // (0, 1, 0) and Z points down, which takes (1, 2, 3) to (-1, 2, -3). Mirrors speaks of the plan
  // view: in space this is only a turn.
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
  // 0.01 is under 1/64, about 0.0156, so X comes from Y x N, (1, 0, -0.01), and is almost the
  // world's X. The other rule would give (0, 1, 0), a quarter turn away. The normal given here is
  // not quite of unit length.
  const DxfTransform near = DxfTransform::FromObjectSystem({0.01, 0.0, 1.0});
  const DxfPoint x = near.Apply({1, 0, 0});
  EXPECT_GT(x.x, 0.99);
  EXPECT_NEAR(x.y, 0.0, 1e-12);
}

TEST(Bulge, HalfCircleAndQuarterCircle) {
  // A bulge is the tangent of a quarter of the arc's angle: 1 is tan 45 degrees, a half circle on
  // the chord from 0 to 2, so radius 1 about (1, 0).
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
    // A chord strays from its arc most at its middle, by radius * (1 - cos(step / 2)). For radius
    // 100 and tolerance 0.25 that allows a step of about 0.1414, and 2 pi over it is 44.4: 45
    // segments fit and 44 do not. The two checks together leave just one right count.
    const std::size_t count = ArcSegmentCount(radius, 2 * kPi, tolerance);
    const double step = 2 * kPi / static_cast<double>(count);
    EXPECT_LE(radius * (1 - std::cos(step / 2)), tolerance) << tolerance;
    // And not many more than needed.
    const double coarser = 2 * kPi / static_cast<double>(count - 1);
    EXPECT_GT(radius * (1 - std::cos(coarser / 2)), tolerance) << tolerance;
  }
  // The ratio of tolerance to radius underflows to 0 here, so no finite count would do; the cap
  // bounds the work.
  EXPECT_EQ(ArcSegmentCount(1e300, 2 * kPi, 1e-300), kMostCurveSegments);
}

// A spline through fit points, as the reader draws one given by them alone,
// and the points it passes at its knots in order (none: the fit points).
struct FitCase {
  const char* name;
  std::vector<DxfPoint> fitPoints;
  // A zero vector stands for a tangent that is not given; the test then leaves the direction at
  // that end unchecked.
  DxfPoint startTangent;
  DxfPoint endTangent;
  bool closed;
  std::vector<DxfPoint> passes;
};

class FitSplines : public testing::TestWithParam<FitCase> {};

DxfPoint Minus(const DxfPoint& a, const DxfPoint& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

DxfPoint Unit(const DxfPoint& a) {
  const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / length, a.y / length, a.z / length};
}

bool IsZero(const DxfPoint& a) { return a.x == 0 && a.y == 0 && a.z == 0; }

TEST_P(FitSplines, PassThroughEveryPointAlongTheEndTangents) {
  const FitCase& fit = GetParam();
  const std::vector<DxfPoint>& passes = fit.passes.empty() ? fit.fitPoints : fit.passes;
  std::vector<DxfPoint> controls;
  std::vector<double> knots;
  ASSERT_TRUE(InterpolateSpline(fit.fitPoints, fit.startTangent, fit.endTangent, fit.closed,
                                &controls, &knots));
  // A cubic through n points has n + 2 controls, the two extra ones shaping the ends, and n + 6
  // knots. The closed kite passes 5 points, its first again at the end, and so has 7 controls and
  // 11 knots.
  ASSERT_EQ(controls.size(), passes.size() + 2);
  ASSERT_EQ(knots.size(), controls.size() + kFitSplineDegree + 1);
  EXPECT_TRUE(std::is_sorted(knots.begin(), knots.end()));
  for (std::size_t k = 0; k < passes.size(); ++k) {
    SCOPED_TRACE(k);
    // The curve's range starts at knots[3], so point k lies at knots[k + 3]; for the closed kite
    // these are knots 3 to 7, the last being knots[controls.size()].
    ExpectNear(SplinePoint(kFitSplineDegree, controls, knots, {}, knots[k + 3]), passes[k]);
  }
  // With the end knots repeated, the curve leaves along the first leg of its control polygon and
  // arrives along the last, so the legs give the end tangents without sampling the curve.
  const DxfPoint leaving = Unit(Minus(controls[1], controls[0]));
  const DxfPoint arriving = Unit(Minus(controls.back(), controls[controls.size() - 2]));
  if (!IsZero(fit.startTangent)) ExpectNear(leaving, Unit(fit.startTangent));
  if (!IsZero(fit.endTangent)) ExpectNear(arriving, Unit(fit.endTangent));
  if (IsZero(Minus(passes.front(), passes.back()))) {
    // Closed, it goes on at its start as it arrived, bending alike: its first
    // and second differences match on either side of the join.
    const double first = knots[3];
    const double last = knots[controls.size()];
    // A millionth of the curve's range. The bends divide by it twice, so a much smaller step would
    // drown them in rounding, and a much larger one would no longer speak of the join itself.
    const double h = 1e-6 * (last - first);
    const auto at = [&](double t) { return SplinePoint(3, controls, knots, {}, t); };
    const auto step = [](const DxfPoint& a, const DxfPoint& b, double by) {
      return DxfPoint{(a.x - b.x) / by, (a.y - b.y) / by, (a.z - b.z) / by};
    };
    const DxfPoint leavingSpeed = step(at(first + h), at(first), h);
    const DxfPoint arrivingSpeed = step(at(last), at(last - h), h);
    const DxfPoint leavingBend =
        step(step(at(first + 2 * h), at(first + h), h), leavingSpeed, h);
    const DxfPoint arrivingBend =
        step(arrivingSpeed, step(at(last - h), at(last - 2 * h), h), h);
    const double speed = std::hypot(leavingSpeed.x, leavingSpeed.y);
    const double bend = std::hypot(leavingBend.x, leavingBend.y);
    EXPECT_NEAR(leavingSpeed.x, arrivingSpeed.x, 1e-3 * speed);
    EXPECT_NEAR(leavingSpeed.y, arrivingSpeed.y, 1e-3 * speed);
    EXPECT_NEAR(leavingBend.x, arrivingBend.x, 1e-3 * bend);
    EXPECT_NEAR(leavingBend.y, arrivingBend.y, 1e-3 * bend);
  }
  // Two points: the line between them.
  if (passes.size() == 2) {
    const DxfPoint line = Minus(passes[1], passes[0]);
    for (const DxfPoint& control : controls) {
      const DxfPoint along = Minus(control, passes[0]);
      // Two parts of the cross product, which vanish for a control on the line. They are enough
      // while the line's y is not 0, as in both cases of two points: (6, -6, 2) and (4, 4, 0).
      EXPECT_NEAR(along.x * line.y - along.y * line.x, 0.0, 1e-9);
      EXPECT_NEAR(along.y * line.z - along.z * line.y, 0.0, 1e-9);
    }
  }
}

const std::vector<DxfPoint> kKite = {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {10, -8, 0}};
const std::vector<DxfPoint> kClosedKite = {
    {0, 0, 0}, {10, 5, 0}, {20, 0, 0}, {10, -8, 0}, {0, 0, 0}};

// Points repeated in a row count once: the six of RepeatedPoints pass as three. A closed case
// given its first point again at the end must match the one without it. Uneven and ClosedUneven
// mix very short gaps with long ones in one curve, 0.001 beside more than 50 in the first.
INSTANTIATE_TEST_SUITE_P(
    Shapes, FitSplines,
    testing::Values(
        FitCase{"TwoPoints", {{1, 2, 3}, {7, -4, 5}}, {}, {}, false, {}},
        FitCase{"ThreePoints", {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}, {}, {}, false, {}},
        FitCase{"OnALine", {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {}, {}, false, {}},
        FitCase{"GivenTangents",
                {{0, 0, 0}, {20, 40, 5}, {50, -10, 0}, {80, 30, -5}, {100, 0, 0}},
                {0, 3, 0},
                {1, -1, 1},
                false,
                {}},
        FitCase{"StartTangentOnly", kKite, {1, 0, 0}, {}, false, {}},
        FitCase{"RepeatedPoints",
                {{0, 0, 0}, {0, 0, 0}, {10, 5, 0}, {10, 5, 0}, {10, 5, 0}, {20, 0, 0}},
                {},
                {},
                false,
                {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}}},
        FitCase{"Closed", kKite, {}, {}, true, kClosedKite},
        FitCase{"ClosedOnItsFirstPointAgain", kClosedKite, {}, {}, true, kClosedKite},
        FitCase{"ClosedTriangle",
                {{0, 0, 0}, {10, 0, 0}, {3, 8, 0}},
                {},
                {},
                true,
                {{0, 0, 0}, {10, 0, 0}, {3, 8, 0}, {0, 0, 0}}},
        FitCase{"ClosedUneven",
                {{0, 0, 0}, {0.5, 0, 0}, {40, 3, 2}, {41, 20, 0}, {-30, 25, 0}, {-31, 24, 0}},
                {},
                {},
                true,
                {{0, 0, 0},
                 {0.5, 0, 0},
                 {40, 3, 2},
                 {41, 20, 0},
                 {-30, 25, 0},
                 {-31, 24, 0},
                 {0, 0, 0}}},
        // Too few points to close: open.
        FitCase{"ClosedTwoPoints",
                {{0, 0, 0}, {4, 4, 0}, {0, 0, 0}},
                {},
                {},
                true,
                {{0, 0, 0}, {4, 4, 0}}},
        FitCase{"Uneven",
                {{0, 0, 0},
                 {0.001, 0, 0},
                 {50, 30, 0},
                 {50.002, 30.001, 0},
                 {-40, 7, 1},
                 {3, 3, 3}},
                {},
                {},
                false,
                {}}),
    [](const testing::TestParamInfo<FitCase>& each) { return std::string(each.param.name); });

TEST(FitSplines, PointsInOnePlaceOrBeyondADoubleAreRefused) {
  // Filled before the call, so the checks below prove that a refusal clears them.
  std::vector<DxfPoint> controls = {{1, 1, 1}};
  std::vector<double> knots = {1};
  EXPECT_FALSE(
      InterpolateSpline({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, {}, {}, true, &controls, &knots));
  EXPECT_TRUE(controls.empty());
  EXPECT_TRUE(knots.empty());
  EXPECT_FALSE(InterpolateSpline({{-1e300, 0, 0}, {1e300, 0, 0}, {0, 1e300, 0}}, {}, {}, false,
                                 &controls, &knots));
  EXPECT_TRUE(controls.empty());
  EXPECT_TRUE(knots.empty());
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
    // Vertices of successive fills follow one another in one list; fillSizes tells how many belong
    // to each. They are copied so that tests can look at them after the drawing is done.
    fillSizes.push_back(count);
    fillVertices.insert(fillVertices.end(), vertices, vertices + count);
  }
  std::vector<RecordedLine> lines;
  std::vector<std::size_t> fillSizes;
  std::vector<DxfPoint> fillVertices;
};

std::string Drawing(const std::vector<Group>& tables, const std::vector<Group>& blocks,
                    const std::vector<Group>& entities) {
  // All three sections are written even when empty, tables and blocks ahead of the entities that
  // name them. Tests that need another order join their own sections.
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

// These three make a group by the kind of its value. The maker must suit the code: Ascii writes
// only the field the code calls for, so R(62, 5) would write 0 and T(10, "1") a real of 0.
Group T(int code, std::string text) { return {code, std::move(text), 0, 0}; }
Group R(int code, double real) { return {code, "", real, 0}; }
Group I(int code, std::int64_t integer) { return {code, "", 0, integer}; }

RecordingPen Drawn(const std::string& bytes, DxfResult* result = nullptr) {
  // Draw goes through the drawing again without being given the bytes, so they must outlive Open;
  // the static copy does, until the next call replaces it and opens anew.
  static std::string kept;
  kept = bytes;
  // One drawing serves every call, so a call also shows whether Open leaves anything of the
  // drawing before.
  static DxfDrawing drawing;
  RecordingPen pen;
  DxfTolerance tolerance;
  tolerance.absolute = 0.01;
  RecordingPen first;
  DxfResult opened = drawing.Open(reinterpret_cast<const std::uint8_t*>(kept.data()),
                                  kept.size(), first, tolerance);
  // Drawn again, it draws the same.
  if (!opened.Failed()) opened = drawing.Draw(pen, tolerance);
  // After a failed Open the second pen is empty, so this also holds a faulty drawing to drawing no
  // line before its fault is found.
  EXPECT_EQ(first.lines.size(), pen.lines.size());
  if (result) *result = opened;
  return pen;
}

TEST(DrawingColours, LayersAndBlocksGiveThem) {
  // A negative colour turns a layer off and bit 1 of code 70 freezes it; lines on either are not
  // drawn. The entities spell RED, b and off in another case than the tables and blocks do.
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
  // Code 420 has red in the high byte already, so it is passed on as it is, unlike the \c of
  // MTEXT.
  EXPECT_EQ(pen.lines[3].color, kTrueColorFlag | 0xFF0000);
}

TEST(DrawingInserts, ArraysMirroredAndTurned) {
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "B"),     R(10, 1), R(20, 0),
                                     T(0, "LINE"),  R(10, 1),      R(20, 0), R(11, 2),
                                     R(21, 0),      T(0, "ENDBLK")};
  // Relative to the base point (1, 0) the block's line runs from (0, 0) to (1, 0). The scale takes
  // its end to (-2, 0) and the quarter turn, (x, y) to (-y, x), to (0, -2). The steps are turned
  // but not scaled: a column's (10, 0) becomes (0, 10), a row's (0, 100) becomes (-100, 0).
  const std::vector<Group> entities = {T(0, "INSERT"), T(2, "B"), R(10, 0), R(20, 0),
                                       R(41, -2),      R(50, 90), I(70, 2), I(71, 3),
                                       R(44, 10),      R(45, 100)};
  const RecordingPen pen = Drawn(Drawing({}, blocks, entities));
  // Two columns by three rows, columns running first, so lines[2] is the first of the second row.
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

// A block is read once and kept, up to a share of the drawing's size: every
// insert, in either drawing, draws it whole, also one beyond that share.
TEST(DrawingInserts, EveryInsertDrawsTheWholeBlock) {
  for (const int lineCount : {1, 3000}) {
    std::vector<Group> blocks = {
        T(0, "BLOCK"),  T(2, "C"),      R(10, 0),       R(20, 0), T(0, "LINE"),
        R(10, 0),       R(20, 0),       R(11, 0),       R(21, 5), T(0, "ENDBLK"),
        T(0, "BLOCK"),  T(2, "B"),      R(10, 0),       R(20, 0), T(0, "POLYLINE"),
        I(70, 1),       T(0, "VERTEX"), R(10, 0),       R(20, 0), T(0, "VERTEX"),
        R(10, 1),       R(20, 0),       T(0, "VERTEX"), R(10, 1), R(20, 1),
        T(0, "SEQEND"), T(0, "INSERT"), T(2, "C"),      R(10, 2), R(20, 0)};
    for (int line = 0; line < lineCount; ++line) {
      const std::vector<Group> more = {T(0, "LINE"), T(8, "0"), R(10, line), R(20, 3),
                                       R(11, line),  R(21, 4),  R(30, 0),    R(31, 0)};
      blocks.insert(blocks.end(), more.begin(), more.end());
    }
    blocks.push_back(T(0, "ENDBLK"));
    // The triangle's three sides, the line of the block C nested in B, and the single lines: 5 for
    // one line, 3004 for three thousand.
    const std::size_t perInsert = 3 + 1 + static_cast<std::size_t>(lineCount);
    std::vector<Group> entities;
    for (int insert = 0; insert < 3; ++insert) {
      const std::vector<Group> more = {T(0, "INSERT"), T(2, "B"), R(10, 10000.0 * insert),
                                       R(20, 0)};
      entities.insert(entities.end(), more.begin(), more.end());
    }
    const RecordingPen pen = Drawn(Drawing({}, blocks, entities));
    ASSERT_EQ(pen.lines.size(), 3 * perInsert) << lineCount;
    for (std::size_t index = perInsert; index < pen.lines.size(); ++index) {
      // The same place in the first insert. With 5 lines an insert, index 7 is the third line of
      // the second insert: it must match index 2, moved by 10000.
      const RecordedLine& first = pen.lines[index % perInsert];
      const double shift = 10000.0 * static_cast<double>(index / perInsert);
      EXPECT_EQ(pen.lines[index].x0, first.x0 + shift) << lineCount << " " << index;
      EXPECT_EQ(pen.lines[index].y1, first.y1) << lineCount << " " << index;
    }
  }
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
  // Steps of a thousandth of a degree from 30 to 300. A turning point lies at most half a step,
  // about 9e-6 radians, from a sample, which costs about 1e-10 at a half axis of 3, far within the
  // 1e-6 allowed.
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

// Layouts that writers and editors leave: each must draw the inserted
// block's line and the drawing's own, leave out the line on a layer that is
// off, and do so in the pass that finds the extents too.
TEST(DrawingLayouts, WritersLayoutsDrawEveryEntity) {
  const std::vector<Group> tables = {T(0, "SECTION"), T(2, "TABLES"), T(0, "LAYER"),
                                     T(2, "OFF"),     I(62, -1),      T(0, "ENDSEC")};
  const std::vector<Group> block = {T(0, "SECTION"), T(2, "BLOCKS"), T(0, "BLOCK"),
                                    T(2, "B"),       R(10, 0),       R(20, 0),
                                    T(0, "LINE"),    R(10, 0),       R(20, 0),
                                    R(11, 50),       R(21, 50),      T(0, "ENDBLK"),
                                    T(0, "ENDSEC")};
  // The insert at x = 10 takes the end of the block's line from 50 to 60, the number checked
  // below. The line on layer OFF starts at x = -500, so one drawn by mistake would spoil the
  // extents.
  const std::vector<Group> entities = {T(0, "SECTION"), T(2, "ENTITIES"), T(0, "INSERT"),
                                       T(2, "B"),       R(10, 10),        R(20, 0),
                                       T(0, "LINE"),    R(10, 0),         R(20, 0),
                                       R(11, 1),        R(21, 1),         T(0, "LINE"),
                                       T(8, "OFF"),     R(10, -500),      R(20, 0),
                                       R(11, 0),        R(21, 0),         T(0, "ENDSEC")};
  const auto joined = [](const std::vector<std::vector<Group>>& sections) {
    std::vector<Group> all;
    for (const std::vector<Group>& section : sections) {
      all.insert(all.end(), section.begin(), section.end());
    }
    all.push_back(T(0, "EOF"));
    return all;
  };
  const std::vector<Group> usualGroups = joined({tables, block, entities});
  const std::string usual = Ascii(usualGroups);
  std::string padded;
  // Four blanks before each carriage return pad codes and values alike: "LINE" is followed by four
  // blanks, and the reader must still take it for LINE.
  for (const char c : usual) padded += c == '\r' ? std::string("    \r") : std::string(1, c);
  const struct {
    const char* name;
    std::string bytes;
  } layouts[] = {
      {"entities before the blocks", Ascii(joined({tables, entities, block}))},
      {"entities before the tables", Ascii(joined({block, entities, tables}))},
      {"binary, a DOS end-of-file mark after EOF", Binary(usualGroups, true) + "\x1a"},
      {"a byte order mark first", "\xEF\xBB\xBF" + usual},
      {"a DOS end-of-file mark after EOF", usual + "\x1a"},
      {"text after EOF", usual + "not a group\n"},
      {"every field padded with blanks", padded},
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(layout.name);
    DxfResult result;
    // Drawn also compares the number of lines of the first pass with the second, which is how the
    // extents pass is held to two lines as well.
    const RecordingPen pen = Drawn(layout.bytes, &result);
    EXPECT_FALSE(result.Failed());
    ASSERT_EQ(pen.lines.size(), 2u);
    EXPECT_EQ(pen.lines[0].x1, 60.0);
  }
}

TEST(DrawingSplines, FitPointsAloneMakeACurveThatCloses) {
  // Code 70 with 1 closes the spline, 71 is its degree, and the points come under 11, 21 and 31,
  // the codes of fit points. No control points or knots are given, so the curve must be made from
  // these four.
  std::vector<Group> entity = {T(0, "SPLINE"), I(70, 1), I(71, 3)};
  for (const DxfPoint& point : kKite) {
    entity.push_back(R(11, point.x));
    entity.push_back(R(21, point.y));
    entity.push_back(R(31, point.z));
  }
  const RecordingPen pen = Drawn(Drawing({}, {}, entity));
  ASSERT_GT(pen.lines.size(), 4 * kKite.size());
  EXPECT_DOUBLE_EQ(pen.lines.front().x0, pen.lines.back().x1);
  EXPECT_DOUBLE_EQ(pen.lines.front().y0, pen.lines.back().y1);
  // It bends outward past the kite's corners.
  double right = 0.0;
  for (const RecordedLine& line : pen.lines) right = std::max(right, line.x1);
  EXPECT_GT(right, 20.0);
  EXPECT_LT(right, 22.0);
}

// ---- Text.

// A drawing of one entity with a header naming its version and code page.
std::string TextDrawing(const std::string& version, const std::string& codePage,
                        const std::vector<Group>& entity) {
  // There is no table of layers, so the entity's layer is undefined and its colour comes out as 7.
  std::vector<Group> all = {T(0, "SECTION"), T(2, "HEADER"),       T(9, "$ACADVER"),
                            T(1, version),   T(9, "$DWGCODEPAGE"), T(3, codePage),
                            T(0, "ENDSEC"),  T(0, "SECTION"),      T(2, "ENTITIES")};
  all.insert(all.end(), entity.begin(), entity.end());
  all.push_back(T(0, "ENDSEC"));
  all.push_back(T(0, "EOF"));
  return Ascii(all);
}

std::vector<Group> TextEntity(const std::string& kind, const std::string& value) {
  return {T(0, kind), R(10, 0), R(20, 0), R(40, 10), T(1, value)};
}

// The lines a pen drew, without their colours.
std::vector<std::array<double, 4>> Geometry(const RecordingPen& pen) {
  std::vector<std::array<double, 4>> lines;
  for (const RecordedLine& line : pen.lines)
    lines.push_back({line.x0, line.y0, line.x1, line.y1});
  return lines;
}

// The same lines, but for the rounding of differently composed placements.
void ExpectSameGeometry(const std::vector<std::array<double, 4>>& actual,
                        const std::vector<std::array<double, 4>>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t index = 0; index < actual.size(); ++index) {
    for (std::size_t end = 0; end < 4; ++end) {
      EXPECT_NEAR(actual[index][end], expected[index][end], 1e-9) << index;
    }
  }
}

TEST(DrawingText, ALetterDrawsTheSameInEveryEncoding) {
  const auto drawn = [](const char* version, const char* codePage, const std::string& value) {
    return Geometry(Drawn(TextDrawing(version, codePage, TextEntity("TEXT", value))));
  };
  // C with caron in code page 1250, in 852, in UTF-8 and written out.
  const std::vector<std::array<double, 4>> ansi = drawn("AC1015", "ANSI_1250", "\xC8");
  // These compare exactly: once decoded to U+010C, the four texts are the same drawing. C4 8C
  // decodes as 4 * 64 + 12 = 268, hex 10C.
  EXPECT_EQ(drawn("AC1009", "DOS852", "\xAC"), ansi);
  EXPECT_EQ(drawn("AC1032", "ANSI_1252", "\xC4\x8C"), ansi);
  EXPECT_EQ(drawn("AC1015", "ANSI_1252", "\\U+010C"), ansi);
  // Neither the bare letter nor the stand-in for an unknown character.
  EXPECT_GT(ansi.size(), drawn("AC1015", "ANSI_1250", "C").size());
  EXPECT_NE(ansi, drawn("AC1015", "ANSI_1250", "?"));
  // Bytes that are no UTF-8 in a UTF-8 drawing: one stand-in each.
  EXPECT_EQ(drawn("AC1032", "", "\xC8"), drawn("AC1032", "", "?"));
}

TEST(DrawingText, FormattedMtextDrawsTheStrokesOfItsPlainText) {
  // The sizes given are the defaults, so they change nothing: height 1x, width 1, tracking 1,
  // slant 0. The no-break space is as wide as a blank, and the stack draws as 1/2.
  const std::string formatted =
      "{\\fArial|b1|i0;\\C1;P\\U+0159\\H1x;\\W1;\\T1;\\Q0;\\A1;\\pxqc;\xC3\xADzem\xC3\xAD}"
      "\\~\\S1^2;";
  const RecordingPen pen =
      Drawn(TextDrawing("AC1032", "ANSI_1252", TextEntity("MTEXT", formatted)));
  const RecordingPen plain =
      Drawn(TextDrawing("AC1032", "ANSI_1252",
                        TextEntity("MTEXT", "P\xC5\x99\xC3\xADzem\xC3\xAD 1/2")));
  ASSERT_FALSE(pen.lines.empty());
  ExpectSameGeometry(Geometry(pen), Geometry(plain));
  // The group's colour, and the entity's after it.
  EXPECT_EQ(pen.lines.front().color, 1);
  EXPECT_EQ(pen.lines.back().color, 7);
}

TEST(DrawingText, HeightsAndLineSwitchesChangeWhatIsDrawn) {
  const auto box = [](const RecordingPen& pen) {
    std::array<double, 4> extent = {1e9, 1e9, -1e9, -1e9};
    for (const RecordedLine& line : pen.lines) {
      extent = {std::min({extent[0], line.x0, line.x1}),
                std::min({extent[1], line.y0, line.y1}),
                std::max({extent[2], line.x0, line.x1}),
                std::max({extent[3], line.y0, line.y1})};
    }
    return extent;
  };
  const RecordingPen one = Drawn(TextDrawing("AC1015", "", TextEntity("MTEXT", "H")));
  const RecordingPen twice = Drawn(TextDrawing("AC1015", "", TextEntity("MTEXT", "\\H2x;H")));
  // Twice as high from the same baseline (the top line one height lower).
  EXPECT_NEAR(box(twice)[3] - box(twice)[1], 2 * (box(one)[3] - box(one)[1]), 1e-9);
  EXPECT_NEAR(box(twice)[2] - box(twice)[0], 2 * (box(one)[2] - box(one)[0]), 1e-9);
  // An underlined TEXT: one line more, level, below the baseline, its length the text's.
  const RecordingPen plain = Drawn(TextDrawing("AC1015", "", TextEntity("TEXT", "AB")));
  const RecordingPen under = Drawn(TextDrawing("AC1015", "", TextEntity("TEXT", "%%uAB")));
  ASSERT_EQ(under.lines.size(), plain.lines.size() + 1);
  const RecordedLine& line = under.lines.back();
  EXPECT_EQ(line.y0, line.y1);
  EXPECT_LT(line.y0, 0.0);
  // With height 10, the 2.0 allows for a text's width that counts the space around its letters,
  // which the drawn strokes do not reach.
  EXPECT_NEAR(line.x1 - line.x0, box(plain)[2] - box(plain)[0], 2.0);
}

// A leader whose style the drawing does not define takes the header's
// arrowhead size (DIMSCALE 0 scaling by 1), and its arrowhead points along
// the first segment of length even when the first vertex is repeated.
TEST(DrawingLeaders, TheHeaderSizesAnArrowheadAlongTheFirstSegment) {
  const std::string header = Ascii({T(0, "SECTION"), T(2, "HEADER"), T(9, "$DIMASZ"), R(40, 2),
                                    T(9, "$DIMSCALE"), R(40, 0), T(0, "ENDSEC")});
  // The first vertex is given twice, so the first segment has no length and only the next gives a
  // direction, up along Y. An arrowhead of length 2 then has its base at y = 2, a third as wide as
  // it is long: corners at x = -1/3 and 1/3.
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
  // Within the DSTYLE list groups go in pairs, the code of the value overridden and then the
  // value: 41, the arrowhead's size, and 3. The base moves to y = 3, its corners to x = -0.5 and
  // 0.5.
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
  // Almost back on itself: the outer spike, and no inner corner behind x = 0;
  // the square inner joint's notch is filled from the vertex.
  const RecordingPen sharp = drawn(0, 1);
  ASSERT_EQ(sharp.fillSizes, (std::vector<std::size_t>{4, 4, 3}));
  double least = 0.0;
  double most = 0.0;
  for (const DxfPoint& at : sharp.fillVertices) {
    least = std::min(least, at.x);
    most = std::max(most, at.x);
  }
  // The segments open by only atan(0.1), about 0.0997, so their sides, at distance 1, cross 1 /
  // sin(0.0498), about 20, from the vertex: outside near x = 30, inside near x = -10. The inner
  // crossing lies behind the segments' far ends at x = 0 and must not appear.
  EXPECT_GT(least, -0.5);
  EXPECT_GT(most, 25.0);
}

// A line's ends in a fixed order, rounded, so that lines compare as sets.
using LineEnds = std::pair<std::pair<double, double>, std::pair<double, double>>;

std::vector<LineEnds> LineSet(const std::vector<RecordedLine>& lines) {
  // Rounding to a millionth makes equal ends equal in spite of their last digits, so that both
  // sides sort alike.
  const auto rounded = [](double value) { return std::round(value * 1e6) / 1e6; };
  std::vector<LineEnds> set;
  for (const RecordedLine& line : lines) {
    auto a = std::make_pair(rounded(line.x0), rounded(line.y0));
    auto b = std::make_pair(rounded(line.x1), rounded(line.y1));
    // The smaller end goes first, so a line's direction does not matter. Repeated lines are kept,
    // so an edge drawn twice fails the comparison.
    set.push_back(a < b ? LineEnds{a, b} : LineEnds{b, a});
  }
  std::sort(set.begin(), set.end());
  return set;
}

// Points in order, joined: the lines of a path (closed: back to its first).
std::vector<RecordedLine> Path(const std::vector<std::pair<double, double>>& points,
                               bool closed) {
  std::vector<RecordedLine> lines;
  // Four points give three lines open and four closed, the last running from point 3 to point 0
  // through the remainder. No points give no lines either way, so the remainder is never taken by
  // zero.
  for (std::size_t index = 0; index + 1 < points.size() + (closed ? 1 : 0); ++index) {
    const auto& a = points[index];
    const auto& b = points[(index + 1) % points.size()];
    lines.push_back({a.first, a.second, b.first, b.second, 7});
  }
  return lines;
}

struct OutlineCase {
  const char* name;
  std::vector<Group> entity;
  std::vector<RecordedLine> outline;
  std::size_t fills;
};

void PrintTo(const OutlineCase& shape, std::ostream* out) { *out << shape.name; }

class Outlines : public testing::TestWithParam<OutlineCase> {};

// The lines of a filled shape are its outline alone: those of a wide polyline
// the sides of its runs of wide segments, mitred as their fills meet, and
// nothing across a joint; those of a solid hatch its loops, not the cuts
// between its fills.
TEST_P(Outlines, AreTheShapesEdgesAlone) {
  const OutlineCase& shape = GetParam();
  const RecordingPen pen = Drawn(Drawing({}, {}, shape.entity));
  EXPECT_EQ(LineSet(pen.lines), LineSet(shape.outline));
  EXPECT_EQ(pen.fillSizes.size(), shape.fills);
}

std::vector<RecordedLine> Joined(std::vector<RecordedLine> a,
                                 const std::vector<RecordedLine>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The corners follow from half the width, 1: in Bend the centre line turns at (10, 0), so the
// sides cross at (9, 1) and (11, -1). Where wide meets thin the wide end stays square at x = 10.
// RunAcrossTheFirstVertex has three fills, one for each wide segment, but one unbroken outline. A
// SOLID gives its last two corners crosswise, (0, 10) before (10, 10), so its outline visits the
// fourth before the third.
INSTANTIATE_TEST_SUITE_P(
    DrawingPolylines, Outlines,
    testing::Values(
        OutlineCase{"Bend",
                    {T(0, "LWPOLYLINE"), I(90, 3), R(43, 2), R(10, 0), R(20, 0), R(10, 10),
                     R(20, 0), R(10, 10), R(20, 10)},
                    Path({{0, 1}, {9, 1}, {9, 10}, {11, 10}, {11, -1}, {0, -1}}, true),
                    2},
        // Wide all round: two rings, the inner one on the left.
        OutlineCase{"ClosedRings",
                    {T(0, "LWPOLYLINE"), I(90, 4), I(70, 1), R(43, 2), R(10, 0), R(20, 0),
                     R(10, 10), R(20, 0), R(10, 10), R(20, 10), R(10, 0), R(20, 10)},
                    Joined(Path({{1, 1}, {9, 1}, {9, 9}, {1, 9}}, true),
                           Path({{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}, true)),
                    4},
        // The wide segment meets the thin one's centre line.
        OutlineCase{"WideThenThin",
                    {T(0, "LWPOLYLINE"), I(90, 3), R(10, 0), R(20, 0), R(40, 2), R(41, 2),
                     R(10, 10), R(20, 0), R(10, 10), R(20, 10)},
                    Joined(Path({{0, 1}, {10, 1}, {10, -1}, {0, -1}}, true),
                           Path({{10, 0}, {10, 10}}, false)),
                    1},
        // Closed, thin from vertex 1 to 2: the wide run passes vertex 0 unbroken.
        OutlineCase{
            "RunAcrossTheFirstVertex",
            {T(0, "LWPOLYLINE"), I(90, 4), I(70, 1), R(10, 0), R(20, 0), R(40, 2), R(41, 2),
             R(10, 10), R(20, 0), R(10, 10), R(20, 10), R(40, 2), R(41, 2), R(10, 0), R(20, 10),
             R(40, 2), R(41, 2)},
            Joined(
                Path({{10, 9}, {1, 9}, {1, 1}, {10, 1}, {10, -1}, {-1, -1}, {-1, 11}, {10, 11}},
                     true),
                Path({{10, 0}, {10, 10}}, false)),
            3},
        OutlineCase{"HatchWithAHole",
                    {T(0, "HATCH"), T(2, "SOLID"), I(70, 1),  I(71, 0), I(91, 2),  I(92, 2),
                     I(72, 0),      I(73, 1),      I(93, 4),  R(10, 0), R(20, 0),  R(10, 10),
                     R(20, 0),      R(10, 10),     R(20, 10), R(10, 0), R(20, 10), I(97, 0),
                     I(92, 2),      I(72, 0),      I(73, 1),  I(93, 4), R(10, 3),  R(20, 3),
                     R(10, 7),      R(20, 3),      R(10, 7),  R(20, 7), R(10, 3),  R(20, 7),
                     I(97, 0),      I(75, 1),      I(76, 1),  I(98, 0)},
                    Joined(Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
                           Path({{3, 3}, {7, 3}, {7, 7}, {3, 7}}, true)),
                    4},
        OutlineCase{"Solid",
                    {T(0, "SOLID"), R(10, 0), R(20, 0), R(11, 10), R(21, 0), R(12, 0),
                     R(22, 10), R(13, 10), R(23, 10)},
                    Path({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true),
                    1}),
    [](const testing::TestParamInfo<OutlineCase>& each) {
      return std::string(each.param.name);
    });

// A donut (two wide half circles) is two rings: no line runs from one to the
// other. A dot, whose inside shrinks to its centre, is its outer ring alone.
TEST(DrawingPolylines, ADonutIsTwoRingsADotOne) {
  for (const double width : {2.0, 10.0}) {
    SCOPED_TRACE(width);
    const RecordingPen pen =
        Drawn(Drawing({}, {},
                      {T(0, "LWPOLYLINE"), I(90, 2), I(70, 1), R(43, width), R(10, 0), R(20, 0),
                       R(42, 1), R(10, 10), R(20, 0), R(42, 1)}));
    // The half circles have their centre at (5, 0) and radius 5. Width 2 gives rings of radius 4
    // and 6; width 10 gives 0 and 10, the inner one a single point.
    const double inside = 5 - width / 2;
    const double outside = 5 + width / 2;
    const auto ring = [&](double x, double y) {
      const double radius = std::hypot(x - 5, y);
      return std::fabs(radius - inside) < 1e-9 ? 1 : std::fabs(radius - outside) < 1e-9 ? 2 : 0;
    };
    std::size_t inner = 0;
    for (const RecordedLine& line : pen.lines) {
      const int from = ring(line.x0, line.y0);
      ASSERT_NE(from, 0) << line.x0 << "," << line.y0;
      // Both ends lie on the same ring: a line across a joint would go from ring 1 to ring 2.
      ASSERT_EQ(from, ring(line.x1, line.y1)) << line.x0 << "," << line.y0;
      // Keeps the dot's centre from passing as an inner ring made of lines without length.
      ASSERT_GT(std::hypot(line.x1 - line.x0, line.y1 - line.y0), 0.0);
      if (from == 1) ++inner;
    }
    // One comparison serves both widths: the donut must have more than 8 inner lines, the dot no
    // more than that.
    EXPECT_EQ(inner > 8, inside > 0);
    EXPECT_GT(pen.lines.size() - inner, 8u);
  }
}

TEST(DrawingFaults, ABlockThatInsertsItselfIsNamed) {
  // Three spellings of one name, matched without regard to case. The insert inside the block leads
  // back to the block being drawn, which must end in a fault and not in endless nesting.
  const std::vector<Group> blocks = {T(0, "BLOCK"), T(2, "Loop"), T(0, "INSERT"), T(2, "LOOP"),
                                     T(0, "ENDBLK")};
  DxfResult result;
  Drawn(Drawing({}, blocks, {T(0, "INSERT"), T(2, "loop")}), &result);
  EXPECT_EQ(result.fault, DxfFault::kSelfInsert);
  EXPECT_EQ(result.blockName, "LOOP");
}

TEST(DrawingFaults, APolylineWithoutItsEndIsCutShort) {
  // The groups stop at ENDSEC without the SEQEND that ends a POLYLINE's vertices. A single vertex
  // draws no line, so the count of lines in Drawn agrees as well.
  const std::string bytes = Ascii({T(0, "SECTION"), T(2, "ENTITIES"), T(0, "POLYLINE"),
                                   T(0, "VERTEX"), R(10, 0), R(20, 0), T(0, "ENDSEC")});
  DxfResult result;
  Drawn(bytes, &result);
  EXPECT_EQ(result.fault, DxfFault::kCutShort);
}

}  // namespace
