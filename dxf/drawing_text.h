// SPDX-License-Identifier: MIT
// The text of TEXT and MTEXT entities: a drawing's bytes read as characters,
// their control and formatting codes resolved into lines of characters with
// their styles, and those lines cut into runs that the stroke font draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/stroke_font.h"

// How a drawing stores the characters of its text.
struct DxfTextEncoding {
  bool utf8 = false;
  // The characters of bytes 128-255 of a single-byte code page.
  const char16_t* upperHalf = nullptr;
  // A code page of the Far East, where a byte from 0x81 leads a pair.
  bool doubleByte = false;
  // UTF-8 for a text that is UTF-8, the code page for any other.
  bool utf8WhereValid = false;
};

// The character that stands for bytes that are none (drawn as "?").
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The encoding of a drawing of that $ACADVER and $DWGCODEPAGE: UTF-8 from
// AC1021 on, the code page before (ANSI_1252 when unknown); a drawing without
// a version is read as UTF-8 where its text is UTF-8.
DxfTextEncoding DxfTextEncodingOf(std::string_view version, std::string_view codePage);

// The characters of a text value into *characters (its room kept from the
// last text): \U+XXXX and \M+NXXXX written out, a byte or sequence that is
// no character as kReplacementCharacter.
void DecodeDxfText(std::string_view bytes, const DxfTextEncoding& encoding,
                   std::u32string* characters);

// The colour of a run that the entity gives.
constexpr int kEntityTextColor = -1;

// How a run of characters is drawn, relative to its entity: height, width
// and tracking as factors, obliquing in degrees.
struct DxfTextStyle {
  double height = 1.0;
  double widthFactor = 1.0;
  double tracking = 1.0;
  double obliqueDegrees = 0.0;
  // A colour number 1-255, kTrueColorFlag | 0xRRGGBB, or kEntityTextColor.
  int color = kEntityTextColor;
  bool underline = false;
  bool overline = false;
  bool strikeThrough = false;
  bool operator==(const DxfTextStyle& other) const;
};

struct DxfTextCharacter {
  char32_t code = 0;
  // Its style's index in DxfText::styles.
  std::uint32_t style = 0;
};
using DxfTextLine = std::vector<DxfTextCharacter>;

// Text ready to lay out: its lines and the styles their characters use. The
// functions that fill one start it afresh, keeping its room.
struct DxfText {
  std::vector<DxfTextStyle> styles{DxfTextStyle()};
  std::vector<DxfTextLine> lines{DxfTextLine()};
};

// The one line of a TEXT value: %%c, %%d, %%p, %%%, %%nnn (in the drawing's
// encoding) as their characters, %%u and %%o switching underline and overline.
void TextOfText(std::u32string_view characters, const DxfTextEncoding& encoding, DxfText* text);

// The paragraphs of an MTEXT value with every formatting code taken out or
// applied: lines at \P (and \X, \N), groups in braces, heights, widths,
// tracking, obliquing, colours and lines over, under and through applied;
// fonts, alignment and paragraph settings left out; stacks as a/b. Heights
// without "x" are in drawing units, of which the entity's is entityHeight.
void TextOfMtext(std::u32string_view characters, const DxfTextEncoding& encoding,
                 double entityHeight, DxfText* text);

// Breaks every line wider than width (entity heights) at its blanks; a width
// of 0 or less breaks nothing.
void WrapText(double width, DxfText* text);

// The advance of a line and its tallest character, in entity heights (1 for
// an empty line).
double TextLineWidth(const DxfText& text, std::size_t line);
double TextLineHeight(const DxfText& text, std::size_t line);

// A piece of a line in one style, starting at start (entity heights).
struct DxfTextRun {
  const DxfTextCharacter* characters = nullptr;
  std::size_t count = 0;
  const DxfTextStyle* style = nullptr;
  double start = 0.0;
};

// The runs of a line, in order, into *runs; valid while the text is unchanged.
void TextRuns(const DxfText& text, std::size_t line, std::vector<DxfTextRun>* runs);

// Draws a run's characters and its lines from x = 0 on the baseline, a
// capital 1 high and as wide as the font's: the caller scales by the style's
// height and width factor, slants and places it.
void DrawTextRun(const DxfTextRun& run, StrokeSink& sink);
