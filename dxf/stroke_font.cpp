// SPDX-License-Identifier: MIT
// The stroke font: the Hershey simplex Roman and Greek glyphs and the
// project's own symbol glyphs, compiled in; accented letters composed from a
// base letter and the strokes of its marks.
#include "dxf/stroke_font.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "dxf/stroke_font_data.h"

namespace {

// Turns text into pen moves for a StrokeSink and measures its advance, both in capital heights.
// The compiled-in glyph records are decoded on first use into one GlyphSet, which stays constant
// from then on. Its constructor depends on order: the ASCII and Greek glyphs are read first, the
// look-alike signs copy Greek ones, and the composed letters copy ASCII ones. A composed letter
// gets its mark by measuring the base's strokes, laying a box on them and mapping the mark's shape
// into that box. Measuring and drawing look characters up the same way and step by the same
// advance, so they agree.
constexpr char32_t kFirstCharacter = ' ';
constexpr char32_t kLastCharacter = '~';
constexpr std::size_t kAsciiGlyphCount = kLastCharacter - kFirstCharacter + 1;
// The font's units: Y grows downwards, the capital height is 21 of them from
// the capitals' top at -12 to the baseline at 9; small letters reach up to -5
// and descenders down to 16.
constexpr double kCapitalHeight = 21.0;
constexpr double kBaseline = 9.0;
// A record starts with fixed columns, five characters of glyph number and three of pair count, so
// the coordinate pairs begin at the ninth character.
constexpr std::size_t kNumberSize = 5;
constexpr std::size_t kCountSize = 3;
constexpr double kPi = 3.14159265358979323846;

// Holds either a glyph point in font units, Y downwards, or a position in a mark's box, v upwards;
// MarkBox::At turns the second kind into the first.
struct FontPoint {
  double x = 0.0;
  double y = 0.0;
};
using Stroke = std::vector<FontPoint>;

// The edges come from the record, not from the strokes: right - left is the advance, while InkOf
// measures what is really drawn. A default glyph draws nothing and advances by 0.
struct Glyph {
  double left = 0.0;
  double right = 0.0;
  std::vector<Stroke> strokes;
};

// Reads glyph records (see fonts/README.md), handing each to take with its number.
template <typename Take>
void ReadGlyphRecords(std::string_view data, Take take) {
  // Splits the data into lines, joins the lines of a long record, then decodes its pairs into
  // strokes. The offset moves past each line as soon as it is copied, so skipping a line cannot
  // stall the loop.
  std::size_t offset = 0;
  while (offset < data.size()) {
    // A last line without a newline makes find return npos; min turns that into the end of the
    // data, and the offset one past it ends the loop.
    const std::size_t lineEnd = std::min(data.find('\n', offset), data.size());
    std::string record(data.substr(offset, lineEnd - offset));
    offset = lineEnd + 1;
    // Drops blank and short lines, which the fixed columns below could not be cut from. The
    // conversions skip leading blanks but throw when a field holds no number.
    if (record.size() < kNumberSize + kCountSize) continue;
    const long number = std::stol(record.substr(0, kNumberSize));
    const int pairCount = std::stoi(record.substr(kNumberSize, kCountSize));
    // The count includes the first pair, which holds the edges: a count of 9 gives 5 + 3 + 2 * 9 =
    // 26 characters.
    const std::size_t recordSize =
        kNumberSize + kCountSize + 2 * static_cast<std::size_t>(pairCount);
    // A long record goes on over the next lines.
    while (record.size() < recordSize && offset < data.size()) {
      const std::size_t end = std::min(data.find('\n', offset), data.size());
      record += std::string(data.substr(offset, end - offset));
      offset = end + 1;
    }
    const std::string_view pairs = std::string_view(record).substr(kNumberSize + kCountSize);
    Glyph glyph;
    bool penUp = true;
    // Needs both halves of a pair, so a record cut short gives a shorter glyph instead of a read
    // past its end; characters beyond the count are ignored.
    for (std::size_t index = 0;
         index + 1 < pairs.size() && index / 2 < static_cast<std::size_t>(pairCount);
         index += 2) {
      // A coordinate is the character's distance from 'R': 'M' is -5 and 'W' is 5. As a first
      // pair, "MW" therefore means left -5 and right 5, an advance of 10 units.
      const FontPoint point = {static_cast<double>(pairs[index] - 'R'),
                               static_cast<double>(pairs[index + 1] - 'R')};
      if (index == 0) {
        glyph.left = point.x;
        glyph.right = point.y;
      } else if (pairs[index] == ' ') {
        // Only lifts the pen; the next point opens the stroke, so repeated or trailing pen lifts
        // leave no empty strokes behind.
        penUp = true;
      } else {
        // The pen starts up, so the first point always creates a stroke before back() is used.
        if (penUp) glyph.strokes.emplace_back();
        glyph.strokes.back().push_back(point);
        penUp = false;
      }
    }
    take(number, std::move(glyph));
  }
}

// The marks that letters carry, and where each sits on its base letter.
enum class Mark {
  // Has no entry in MarkShapes, so its lookup leaves a null shape and Composed adds no strokes.
  kNone,
  kGrave,
  kAcute,
  kCircumflex,
  kTilde,
  kMacron,
  kBreve,
  kDotAbove,
  kDiaeresis,
  kRing,
  kDoubleAcute,
  kCaron,
  kCaronBeside,
  kCedilla,
  kCommaBelow,
  kCommaAbove,
  kOgonek,
  kSlash,
  kShortSlash,
  kBarLeft,
  kBarRight,
  kDivisionDots,
};

// Chooses how MarkBoxOf fits the box to the letter. The same shape coordinates mean fractions of a
// box in most places, but plain font units for kBeside and kAround.
enum class Place {
  kAbove,        // over the letter's top, flatter over a tall one
  kBelow,        // under the baseline, at the letter's middle
  kBelowRight,   // under the baseline, at the letter's right foot
  kThrough,      // across the letter's own height: the box its strokes span
  kThroughLeft,  // across the letter's height, at its left stem
  kThroughRight,
  kBeside,  // right of the letter's highest point, in font units
  kAround,  // in font units about the letter's middle on the baseline
};

// A mark's strokes in its box: u from -1 to 1 across, v from 0 to 1 upwards;
// dots and rings keep one size whatever the box.
struct MarkShape {
  Mark mark;
  Place place;
  // Each inner list becomes one stroke of its own; the double acute has two. Points may lie
  // outside the box, as the slash's do to stick out past the letter.
  std::vector<std::vector<FontPoint>> lines;
  std::vector<FontPoint> dots;
  std::vector<FontPoint> rings;
};

// Built once and never changed, so pointers to its entries stay valid. A new mark needs an entry
// here, or letters using it come out as the bare base.
const std::vector<MarkShape>& MarkShapes() {
  static const std::vector<MarkShape> shapes = {
      {Mark::kGrave, Place::kAbove, {{{-0.6, 1.0}, {0.4, 0.0}}}, {}, {}},
      {Mark::kAcute, Place::kAbove, {{{-0.4, 0.0}, {0.6, 1.0}}}, {}, {}},
      {Mark::kCircumflex, Place::kAbove, {{{-1.0, 0.0}, {0.0, 1.0}, {1.0, 0.0}}}, {}, {}},
      {Mark::kTilde,
       Place::kAbove,
       {{{-1.0, 0.2}, {-0.6, 0.8}, {-0.2, 0.8}, {0.2, 0.2}, {0.6, 0.2}, {1.0, 0.8}}},
       {},
       {}},
      {Mark::kMacron, Place::kAbove, {{{-1.0, 0.5}, {1.0, 0.5}}}, {}, {}},
      {Mark::kBreve,
       Place::kAbove,
       {{{-1.0, 1.0}, {-0.7, 0.3}, {0.0, 0.0}, {0.7, 0.3}, {1.0, 1.0}}},
       {},
       {}},
      {Mark::kDotAbove, Place::kAbove, {}, {{0.0, 0.5}}, {}},
      {Mark::kDiaeresis, Place::kAbove, {}, {{-0.6, 0.5}, {0.6, 0.5}}, {}},
      {Mark::kRing, Place::kAbove, {}, {}, {{0.0, 0.5}}},
      {Mark::kDoubleAcute,
       Place::kAbove,
       {{{-0.9, 0.0}, {-0.1, 1.0}}, {{0.3, 0.0}, {1.1, 1.0}}},
       {},
       {}},
      {Mark::kCaron, Place::kAbove, {{{-1.0, 1.0}, {0.0, 0.0}, {1.0, 1.0}}}, {}, {}},
      // The caron of d, l, t and L: an apostrophe beside the ascender.
      {Mark::kCaronBeside, Place::kBeside, {{{3.0, -0.5}, {1.5, 3.5}}}, {}, {}},
      {Mark::kCedilla,
       Place::kBelow,
       {{{0.0, 1.0}, {0.0, 0.7}, {0.6, 0.55}, {0.7, 0.3}, {0.3, 0.05}, {-0.6, 0.05}}},
       {},
       {}},
      {Mark::kCommaBelow, Place::kBelow, {{{0.2, 0.85}, {-0.4, 0.05}}}, {}, {}},
      // Turned above a letter whose descender leaves no room below.
      {Mark::kCommaAbove, Place::kAbove, {{{0.3, 0.0}, {-0.1, 1.0}}}, {}, {}},
      {Mark::kOgonek,
       Place::kBelowRight,
       {{{0.0, 1.0}, {-0.8, 0.6}, {-0.8, 0.25}, {-0.3, 0.0}, {0.5, 0.05}}},
       {},
       {}},
      {Mark::kSlash, Place::kThrough, {{{-1.15, -0.1}, {1.15, 1.1}}}, {}, {}},
      {Mark::kShortSlash, Place::kThroughLeft, {{{-1.0, 0.3}, {1.0, 0.6}}}, {}, {}},
      {Mark::kBarLeft, Place::kThroughLeft, {{{-0.7, 0.5}, {1.3, 0.5}}}, {}, {}},
      {Mark::kBarRight, Place::kThroughRight, {{{-1.1, 0.82}, {0.7, 0.82}}}, {}, {}},
      {Mark::kDivisionDots, Place::kAround, {}, {{0.0, -6.0}, {0.0, 6.0}}, {}},
  };
  return shapes;
}

// The base must be printable ASCII, since the GlyphSet looks it up while the other glyphs are
// still being added.
struct Composition {
  char32_t character;
  char base;
  Mark mark;
};
// Every letter made of a base letter and a mark (and the dotless i, made of
// none).
constexpr Composition kCompositions[] = {
    {0x00C0, 'A', Mark::kGrave},       {0x00C1, 'A', Mark::kAcute},
    {0x00C2, 'A', Mark::kCircumflex},  {0x00C3, 'A', Mark::kTilde},
    {0x00C4, 'A', Mark::kDiaeresis},   {0x00C5, 'A', Mark::kRing},
    {0x00C7, 'C', Mark::kCedilla},     {0x00C8, 'E', Mark::kGrave},
    {0x00C9, 'E', Mark::kAcute},       {0x00CA, 'E', Mark::kCircumflex},
    {0x00CB, 'E', Mark::kDiaeresis},   {0x00CC, 'I', Mark::kGrave},
    {0x00CD, 'I', Mark::kAcute},       {0x00CE, 'I', Mark::kCircumflex},
    {0x00CF, 'I', Mark::kDiaeresis},   {0x00D0, 'D', Mark::kBarLeft},
    {0x00D1, 'N', Mark::kTilde},       {0x00D2, 'O', Mark::kGrave},
    {0x00D3, 'O', Mark::kAcute},       {0x00D4, 'O', Mark::kCircumflex},
    {0x00D5, 'O', Mark::kTilde},       {0x00D6, 'O', Mark::kDiaeresis},
    {0x00D8, 'O', Mark::kSlash},       {0x00D9, 'U', Mark::kGrave},
    {0x00DA, 'U', Mark::kAcute},       {0x00DB, 'U', Mark::kCircumflex},
    {0x00DC, 'U', Mark::kDiaeresis},   {0x00DD, 'Y', Mark::kAcute},
    {0x00E0, 'a', Mark::kGrave},       {0x00E1, 'a', Mark::kAcute},
    {0x00E2, 'a', Mark::kCircumflex},  {0x00E3, 'a', Mark::kTilde},
    {0x00E4, 'a', Mark::kDiaeresis},   {0x00E5, 'a', Mark::kRing},
    {0x00E7, 'c', Mark::kCedilla},     {0x00E8, 'e', Mark::kGrave},
    {0x00E9, 'e', Mark::kAcute},       {0x00EA, 'e', Mark::kCircumflex},
    {0x00EB, 'e', Mark::kDiaeresis},   {0x00EC, 'i', Mark::kGrave},
    {0x00ED, 'i', Mark::kAcute},       {0x00EE, 'i', Mark::kCircumflex},
    {0x00EF, 'i', Mark::kDiaeresis},   {0x00F1, 'n', Mark::kTilde},
    {0x00F2, 'o', Mark::kGrave},       {0x00F3, 'o', Mark::kAcute},
    {0x00F4, 'o', Mark::kCircumflex},  {0x00F5, 'o', Mark::kTilde},
    {0x00F6, 'o', Mark::kDiaeresis},   {0x00F7, '-', Mark::kDivisionDots},
    {0x00F8, 'o', Mark::kSlash},       {0x00F9, 'u', Mark::kGrave},
    {0x00FA, 'u', Mark::kAcute},       {0x00FB, 'u', Mark::kCircumflex},
    {0x00FC, 'u', Mark::kDiaeresis},   {0x00FD, 'y', Mark::kAcute},
    {0x00FF, 'y', Mark::kDiaeresis},   {0x0100, 'A', Mark::kMacron},
    {0x0101, 'a', Mark::kMacron},      {0x0102, 'A', Mark::kBreve},
    {0x0103, 'a', Mark::kBreve},       {0x0104, 'A', Mark::kOgonek},
    {0x0105, 'a', Mark::kOgonek},      {0x0106, 'C', Mark::kAcute},
    {0x0107, 'c', Mark::kAcute},       {0x0108, 'C', Mark::kCircumflex},
    {0x0109, 'c', Mark::kCircumflex},  {0x010A, 'C', Mark::kDotAbove},
    {0x010B, 'c', Mark::kDotAbove},    {0x010C, 'C', Mark::kCaron},
    {0x010D, 'c', Mark::kCaron},       {0x010E, 'D', Mark::kCaron},
    {0x010F, 'd', Mark::kCaronBeside}, {0x0110, 'D', Mark::kBarLeft},
    {0x0111, 'd', Mark::kBarRight},    {0x0112, 'E', Mark::kMacron},
    {0x0113, 'e', Mark::kMacron},      {0x0114, 'E', Mark::kBreve},
    {0x0115, 'e', Mark::kBreve},       {0x0116, 'E', Mark::kDotAbove},
    {0x0117, 'e', Mark::kDotAbove},    {0x0118, 'E', Mark::kOgonek},
    {0x0119, 'e', Mark::kOgonek},      {0x011A, 'E', Mark::kCaron},
    {0x011B, 'e', Mark::kCaron},       {0x011C, 'G', Mark::kCircumflex},
    {0x011D, 'g', Mark::kCircumflex},  {0x011E, 'G', Mark::kBreve},
    {0x011F, 'g', Mark::kBreve},       {0x0120, 'G', Mark::kDotAbove},
    {0x0121, 'g', Mark::kDotAbove},    {0x0122, 'G', Mark::kCommaBelow},
    {0x0123, 'g', Mark::kCommaAbove},  {0x0124, 'H', Mark::kCircumflex},
    {0x0125, 'h', Mark::kCircumflex},  {0x0128, 'I', Mark::kTilde},
    {0x0129, 'i', Mark::kTilde},       {0x012A, 'I', Mark::kMacron},
    {0x012B, 'i', Mark::kMacron},      {0x012C, 'I', Mark::kBreve},
    {0x012D, 'i', Mark::kBreve},       {0x012E, 'I', Mark::kOgonek},
    {0x012F, 'i', Mark::kOgonek},      {0x0130, 'I', Mark::kDotAbove},
    {0x0131, 'i', Mark::kNone},        {0x0134, 'J', Mark::kCircumflex},
    {0x0135, 'j', Mark::kCircumflex},  {0x0136, 'K', Mark::kCommaBelow},
    {0x0137, 'k', Mark::kCommaBelow},  {0x0139, 'L', Mark::kAcute},
    {0x013A, 'l', Mark::kAcute},       {0x013B, 'L', Mark::kCommaBelow},
    {0x013C, 'l', Mark::kCommaBelow},  {0x013D, 'L', Mark::kCaronBeside},
    {0x013E, 'l', Mark::kCaronBeside}, {0x0141, 'L', Mark::kShortSlash},
    {0x0142, 'l', Mark::kShortSlash},  {0x0143, 'N', Mark::kAcute},
    {0x0144, 'n', Mark::kAcute},       {0x0145, 'N', Mark::kCommaBelow},
    {0x0146, 'n', Mark::kCommaBelow},  {0x0147, 'N', Mark::kCaron},
    {0x0148, 'n', Mark::kCaron},       {0x014C, 'O', Mark::kMacron},
    {0x014D, 'o', Mark::kMacron},      {0x014E, 'O', Mark::kBreve},
    {0x014F, 'o', Mark::kBreve},       {0x0150, 'O', Mark::kDoubleAcute},
    {0x0151, 'o', Mark::kDoubleAcute}, {0x0154, 'R', Mark::kAcute},
    {0x0155, 'r', Mark::kAcute},       {0x0156, 'R', Mark::kCommaBelow},
    {0x0157, 'r', Mark::kCommaBelow},  {0x0158, 'R', Mark::kCaron},
    {0x0159, 'r', Mark::kCaron},       {0x015A, 'S', Mark::kAcute},
    {0x015B, 's', Mark::kAcute},       {0x015C, 'S', Mark::kCircumflex},
    {0x015D, 's', Mark::kCircumflex},  {0x015E, 'S', Mark::kCedilla},
    {0x015F, 's', Mark::kCedilla},     {0x0160, 'S', Mark::kCaron},
    {0x0161, 's', Mark::kCaron},       {0x0162, 'T', Mark::kCedilla},
    {0x0163, 't', Mark::kCedilla},     {0x0164, 'T', Mark::kCaron},
    {0x0165, 't', Mark::kCaronBeside}, {0x0168, 'U', Mark::kTilde},
    {0x0169, 'u', Mark::kTilde},       {0x016A, 'U', Mark::kMacron},
    {0x016B, 'u', Mark::kMacron},      {0x016C, 'U', Mark::kBreve},
    {0x016D, 'u', Mark::kBreve},       {0x016E, 'U', Mark::kRing},
    {0x016F, 'u', Mark::kRing},        {0x0170, 'U', Mark::kDoubleAcute},
    {0x0171, 'u', Mark::kDoubleAcute}, {0x0172, 'U', Mark::kOgonek},
    {0x0173, 'u', Mark::kOgonek},      {0x0174, 'W', Mark::kCircumflex},
    {0x0175, 'w', Mark::kCircumflex},  {0x0176, 'Y', Mark::kCircumflex},
    {0x0177, 'y', Mark::kCircumflex},  {0x0178, 'Y', Mark::kDiaeresis},
    {0x0179, 'Z', Mark::kAcute},       {0x017A, 'z', Mark::kAcute},
    {0x017B, 'Z', Mark::kDotAbove},    {0x017C, 'z', Mark::kDotAbove},
    {0x017D, 'Z', Mark::kCaron},       {0x017E, 'z', Mark::kCaron},
    {0x0218, 'S', Mark::kCommaBelow},  {0x0219, 's', Mark::kCommaBelow},
    {0x021A, 'T', Mark::kCommaBelow},  {0x021B, 't', Mark::kCommaBelow},
    {0x2205, 'O', Mark::kSlash},       {0x2300, 'O', Mark::kSlash}};

// The box a glyph's strokes span.
struct Ink {
  double left = 0.0;
  double right = 0.0;
  double top = 0.0;
  double bottom = 0.0;
  // The X of the highest point.
  double topX = 0.0;
};

// Starts from an inside-out box so that the first point sets every side. Y grows downwards, so the
// top is the smallest Y. A glyph without strokes keeps the inside-out values, which are no use for
// placing a mark.
Ink InkOf(const Glyph& glyph) {
  Ink ink{1e9, -1e9, 1e9, -1e9, 0.0};
  for (const Stroke& stroke : glyph.strokes) {
    for (const FontPoint& point : stroke) {
      ink.left = std::min(ink.left, point.x);
      ink.right = std::max(ink.right, point.x);
      ink.bottom = std::max(ink.bottom, point.y);
      // Must compare before the top is updated on the next line, or it would never hold. Of
      // several equally high points the first one wins.
      if (point.y < ink.top) ink.topX = point.x;
      ink.top = std::min(ink.top, point.y);
    }
  }
  return ink;
}

// Where the mark's box lies on a glyph of that ink: its middle, half its
// width, the Y of v = 0 and of v = 1.
struct MarkBox {
  double middle = 0.0;
  double halfWidth = 1.0;
  double bottom = 0.0;
  double top = 0.0;
  // With v = 0 at -13.5 and v = 1 at -16.5, a v of 0.5 lands at -13.5 + 0.5 * -3 = -15: the
  // negative height turns v's upward direction into the font's downward Y.
  FontPoint At(const FontPoint& point) const {
    return {middle + point.x * halfWidth, bottom + point.y * (top - bottom)};
  }
};

// Expects the ink of a glyph that has strokes, measured before the mark is added and after any dot
// is removed; otherwise the mark would be placed by the wrong top.
MarkBox MarkBoxOf(Place place, const Ink& ink) {
  const double middle = (ink.left + ink.right) / 2.0;
  // An ascender or a capital takes a flatter mark a little above the capitals.
  const bool tall = ink.top <= -10.0;
  constexpr double kNarrow = 3.0;
  switch (place) {
    case Place::kAbove:
      return tall ? MarkBox{middle, 3.5, ink.top - 1.5, ink.top - 4.5}
                  : MarkBox{middle, 3.0, ink.top - 2.0, ink.top - 6.0};
    // The box hangs from the baseline at 9 down to 14, whatever descender the letter has; v = 1
    // touches the baseline.
    case Place::kBelow: return {middle, 2.5, kBaseline + 5.0, kBaseline};
    case Place::kBelowRight: return {ink.right - 1.5, 2.5, kBaseline + 5.0, kBaseline};
    case Place::kThrough:
      // The minimum half width keeps the stroke across a narrow letter from becoming too steep.
      return {middle, std::max(kNarrow, (ink.right - ink.left) / 2.0), ink.bottom, ink.top};
    case Place::kThroughLeft: return {ink.left, kNarrow, ink.bottom, ink.top};
    case Place::kThroughRight: return {ink.right, kNarrow, ink.bottom, ink.top};
    // One unit each way makes u and v font units from the highest point, with v counting downwards
    // here: the caron's {1.5, 3.5} lies 1.5 to the right and 3.5 below it.
    case Place::kBeside: return {ink.topX, 1.0, ink.top, ink.top + 1.0};
    // Leaves v as the font's own Y, so the division dots at -6 and 6 lie evenly about Y = 0, which
    // is 9 units above the baseline.
    case Place::kAround: return {middle, 1.0, 0.0, 1.0};
  }
  return {};
}

// Approximates a circle by a closed polygon, added as one stroke: 4 sides make the diamond of a
// dot, 8 the octagon of a ring.
void AddDot(const FontPoint& at, double radius, int sides, Glyph* glyph) {
  Stroke ring;
  // Runs one step past the last corner, back to the starting angle, to close the outline: 4 sides
  // give 5 points.
  for (int side = 0; side <= sides; ++side) {
    const double angle = 2.0 * kPi * side / sides;
    ring.push_back({at.x + radius * std::cos(angle), at.y + radius * std::sin(angle)});
  }
  glyph->strokes.push_back(std::move(ring));
}

// Works on a copy, so the plain base letter is unchanged. A null shape means no mark.
Glyph Composed(const Glyph& base, bool dotted, const MarkShape* shape) {
  Glyph glyph = base;
  // A mark above i or j, and the dotless i, take the place of its dot.
  if (dotted && (shape == nullptr || shape->place == Place::kAbove)) {
    glyph.strokes.erase(std::remove_if(glyph.strokes.begin(), glyph.strokes.end(),
                                       [](const Stroke& stroke) {
                                         return std::all_of(stroke.begin(), stroke.end(),
                                                            [](const FontPoint& point) {
                                                              // Only strokes lying wholly above -8 go. The stem of
                                                              // a small letter starts lower, near -5, and stays,
                                                              // as does the dot when the mark is placed elsewhere,
                                                              // such as an ogonek.
                                                              return point.y < -8.0;
                                                            });
                                       }),
                        glyph.strokes.end());
  }
  if (shape == nullptr) return glyph;
  // Measured after the dot is gone, so the mark of an accented i sits just over the stem and not
  // over the missing dot.
  const MarkBox box = MarkBoxOf(shape->place, InkOf(glyph));
  for (const std::vector<FontPoint>& line : shape->lines) {
    Stroke stroke;
    for (const FontPoint& point : line) stroke.push_back(box.At(point));
    glyph.strokes.push_back(std::move(stroke));
  }
  constexpr double kDotRadius = 1.0;
  constexpr double kRingRadius = 1.5;
  // Only the centre goes through the box; the radius is in font units, so dots stay round on every
  // letter.
  for (const FontPoint& dot : shape->dots) AddDot(box.At(dot), kDotRadius, 4, &glyph);
  for (const FontPoint& ring : shape->rings) AddDot(box.At(ring), kRingRadius, 8, &glyph);
  // A mark beside the letter widens it.
  glyph.right = std::max(glyph.right, InkOf(glyph).right + 1.0);
  return glyph;
}

constexpr char32_t kFirstGreekCapital = 0x0391;
constexpr char32_t kFirstGreekSmall = 0x03B1;
constexpr char32_t kGreekLetterCount = 24;

// The code point of the Greek letter at index (alpha 0, omega 23): after
// rho both rows skip one, an unassigned capital and the small final sigma.
char32_t GreekLetter(char32_t first, char32_t index) {
  constexpr char32_t kSigma = 17;
  // Rho, index 16, is 0x0391 + 16 = 0x03A1 as a capital; sigma, index 17, becomes 0x03A3, and the
  // small one 0x03C3.
  return first + index + (index >= kSigma ? 1 : 0);
}

// Keeps printable ASCII in an array indexed by character and everything else in a map by code
// point. Only the constructor writes, so the pointers and references handed out last as long as
// the set.
class GlyphSet {
 public:
  GlyphSet() {
    std::size_t next = 0;
    // Records are placed by their order, not their number, so the data must follow ASCII from the
    // space on. Surplus records are ignored.
    ReadGlyphRecords(kStrokeFontData, [this, &next](long, Glyph glyph) {
      if (next < ascii_.size()) ascii_[next++] = std::move(glyph);
    });
    // The Greek font holds the capitals and the small letters where the
    // Latin ones stand, in the order of their code points.
    std::size_t greek = 0;
    ReadGlyphRecords(kGreekFontData, [this, &greek](long, Glyph glyph) {
      // Every record counts, even those not kept, because position alone decides the letter:
      // record 33, counting from 0, stands at 'A' and becomes alpha, 0x0391.
      const auto character = static_cast<char32_t>(kFirstCharacter + greek++);
      if (character >= U'A' && character < U'A' + kGreekLetterCount) {
        others_[GreekLetter(kFirstGreekCapital, character - U'A')] = std::move(glyph);
      } else if (character >= U'a' && character < U'a' + kGreekLetterCount) {
        others_[GreekLetter(kFirstGreekSmall, character - U'a')] = std::move(glyph);
      }
    });
    // The final sigma, the ohm and the increment signs as the letters they look like.
    others_[U'\u03C2'] = others_[U'\u03C3'];
    others_[U'\u2126'] = others_[U'\u03A9'];
    others_[U'\u2206'] = others_[U'\u0394'];
    // Here the record's number is the code point itself. A number already in the map replaces that
    // glyph.
    ReadGlyphRecords(kSymbolFontData, [this](long number, Glyph glyph) {
      others_[static_cast<char32_t>(number)] = std::move(glyph);
    });
    // Comes last because it needs the ASCII glyphs; a composed letter also replaces a symbol
    // record of the same code point.
    for (const Composition& composition : kCompositions) {
      const MarkShape* shape = nullptr;
      for (const MarkShape& candidate : MarkShapes()) {
        if (candidate.mark == composition.mark) shape = &candidate;
      }
      const bool dotted = composition.base == 'i' || composition.base == 'j';
      others_[composition.character] =
          Composed(Of(static_cast<unsigned char>(composition.base)), dotted, shape);
    }
  }

  // Printable ASCII never reaches the map, so an entry there for such a character would have no
  // effect. Returns null for a character without a glyph.
  const Glyph* Find(char32_t character) const {
    if (character >= kFirstCharacter && character <= kLastCharacter) {
      return &ascii_[character - kFirstCharacter];
    }
    const auto found = others_.find(character);
    return found == others_.end() ? nullptr : &found->second;
  }

  const Glyph& Of(char32_t character) const {
    const Glyph* glyph = Find(character);
    // The question mark is itself in the ASCII array, so the fallback needs no further check.
    return glyph != nullptr ? *glyph : ascii_['?' - kFirstCharacter];
  }

 private:
  std::array<Glyph, kAsciiGlyphCount> ascii_;
  std::unordered_map<char32_t, Glyph> others_;
};

const GlyphSet& Glyphs() {
  // Initialised on the first call, once even when threads race for it. The constructor must not
  // call this function, as that would re-enter the unfinished initialisation.
  static const GlyphSet glyphs;
  return glyphs;
}

}  // namespace

bool HasStrokeGlyph(char32_t character) { return Glyphs().Find(character) != nullptr; }

// Sums advances, not ink, so edge space counts and empty text gives 0. A character without a glyph
// counts as wide as the question mark drawn for it.
double StrokeTextWidth(std::u32string_view text) {
  const GlyphSet& glyphs = Glyphs();
  double width = 0.0;
  for (const char32_t character : text) {
    const Glyph& glyph = glyphs.Of(character);
    width += (glyph.right - glyph.left) / kCapitalHeight;
  }
  return width;
}

void DrawStrokeText(std::u32string_view text, double start, StrokeSink& sink) {
  const GlyphSet& glyphs = Glyphs();
  double x = start;
  for (const char32_t character : text) {
    const Glyph& glyph = glyphs.Of(character);
    for (const Stroke& stroke : glyph.strokes) {
      // Each stroke begins with a move, which keeps separate strokes from being joined by a line.
      bool first = true;
      for (const FontPoint& point : stroke) {
        // Subtracting the left edge puts that edge at the pen position: with left -9, a point at 0
        // lands 9 / 21, about 0.43, further on.
        const double px = x + (point.x - glyph.left) / kCapitalHeight;
        // Flips Y and sets the baseline to 0: -12 gives 21 / 21 = 1, and a descender at 16 gives
        // -7 / 21, the depth kStrokeDescent states.
        const double py = (kBaseline - point.y) / kCapitalHeight;
        if (first) {
          sink.MoveTo(px, py);
        } else {
          sink.LineTo(px, py);
        }
        first = false;
      }
    }
    // Must stay the same step as in StrokeTextWidth, or measured and drawn text drift apart. It is
    // taken even without strokes, which is how a space moves the pen.
    x += (glyph.right - glyph.left) / kCapitalHeight;
  }
}
