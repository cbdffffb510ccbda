// SPDX-License-Identifier: MIT
// The text of drawings on its own: bytes decoded by version and code page,
// the codes of TEXT and MTEXT, and the stroke font's composed letters.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/drawing_text.h"
#include "dxf/stroke_font.h"

namespace {

constexpr char32_t kBad = kReplacementCharacter;

// ---- Bytes to characters.

struct DecodeCase {
  // Becomes the last part of the test's name through the generator below, so it must be unique
  // within the suite and hold only letters, digits and underscores.
  const char* name;
  const char* version;
  const char* codePage;
  std::string bytes;
  std::u32string characters;
};

void PrintTo(const DecodeCase& each, std::ostream* out) { *out << each.name; }

class Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decoding, GivesTheCharactersOfTheEncoding) {
  const DecodeCase& each = GetParam();
  // Old text in the output lets each case also prove that decoding replaces it; a decoder that
  // appended would give "left from before" ahead of the expected characters.
  std::u32string characters = U"left from before";
  DecodeDxfText(each.bytes, DxfTextEncodingOf(each.version, each.codePage), &characters);
  EXPECT_EQ(characters, each.characters);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Decoding,
    testing::Values(
        DecodeCase{"Ansi1250", "AC1015", "ANSI_1250", "P\xF8\xEDzem\xED \x96 \x8E\x9A",
                   U"P\u0159\u00EDzem\u00ED \u2013 \u017D\u0161"},
        DecodeCase{"Ansi1252", "AC1015", "ANSI_1252", "\xD8 20 \xB1 45\xB0 \x84x\x93",
                   U"\u00D8 20 \u00B1 45\u00B0 \u201Ex\u201C"},
        DecodeCase{"NameInSmallLetters", "AC1009", "ansi_1250", "\xC8", U"\u010C"},
        DecodeCase{"Dos852", "AC1009", "DOS852", "\xA7\x85", U"\u017E\u016F"},
        DecodeCase{"Ansi1251", "AC1015", "ANSI_1251", "\xCF\xF0\xE8", U"\u041F\u0440\u0438"},
        DecodeCase{"Ansi1253", "AC1015", "ANSI_1253", "\xC1\xE1", U"\u0391\u03B1"},
        DecodeCase{"Iso8859_2", "AC1015", "ISO8859-2", "\xB9", U"\u0161"},
        DecodeCase{"UnknownPageIs1252", "AC1015", "MACINTOSH", "\xE9", U"\u00E9"},
        DecodeCase{"ByteWithoutCharacter", "AC1015", "ANSI_1252", "a\x81z", U"a\uFFFDz"},
        DecodeCase{"FarEastPairIsOne", "AC1015", "ANSI_932", "a\x82\xA0z", U"a\uFFFDz"},
        // UTF-8 from AC1021 on, whatever the code page says.
        DecodeCase{"Utf8", "AC1032", "ANSI_1252", "\xC3\x98 \xC2\xB1 \xE2\x80\x93",
                   U"\u00D8 \u00B1 \u2013"},
        DecodeCase{"BrokenUtf8IsOneEach", "AC1021", "",
                   "a\xC3(\xE2\x82z\xC0\xAF\xED\xA0\x80"
                   "\xF0\x9F\x98",
                   std::u32string(U"a") + kBad + U"(" + kBad + U"z" + kBad + kBad + kBad},
        DecodeCase{"BeyondTheBasicPlane", "AC1027", "", "\xF0\x9F\x98\x80", U"\U0001F600"},
        // Without a version: UTF-8 where the text is, else the code page.
        DecodeCase{"NoVersionUtf8", "", "", "\xC5\x99", U"\u0159"},
        DecodeCase{"NoVersionNotUtf8", "", "", "\xE9t\xE9", U"\u00E9t\u00E9"},
        // Escapes, in any version.
        DecodeCase{"UnicodeEscape", "AC1015", "ANSI_1252", "\\U+0158\\U+00f8", U"\u0158\u00F8"},
        DecodeCase{"UnicodeEscapeCutShort", "AC1015", "", "\\U+01", U"\\U+01"},
        DecodeCase{"UnicodeEscapeOfASurrogate", "AC1015", "", "\\U+D800", U"\uFFFD"},
        DecodeCase{"EscapedBackslashIsNoEscape", "AC1015", "", "\\\\U+0041", U"\\\\U+0041"},
        DecodeCase{"FarEastEscape", "AC1015", "", "a\\M+18140z", U"a\uFFFDz"},
        DecodeCase{"FarEastEscapeWithoutPage", "AC1015", "", "\\M+08140", U"\\M+08140"}),
    [](const testing::TestParamInfo<DecodeCase>& each) {
      return std::string(each.param.name);
    });

// ---- Codes.

std::u32string Plain(const DxfText& text) {
  std::u32string plain;
  for (std::size_t line = 0; line < text.lines.size(); ++line) {
    if (line > 0) plain += U'\n';
    for (const DxfTextCharacter& character : text.lines[line]) plain += character.code;
  }
  return plain;
}

// Code page 1250 lets the number codes show that they go through the drawing's encoding: 200 is
// byte C8, which is U+010C there but U+00C8 in 1252.
const DxfTextEncoding kAnsi1250 = DxfTextEncodingOf("AC1015", "ANSI_1250");

// Each text made in an object that held another before, as the reader's is.
DxfText Text(std::u32string_view raw) {
  DxfText text;
  // Leaves two lines and a style of triple height with an underline in the object, so anything
  // TextOfText failed to clear would show in the lines or styles that the caller compares.
  TextOfMtext(U"{\\H3x;\\Lold}\\Pline", kAnsi1250, 1.0, &text);
  TextOfText(raw, kAnsi1250, &text);
  return text;
}

// The entity height is what an absolute \H is measured against: with 2.5, \H5; yields a factor of
// 2. Sizes ending in x are factors already and do not depend on it.
DxfText Mtext(std::u32string_view raw, double entityHeight) {
  DxfText text;
  TextOfMtext(U"{\\H3x;\\Lold}\\Pline", kAnsi1250, 1.0, &text);
  TextOfMtext(raw, kAnsi1250, entityHeight, &text);
  return text;
}

struct CodeCase {
  const char* name;
  std::u32string raw;
  std::u32string plain;
};

void PrintTo(const CodeCase& each, std::ostream* out) { *out << each.name; }

class TextCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(TextCodes, DrawTheirCharactersOnly) {
  EXPECT_EQ(Plain(Text(GetParam().raw)), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextCodes,
    testing::Values(CodeCase{"Symbols", U"%%c20 %%P0,1 45%%d", U"\u230020 \u00B10,1 45\u00B0"},
                    CodeCase{"Percent", U"100%%%", U"100%"},
                    CodeCase{"NumberInTheCodePage", U"%%200%%065%%32x", U"\u010CA x"},
                    CodeCase{"NumberBeyondAByte", U"%%999", U"\uFFFD"},
                    CodeCase{"LineSwitches", U"%%uA%%U%%oB%%O", U"AB"},
                    CodeCase{"UnknownCode", U"a%%zb", U"ab"},
                    CodeCase{"PercentsAtTheEnd", U"5%%", U"5%%"},
                    CodeCase{"TabAsBlank", U"a\tb", U"a b"}),
    [](const testing::TestParamInfo<CodeCase>& each) { return std::string(each.param.name); });

class MtextCodes : public testing::TestWithParam<CodeCase> {};

TEST_P(MtextCodes, DrawTheirCharactersOnly) {
  EXPECT_EQ(Plain(Mtext(GetParam().raw, 2.5)), GetParam().plain);
}

// A code with a value runs to its semicolon and is dropped whole even when the value is bad, as in
// \Hbig; or when the text ends first, as in a\H2. A letter that is no code keeps its backslash.
// All three stack separators come out as a slash: 1^2 gives 1/2.
INSTANTIATE_TEST_SUITE_P(
    Cases, MtextCodes,
    testing::Values(CodeCase{"Paragraphs", U"a\\Pb\\Xc\\Nd", U"a\nb\nc\nd"},
                    CodeCase{"Literals", U"\\\\ \\{x\\}", U"\\ {x}"},
                    CodeCase{"NoBreakSpace", U"1\\~m", U"1\u00A0m"},
                    CodeCase{"Groups", U"{a{b}c}", U"abc"},
                    CodeCase{"Fonts", U"\\fArial|b1|i0|c238|p34;a\\FTXT.shx;b", U"ab"},
                    CodeCase{"Sizes", U"\\H2x;a\\H3.5;b\\W0.8;c\\T1.2;d\\Q15;e\\A1;f",
                             U"abcdef"},
                    CodeCase{"Colours", U"\\C1;a\\c16711680;b\\C256;c", U"abc"},
                    CodeCase{"Lines", U"\\La\\l\\Ob\\o\\Kc\\k", U"abc"},
                    CodeCase{"Paragraph", U"\\pxi-3,l3,t4;a\\pi0;b", U"ab"},
                    CodeCase{"Stacks", U"\\S1^2;+\\S3#4;+\\Sx/y;", U"1/2+3/4+x/y"},
                    CodeCase{"CodeWithoutEnd", U"a\\H2", U"a"},
                    CodeCase{"BadValueIsStillACode", U"a\\Hbig;b", U"ab"},
                    CodeCase{"PercentCodes", U"%%c5%%d", U"\u23005\u00B0"},
                    CodeCase{"NotACode", U"a\\Zb\\", U"a\\Zb\\"}),
    [](const testing::TestParamInfo<CodeCase>& each) { return std::string(each.param.name); });

const DxfTextStyle& StyleOf(const DxfText& text, std::size_t index) {
  // The index counts characters of the first line, and each character holds the number of its
  // style in the text's list. Neither access is checked, so the tests assert the plain text first;
  // the reference lives only as long as the text.
  return text.styles[text.lines[0][index].style];
}

TEST(MtextStyles, ApplyToTheCharactersAfterThemWithinTheirGroup) {
  const DxfText text =
      Mtext(U"a{\\H2x;\\W0.5;\\T2;\\Q10;\\C1;\\Lb}{\\H5;\\c255;\\K\\Oc}d\\C0;e", 2.5);
  ASSERT_EQ(Plain(text), U"abcde");
  EXPECT_TRUE(StyleOf(text, 0) == DxfTextStyle());
  const DxfTextStyle& b = StyleOf(text, 1);
  EXPECT_EQ(b.height, 2.0);
  EXPECT_EQ(b.widthFactor, 0.5);
  EXPECT_EQ(b.tracking, 2.0);
  EXPECT_EQ(b.obliqueDegrees, 10.0);
  EXPECT_EQ(b.color, 1);
  EXPECT_TRUE(b.underline);
  const DxfTextStyle& c = StyleOf(text, 2);
  // An absolute height in drawing units; the true colour's bytes read blue first.
  EXPECT_EQ(c.height, 2.0);
  // 255 is 0000FF; with blue in the high byte that is full red, held here with red in the high
  // byte as FF0000.
  EXPECT_EQ(c.color, kTrueColorFlag | 0xFF0000);
  EXPECT_TRUE(c.strikeThrough && c.overline && !c.underline);
  EXPECT_TRUE(StyleOf(text, 3) == DxfTextStyle());
  EXPECT_EQ(StyleOf(text, 4).color, kEntityTextColor);
}

TEST(MtextStyles, SizesBeyondReasonAreLeftAsTheyWere) {
  const DxfText text = Mtext(U"\\H1e5x;\\H1e5x;a\\W0;\\T-1;\\Q90;b\\H1e-9;c", 1.0);
  ASSERT_EQ(Plain(text), U"abc");
  // The first \H1e5x; takes the height from 1 to 1e5 and is kept; the second would make it 1e10,
  // is refused and leaves 1e5. The later absolute 1e-9 is refused too, so c still has 1e5.
  EXPECT_EQ(StyleOf(text, 0).height, 1e5);
  EXPECT_EQ(StyleOf(text, 1).widthFactor, 1.0);
  EXPECT_EQ(StyleOf(text, 1).tracking, 1.0);
  EXPECT_EQ(StyleOf(text, 1).obliqueDegrees, 0.0);
  EXPECT_EQ(StyleOf(text, 2).height, 1e5);
}

TEST(MtextStyles, RunsSplitWhereTheStyleChangesAndStartWhereTheLastEnds) {
  const DxfText text = Mtext(U"ab\\H2x;cd", 1.0);
  std::vector<DxfTextRun> runs;
  TextRuns(text, 0, &runs);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].count, 2u);
  // A run points into the text's own characters instead of copying them, so runs are good only
  // while the text lives unchanged.
  EXPECT_EQ(runs[1].characters, &text.lines[0][2]);
  EXPECT_EQ(runs[1].count, 2u);
  EXPECT_DOUBLE_EQ(runs[1].start, StrokeTextWidth(U"ab"));
  EXPECT_DOUBLE_EQ(TextLineWidth(text, 0), StrokeTextWidth(U"ab") + 2 * StrokeTextWidth(U"cd"));
  EXPECT_EQ(TextLineHeight(text, 0), 2.0);
}

TEST(MtextWrap, BreaksAtBlanksMeasuredInTheirStyles) {
  DxfText text = Mtext(U"aa bb {\\H3x;cc} dd", 1.0);
  // The width is that of "aa bb " at single height. The group's triple height makes cc so wide
  // that dd no longer fits beside it, and the blanks at the breaks are dropped.
  WrapText(StrokeTextWidth(U"aa bb "), &text);
  EXPECT_EQ(Plain(text), U"aa bb\ncc\ndd");
  DxfText unbroken = Mtext(U"aa\\~bb", 1.0);
  WrapText(StrokeTextWidth(U"aa"), &unbroken);
  EXPECT_EQ(unbroken.lines.size(), 1u);
}

// ---- Glyphs.

struct Box {
  // Starts inside out so that the first point sets all four sides; with nothing drawn it stays so
  // and strokes stays 0.
  double left = 1e9, bottom = 1e9, right = -1e9, top = -1e9;
  std::size_t strokes = 0;
};

class BoxSink final : public StrokeSink {
 public:
  void MoveTo(double x, double y) override {
    // Each stroke starts with one move, so moves count strokes; the move's own point counts toward
    // the box as well.
    ++box.strokes;
    Add(x, y);
  }
  void LineTo(double x, double y) override { Add(x, y); }
  Box box;

 private:
  void Add(double x, double y) {
    box.left = std::min(box.left, x);
    box.right = std::max(box.right, x);
    box.bottom = std::min(box.bottom, y);
    box.top = std::max(box.top, y);
  }
};

Box BoxOf(std::u32string_view text) {
  BoxSink sink;
  DrawStrokeText(text, 0.0, sink);
  return sink.box;
}

struct MarkCase {
  const char* name;
  char32_t letter;
  // The letter to compare with, drawn alone. For U+00ED it is the dotless i, since the plain i's
  // dot would reach up where the acute goes.
  char32_t base;
  // Where the mark reaches: above (1), below (-1) or across (0) the letter.
  int side;
};

void PrintTo(const MarkCase& each, std::ostream* out) { *out << each.name; }

class ComposedLetters : public testing::TestWithParam<MarkCase> {};

TEST_P(ComposedLetters, AddTheirMarkWhereItBelongs) {
  const MarkCase& each = GetParam();
  // Letters without a glyph are drawn as a question mark, so without this check the boxes would
  // compare nothing useful.
  ASSERT_TRUE(HasStrokeGlyph(each.letter));
  const Box base = BoxOf(std::u32string(1, each.base));
  const Box letter = BoxOf(std::u32string(1, each.letter));
  EXPECT_GT(letter.strokes, base.strokes);
  EXPECT_GE(StrokeTextWidth(std::u32string(1, each.letter)),
            StrokeTextWidth(std::u32string(1, each.base)));
  const bool capital = each.base >= U'A' && each.base <= U'Z';
  if (each.side > 0) {
    // A capital's mark must pass at least 1.05 and stay under 1.25; a small letter's must pass at
    // least 0.72 and stay under 1.0.
    EXPECT_GT(letter.top, std::max(base.top, capital ? 1.0 : 0.67) + 0.05);
    // Above a capital, a flat mark within a quarter of its height.
    EXPECT_LT(letter.top, capital ? 1.25 : 1.0);
  } else if (each.side < 0) {
    EXPECT_LT(letter.bottom, -0.1);
    EXPECT_GT(letter.bottom, -kStrokeDescent);
  } else {
    EXPECT_NEAR(letter.top, base.top, 0.15);
    EXPECT_NEAR(letter.bottom, base.bottom, 0.15);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComposedLetters,
    testing::Values(
        MarkCase{"CCaron", U'\u010C', U'C', 1}, MarkCase{"cCaron", U'\u010D', U'c', 1},
        MarkCase{"URing", U'\u016E', U'U', 1}, MarkCase{"uRing", U'\u016F', U'u', 1},
        MarkCase{"iAcute", U'\u00ED', U'\u0131', 1}, MarkCase{"ODiaeresis", U'\u00D6', U'O', 1},
        MarkCase{"oDoubleAcute", U'\u0151', U'o', 1},
        MarkCase{"dCaronBeside", U'\u010F', U'd', 0}, MarkCase{"cCedilla", U'\u00E7', U'c', -1},
        MarkCase{"AOgonek", U'\u0104', U'A', -1}, MarkCase{"lStroke", U'\u0142', U'l', 0},
        MarkCase{"OSlash", U'\u00D8', U'O', 0}),
    [](const testing::TestParamInfo<MarkCase>& each) { return std::string(each.param.name); });

TEST(Glyphs, ADotlessIHasNoDotGreekHasItsLettersAndTheOthersStandAsQuestionMarks) {
  EXPECT_LT(BoxOf(U"\u0131").top, 0.7);
  EXPECT_GT(BoxOf(U"i").top, 0.9);
  EXPECT_TRUE(HasStrokeGlyph(U'\u00B0') && HasStrokeGlyph(U'\u00B1') &&
              HasStrokeGlyph(U'\u2300'));
  // Greek letters of the Greek font, sigma's two forms alike.
  EXPECT_TRUE(HasStrokeGlyph(U'\u0391') && HasStrokeGlyph(U'\u03A9') &&
              HasStrokeGlyph(U'\u03B1') && HasStrokeGlyph(U'\u03C9'));
  EXPECT_FALSE(HasStrokeGlyph(U'\u03A2'));
  EXPECT_EQ(BoxOf(U"\u03C2").strokes, BoxOf(U"\u03C3").strokes);
  EXPECT_NE(BoxOf(U"\u03A3").top, BoxOf(U"\u03C3").top);
  EXPECT_FALSE(HasStrokeGlyph(U'\u4E2D'));
  EXPECT_FALSE(HasStrokeGlyph(kBad));
  EXPECT_EQ(BoxOf(U"\u4E2D").strokes, BoxOf(U"?").strokes);
}

}  // namespace
