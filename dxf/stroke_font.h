// SPDX-License-Identifier: MIT
// The stroke font that text is drawn in: single strokes for printable ASCII,
// the Latin letters of Western and Central Europe, the Greek letters and the
// common symbols, measured in units of the capital height.
#pragma once

#include <cstddef>
#include <string_view>

// What the font's strokes are drawn into: a move of the pen, a line on from it.
class StrokeSink {
 public:
  virtual void MoveTo(double x, double y) = 0;
  virtual void LineTo(double x, double y) = 0;

 protected:
  StrokeSink() = default;
  StrokeSink(const StrokeSink&) = default;
  StrokeSink& operator=(const StrokeSink&) = default;
  ~StrokeSink() = default;
};

// How far the font's descenders reach below the baseline, in capital heights.
constexpr double kStrokeDescent = 7.0 / 21.0;

// True when the font has a glyph of its own for the character; any other
// stands as "?".
bool HasStrokeGlyph(char32_t character);

// The advance of text, in capital heights.
double StrokeTextWidth(std::u32string_view text);

// Draws text from x = start on the baseline y = 0, a capital letter 1 high.
void DrawStrokeText(std::u32string_view text, double start, StrokeSink& sink);
