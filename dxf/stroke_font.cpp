// SPDX-License-Identifier: MIT
// The stroke font: the Hershey simplex Roman glyphs, compiled in.
#include "dxf/stroke_font.h"

#include <array>
#include <string>
#include <vector>

#include "dxf/stroke_font_data.h"

namespace {

constexpr char kFirstCharacter = ' ';
constexpr char kLastCharacter = '~';
constexpr std::size_t kGlyphCount = kLastCharacter - kFirstCharacter + 1;
// The font's units: the capital height is 21 of them, its baseline at 9.
constexpr double kCapitalHeight = 21.0;
constexpr int kBaseline = 9;
constexpr std::size_t kNumberSize = 5;
constexpr std::size_t kCountSize = 3;

struct Glyph {
  int left = 0;
  int right = 0;
  // Pairs of coordinates relative to 'R'; a pair with x of kPenUp lifts the pen.
  std::vector<std::array<int, 2>> points;
};
constexpr int kPenUp = ' ' - 'R';

std::array<Glyph, kGlyphCount> ReadGlyphs() {
  std::array<Glyph, kGlyphCount> glyphs;
  const std::string_view data = kStrokeFontData;
  std::size_t offset = 0;
  for (Glyph& glyph : glyphs) {
    const std::size_t lineEnd = data.find('\n', offset);
    if (lineEnd == std::string_view::npos) break;
    std::string record(data.substr(offset, lineEnd - offset));
    offset = lineEnd + 1;
    const int pairCount = std::stoi(record.substr(kNumberSize, kCountSize));
    const std::size_t recordSize =
        kNumberSize + kCountSize + 2 * static_cast<std::size_t>(pairCount);
    // A long record goes on over the next lines.
    while (record.size() < recordSize && offset < data.size()) {
      const std::size_t nextEnd = data.find('\n', offset);
      const std::size_t end = nextEnd == std::string_view::npos ? data.size() : nextEnd;
      record += std::string(data.substr(offset, end - offset));
      offset = end + 1;
    }
    const std::string_view pairs = std::string_view(record).substr(kNumberSize + kCountSize);
    for (std::size_t index = 0;
         index + 1 < pairs.size() && index / 2 < static_cast<std::size_t>(pairCount);
         index += 2) {
      const std::array<int, 2> point = {pairs[index] - 'R', pairs[index + 1] - 'R'};
      if (index == 0) {
        glyph.left = point[0];
        glyph.right = point[1];
      } else {
        glyph.points.push_back(point);
      }
    }
  }
  return glyphs;
}

const std::array<Glyph, kGlyphCount>& Glyphs() {
  static const std::array<Glyph, kGlyphCount> glyphs = ReadGlyphs();
  return glyphs;
}

const Glyph& GlyphOf(char character) {
  if (character < kFirstCharacter || character > kLastCharacter) character = '?';
  return Glyphs()[static_cast<std::size_t>(character - kFirstCharacter)];
}

}  // namespace

double StrokeTextWidth(std::string_view text) {
  double width = 0.0;
  for (const char character : text) {
    const Glyph& glyph = GlyphOf(character);
    width += (glyph.right - glyph.left) / kCapitalHeight;
  }
  return width;
}

void DrawStrokeText(std::string_view text, double start, StrokeSink& sink) {
  double x = start;
  for (const char character : text) {
    const Glyph& glyph = GlyphOf(character);
    bool penDown = false;
    for (const std::array<int, 2>& point : glyph.points) {
      if (point[0] == kPenUp) {
        penDown = false;
        continue;
      }
      const double px = x + (point[0] - glyph.left) / kCapitalHeight;
      const double py = (kBaseline - point[1]) / kCapitalHeight;
      if (penDown) {
        sink.LineTo(px, py);
      } else {
        sink.MoveTo(px, py);
      }
      penDown = true;
    }
    x += (glyph.right - glyph.left) / kCapitalHeight;
  }
}
