// SPDX-License-Identifier: MIT
// The text of TEXT and MTEXT entities: decoding, codes, wrapping and runs.
#include "dxf/drawing_text.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "dxf/drawing_geometry.h"
#include "dxf/drawing_tables.h"
#include "platform/code_page_tables.h"
#include "platform/utf8.h"

namespace {

// Turns the stored bytes of a text value into styled lines, measures and wraps them, and draws
// them as strokes. DxfTextEncodingOf settles how bytes are read, DecodeDxfText makes characters of
// them, and TextOfText or TextOfMtext then resolves the codes through a TextBuilder. Characters
// refer to their style by its index in DxfText::styles, so wrapping can move them between lines
// while the styles stay put. TextRuns hands out pointers into that text, which DrawTextRun
// follows, so the text must outlive its runs unchanged. Sizes are factors of the entity's height
// until the caller scales them.
constexpr unsigned kDefaultCodePage = 1252;
// The first version that writes its text as UTF-8.
constexpr std::string_view kFirstUtf8Version = "AC1021";

// The characters that the drawing's own code codes stand for.
constexpr char32_t kDiameter = 0x2300;
constexpr char32_t kDegree = 0x00B0;
constexpr char32_t kPlusMinus = 0x00B1;
constexpr char32_t kNoBreakSpace = 0x00A0;

// Where the lines over, under and through a run lie, in capital heights.
constexpr double kUnderlineY = -0.2;
constexpr double kOverlineY = 1.2;
constexpr double kStrikeThroughY = 0.4;

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The number at the end of a code page's name ("ANSI_1250", "DOS852").
std::optional<unsigned> NumberAfter(std::string_view name, std::string_view prefix) {
  // The limit of five digits keeps the sum within an unsigned: at most 99999. "ANSI_1250" gives
  // 1250, while "ANSI_" alone or "ANSI_12X" gives nothing.
  if (!StartsWith(name, prefix) || name.size() == prefix.size() ||
      name.size() > prefix.size() + 5) {
    return std::nullopt;
  }
  unsigned number = 0;
  for (const char digit : name.substr(prefix.size())) {
    if (digit < '0' || digit > '9') return std::nullopt;
    number = number * 10 + static_cast<unsigned>(digit - '0');
  }
  return number;
}

int HexDigit(char32_t character) {
  if (character >= '0' && character <= '9') return static_cast<int>(character - '0');
  if (character >= 'A' && character <= 'F') return static_cast<int>(character - 'A' + 10);
  if (character >= 'a' && character <= 'f') return static_cast<int>(character - 'a' + 10);
  return -1;
}

// The value of the four hex digits at text[at], or nothing.
template <typename Text>
std::optional<char32_t> HexAt(const Text& text, std::size_t at) {
  if (text.size() < at + 4) return std::nullopt;
  char32_t value = 0;
  for (std::size_t index = at; index < at + 4; ++index) {
    const int digit = HexDigit(static_cast<unsigned char>(text[index]));
    if (digit < 0) return std::nullopt;
    // Each digit shifts in four bits, so "00B0" runs 0, 0, 0xB, 0xB0, and four digits never exceed
    // 0xFFFF.
    value = value << 4 | static_cast<char32_t>(digit);
  }
  return value;
}

// Halves of a UTF-16 pair, which are no characters on their own.
bool IsSurrogate(char32_t code) { return code >= 0xD800 && code <= 0xDFFF; }

// The character that a byte value stands for in the encoding (for %%nnn).
char32_t CharacterOfByte(unsigned value, const DxfTextEncoding& encoding) {
  if (value < 0x80) return value;
  // %%nnn can carry up to 999, so values past a byte must stop here before they index the table of
  // 128 entries. In a double-byte page a lone upper byte names no character.
  if (value > 0xFF || encoding.doubleByte) return kReplacementCharacter;
  // Without a table the value is taken as the code point itself: %%176 becomes U+00B0, the degree
  // sign.
  if (encoding.utf8 || encoding.upperHalf == nullptr) return value;
  const char16_t code = encoding.upperHalf[value - 0x80];
  return code == 0 ? kReplacementCharacter : code;
}

// Lines of characters built up one at a time in the style of the moment;
// braces keep the style they open with.
class TextBuilder {
 public:
  // Starts with one default style, equal to style_, and one empty line, so that back() in Add is
  // valid from the first character. Resizing and clearing instead of replacing keeps the room of
  // the first line.
  explicit TextBuilder(DxfText* text) : text_(*text) {
    text_.styles.assign(1, DxfTextStyle());
    text_.lines.resize(1);
    text_.lines.front().clear();
  }
  DxfTextStyle& Style() { return style_; }
  void Open() { stack_.push_back(style_); }
  void Close() {
    // A closing brace without an opening one changes nothing; popping the empty stack would be
    // undefined.
    if (stack_.empty()) return;
    style_ = stack_.back();
    stack_.pop_back();
  }
  void Add(char32_t code) {
    // A style is stored when a character needs it, so codes with no text between them leave no
    // entry. Neighbours in the same style share one index, which TextRuns relies on; a style
    // returned to after a group gets a second, equal entry.
    if (!(text_.styles.back() == style_)) text_.styles.push_back(style_);
    // Tabs and other control characters stand as blanks.
    const char32_t shown = code < 0x20 ? U' ' : code;
    text_.lines.back().push_back({shown, static_cast<std::uint32_t>(text_.styles.size() - 1)});
  }
  void NewLine() { text_.lines.emplace_back(); }

 private:
  DxfText& text_;
  DxfTextStyle style_;
  std::vector<DxfTextStyle> stack_;
};

// Resolves the %% code at characters[at] into builder; returns the index of
// its last character, or at when there is none.
std::size_t AddPercentCode(std::u32string_view characters, std::size_t at,
                           const DxfTextEncoding& encoding, TextBuilder& builder) {
  // Two percent signs at the very end have no code after them and stay text. Returning at can mean
  // "none" because a resolved code ends at at + 2 or later.
  if (characters.substr(at, 2) != U"%%" || at + 2 >= characters.size()) return at;
  const char32_t code = characters[at + 2];
  // Setting bit 0x20 folds capitals to small letters, so %%C and %%c are the same code.
  switch (code | 0x20) {
    case U'c': builder.Add(kDiameter); return at + 2;
    case U'd': builder.Add(kDegree); return at + 2;
    case U'p': builder.Add(kPlusMinus); return at + 2;
    case U'u': builder.Style().underline = !builder.Style().underline; return at + 2;
    case U'o': builder.Style().overline = !builder.Style().overline; return at + 2;
    default: break;
  }
  if (code == U'%') {
    builder.Add(U'%');
    return at + 2;
  }
  unsigned number = 0;
  std::size_t end = at + 2;
  // At most three digits belong to the code: in "%%0655" the number is 65, the index of the second
  // 5 is returned, and the last 5 follows as text.
  while (end < characters.size() && end < at + 5 && characters[end] >= U'0' &&
         characters[end] <= U'9') {
    number = number * 10 + static_cast<unsigned>(characters[end] - U'0');
    ++end;
  }
  // An unknown code draws nothing.
  if (end == at + 2) return at + 2;
  builder.Add(CharacterOfByte(number, encoding));
  return end - 1;
}

// The value of an MTEXT code up to its ";" (or the end), and where it ends.
struct CodeValue {
  std::u32string text;
  std::size_t end = 0;
};

CodeValue ValueAt(std::u32string_view characters, std::size_t at) {
  // Without a ";" find gives npos, and the minimum makes the value run to the end of the text. The
  // caller then continues at the size, which ends its loop.
  const std::size_t end = std::min(characters.find(U';', at), characters.size());
  return {std::u32string(characters.substr(at, end - at)), end};
}

// The number of a code's value: a factor of the current one when it ends in
// "x"; nothing when it is no finite number.
struct CodeNumber {
  double value = 0.0;
  bool relative = false;
};

std::optional<CodeNumber> NumberOf(std::u32string_view value) {
  CodeNumber number;
  if (!value.empty() && (value.back() | 0x20) == U'x') {
    number.relative = true;
    value.remove_suffix(1);
  }
  std::string narrow;
  for (const char32_t character : value) {
    // Refused before the cast to char, which would cut a wide character down to some unrelated
    // byte.
    if (character >= 0x80) return std::nullopt;
    narrow += static_cast<char>(character);
  }
  if (narrow.empty()) return std::nullopt;
  char* end = nullptr;
  number.value = std::strtod(narrow.c_str(), &end);
  // The whole value must be read, so "2.5mm" is refused; "inf" and "nan", which strtod accepts,
  // fail the finite test.
  if (end != narrow.c_str() + narrow.size() || !std::isfinite(number.value))
    return std::nullopt;
  return number;
}

// How far a code may take a size from the entity's, and the slant from
// upright: beyond, no text can be read, and sizes could overflow.
constexpr double kLeastFactor = 1e-6;
constexpr double kMostFactor = 1e6;
constexpr double kMostObliqueDegrees = 85.0;

// Applies a factor code (\H, \W, \T): a value, or a factor of the current one.
void ApplyFactor(std::u32string_view value, double unit, double* factor) {
  const std::optional<CodeNumber> number = NumberOf(value);
  if (!number) return;
  // With an entity height of 2.5, "\H5;" gives 5 / 2.5 = 2, and a following "\H0.5x;" gives 2 *
  // 0.5 = 1.
  const double applied = number->relative ? *factor * number->value : number->value / unit;
  // A result out of range, including a product that overflowed to infinity, leaves the current
  // factor. Factors therefore stay positive, which TextLineHeight counts on.
  if (applied >= kLeastFactor && applied <= kMostFactor) *factor = applied;
}

void ApplyColor(char32_t code, std::u32string_view value, int* color) {
  const std::optional<CodeNumber> number = NumberOf(value);
  // The range is checked before the cast, since converting a double that does not fit an int is
  // undefined.
  if (!number || number->relative || number->value < 0.0 || number->value > 0xFFFFFF) return;
  const auto integer = static_cast<int>(number->value);
  // The two codes differ in case alone: \C takes a colour number, \c a packed true colour.
  // "\c255;" is 0x0000FF, so red is 255 and the stored value is the flag with 0xFF0000.
  if (code == U'c') {
    // The true colour's bytes run blue, green, red from the top.
    const int red = integer & 0xFF;
    const int green = integer >> 8 & 0xFF;
    const int blue = integer >> 16 & 0xFF;
    *color = kTrueColorFlag | red << 16 | green << 8 | blue;
  } else if (integer == kDxfByBlock || integer == kDxfByLayer) {
    *color = kEntityTextColor;
  } else if (integer > kDxfByBlock && integer < kDxfByLayer) {
    *color = integer;
  }
}

double CharacterWidth(const DxfText& text, const DxfTextCharacter& character) {
  const DxfTextStyle& style = text.styles[character.style];
  // Height and width factor are included here but left out in DrawTextRun, whose caller scales by
  // them; change both together or the runs drift from their measured starts.
  return StrokeTextWidth(std::u32string_view(&character.code, 1)) * style.height *
         style.widthFactor * style.tracking;
}

double WidthOf(const DxfText& text, const DxfTextLine& line) {
  double width = 0.0;
  for (const DxfTextCharacter& character : line) width += CharacterWidth(text, character);
  return width;
}

}  // namespace

bool DxfTextStyle::operator==(const DxfTextStyle& other) const {
  // A new style field must be compared here too, or TextBuilder::Add would go on using the former
  // entry when that field alone changes.
  return height == other.height && widthFactor == other.widthFactor &&
         tracking == other.tracking && obliqueDegrees == other.obliqueDegrees &&
         color == other.color && underline == other.underline && overline == other.overline &&
         strikeThrough == other.strikeThrough;
}

DxfTextEncoding DxfTextEncodingOf(std::string_view version, std::string_view codePage) {
  DxfTextEncoding encoding;
  const std::string name = DxfUpperCase(codePage);
  std::optional<unsigned> number = NumberAfter(name, "ANSI_");
  if (!number) number = NumberAfter(name, "DOS");
  // Windows numbers the ISO 8859 parts from 28591, so "ISO8859-2" becomes 28592.
  if (const std::optional<unsigned> part = NumberAfter(name, "ISO8859-"))
    number = 28590 + *part;
  const bool farEast = name == "BIG5" || name == "GB2312" || name == "KSC5601" ||
                       name == "JOHAB" ||
                       (number && (*number == 932 || *number == 936 || *number == 949 ||
                                   *number == 950 || *number == 1361));
  // These pages get no upperHalf table, so readers must test doubleByte before they look for one.
  encoding.doubleByte = farEast;
  if (!farEast) {
    encoding.upperHalf = CodePageUpperHalf(number.value_or(kDefaultCodePage));
    if (encoding.upperHalf == nullptr) encoding.upperHalf = CodePageUpperHalf(kDefaultCodePage);
  }
  // Versions compare as text, which orders them rightly while they share one length and prefix:
  // "AC1015" sorts before "AC1021", "AC1032" after. An empty version sorts first and is left to
  // utf8WhereValid.
  encoding.utf8 = version >= kFirstUtf8Version || name == "UTF8" || name == "UTF-8";
  encoding.utf8WhereValid = version.empty();
  return encoding;
}

void DecodeDxfText(std::string_view bytes, const DxfTextEncoding& encoding,
                   std::u32string* decoded) {
  // The test covers the whole value, so in a drawing without a version one invalid byte sends all
  // of it through the code page.
  const bool utf8 = encoding.utf8 || (encoding.utf8WhereValid && IsUtf8(bytes));
  std::u32string& characters = *decoded;
  characters.clear();
  // The loop has no step of its own: every path below must move at forward.
  for (std::size_t at = 0; at < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[at]);
    if (byte == '\\') {
      // An escaped backslash keeps what follows it from being an escape.
      if (bytes.substr(at, 2) == "\\\\") {
        // Both backslashes are kept, as TextOfMtext turns the pair into one.
        characters += U"\\\\";
        at += 2;
        continue;
      }
      if (bytes.substr(at, 3) == "\\U+") {
        if (const std::optional<char32_t> code = HexAt(bytes, at + 3)) {
          // Four digits cannot name a character above 0xFFFF, and a surrogate pair written as two
          // escapes gives two replacement characters.
          characters += *code == 0 || IsSurrogate(*code) ? kReplacementCharacter : *code;
          at += 7;
          continue;
        }
      }
      // A character of a Far East code page, which no glyph here draws.
      if (bytes.substr(at, 3) == "\\M+" && bytes.size() > at + 3 && bytes[at + 3] >= '1' &&
          bytes[at + 3] <= '5' && HexAt(bytes, at + 4)) {
        characters += kReplacementCharacter;
        at += 8;
        continue;
      }
    }
    if (byte < 0x80) {
      characters += byte;
      ++at;
    } else if (utf8) {
      char32_t code = 0;
      const std::size_t size = Utf8CharacterSize(bytes, at, &code);
      if (size > 0) {
        characters += code;
        at += size;
        continue;
      }
      // A broken sequence stands as one character: its lead and what continues it.
      characters += kReplacementCharacter;
      // The lead is passed first, then up to three continuation bytes (10xxxxxx). The bytes E2 82
      // 41 give one replacement character and then "A".
      ++at;
      for (std::size_t more = 0; more < 3 && at < bytes.size() &&
                                 (static_cast<unsigned char>(bytes[at]) & 0xC0) == 0x80;
           ++more) {
        ++at;
      }
    } else if (encoding.doubleByte) {
      characters += kReplacementCharacter;
      // The pair is passed as a whole because its second byte may be 0x5C, which would otherwise
      // be read as a backslash opening an escape.
      at += byte >= 0x81 && byte <= 0xFE && at + 1 < bytes.size() ? std::size_t{2}
                                                                  : std::size_t{1};
    } else {
      const char16_t code = encoding.upperHalf ? encoding.upperHalf[byte - 0x80] : 0;
      characters += code == 0 ? kReplacementCharacter : code;
      ++at;
    }
  }
}

void TextOfText(std::u32string_view characters, const DxfTextEncoding& encoding,
                DxfText* text) {
  TextBuilder builder(text);
  for (std::size_t at = 0; at < characters.size(); ++at) {
    // Backslashes and braces have no meaning in TEXT, so they fall through as ordinary characters.
    const std::size_t last = AddPercentCode(characters, at, encoding, builder);
    if (last != at) {
      at = last;
      continue;
    }
    builder.Add(characters[at]);
  }
}

void TextOfMtext(std::u32string_view characters, const DxfTextEncoding& encoding,
                 double entityHeight, DxfText* text) {
  TextBuilder builder(text);
  // Keeps the division in ApplyFactor away from zero when the entity gives no usable height.
  const double unit = entityHeight > 0.0 ? entityHeight : 1.0;
  for (std::size_t at = 0; at < characters.size(); ++at) {
    const char32_t character = characters[at];
    if (character == U'{') {
      builder.Open();
      continue;
    }
    if (character == U'}') {
      builder.Close();
      continue;
    }
    const std::size_t last = AddPercentCode(characters, at, encoding, builder);
    if (last != at) {
      at = last;
      continue;
    }
    if (character != U'\\' || at + 1 >= characters.size()) {
      builder.Add(character);
      continue;
    }
    const char32_t code = characters[++at];
    DxfTextStyle& style = builder.Style();
    switch (code) {
      case U'P':
      case U'X':
      case U'N': builder.NewLine(); break;
      case U'~': builder.Add(kNoBreakSpace); break;
      case U'\\':
      case U'{':
      case U'}': builder.Add(code); break;
      case U'L':
      // The capital switches the line on and the small letter off, unlike %%u, which toggles the
      // same flag.
      case U'l': style.underline = code == U'L'; break;
      case U'O':
      case U'o': style.overline = code == U'O'; break;
      case U'K':
      case U'k': style.strikeThrough = code == U'K'; break;
      case U'S': {
        // A stack shows as its parts with a slash between.
        const CodeValue value = ValueAt(characters, at + 1);
        // "\S1^2;" shows as 1/2; a slash already in the value is passed on as it is.
        for (const char32_t part : value.text) {
          builder.Add(part == U'^' || part == U'#' ? U'/' : part);
        }
        at = value.end;
        break;
      }
      case U'H':
      case U'W':
      case U'T':
      case U'Q':
      case U'C':
      case U'c':
      case U'f':
      case U'F':
      case U'p':
      case U'A': {
        // The value is consumed even for codes that are left out, such as \f or \p, so that their
        // settings do not appear as text.
        const CodeValue value = ValueAt(characters, at + 1);
        if (code == U'H') ApplyFactor(value.text, unit, &style.height);
        if (code == U'W') ApplyFactor(value.text, 1.0, &style.widthFactor);
        if (code == U'T') ApplyFactor(value.text, 1.0, &style.tracking);
        if (code == U'Q') {
          const std::optional<CodeNumber> number = NumberOf(value.text);
          if (number && !number->relative && std::abs(number->value) <= kMostObliqueDegrees) {
            style.obliqueDegrees = number->value;
          }
        }
        if (code == U'C' || code == U'c') ApplyColor(code, value.text, &style.color);
        at = value.end;
        break;
      }
      default:
        // Not a code: the backslash is text.
        builder.Add(U'\\');
        builder.Add(code);
        break;
    }
  }
}

void WrapText(double width, DxfText* text) {
  // Written as a negation so that a NaN width also breaks nothing.
  if (!(width > 0.0)) return;
  std::vector<DxfTextLine> lines;
  for (DxfTextLine& whole : text->lines) {
    if (WidthOf(*text, whole) <= width) {
      lines.push_back(std::move(whole));
      continue;
    }
    DxfTextLine line;
    double lineWidth = 0.0;
    std::size_t start = 0;
    // Equality is let in so that a blank at the end yields one last, empty word; start then
    // becomes size + 1 and the loop ends.
    while (start <= whole.size()) {
      // A no-break space from \~ is not U' ', so it holds its neighbours together as one word.
      std::size_t end = start;
      while (end < whole.size() && whole[end].code != U' ') ++end;
      const DxfTextLine word(whole.begin() + static_cast<std::ptrdiff_t>(start),
                             whole.begin() + static_cast<std::ptrdiff_t>(end));
      const double wordWidth = WidthOf(*text, word);
      // The blank before the word, in its own style, joins it to the line.
      const double blankWidth = start > 0 ? CharacterWidth(*text, whole[start - 1]) : 0.0;
      const bool joined = !line.empty();
      // With width 10, blanks of 1 and words of 4, 5 and 3, the first two make exactly 10 and
      // stay; 10 + 1 + 3 breaks, and the blank at the break is dropped. A word wider than the
      // width stands whole on its own line.
      if (joined && lineWidth + blankWidth + wordWidth > width) {
        lines.push_back(std::move(line));
        line = word;
        lineWidth = wordWidth;
      } else {
        if (joined) {
          line.push_back(whole[start - 1]);
          lineWidth += blankWidth;
        }
        line.insert(line.end(), word.begin(), word.end());
        lineWidth += wordWidth;
      }
      start = end + 1;
    }
    lines.push_back(std::move(line));
  }
  text->lines = std::move(lines);
}

double TextLineWidth(const DxfText& text, std::size_t line) {
  return WidthOf(text, text.lines[line]);
}

double TextLineHeight(const DxfText& text, std::size_t line) {
  double height = 0.0;
  for (const DxfTextCharacter& character : text.lines[line]) {
    height = std::max(height, text.styles[character.style].height);
  }
  return height > 0.0 ? height : 1.0;
}

void TextRuns(const DxfText& text, std::size_t line, std::vector<DxfTextRun>* runs) {
  runs->clear();
  double x = 0.0;
  for (const DxfTextCharacter& character : text.lines[line]) {
    // Comparing addresses compares style indices, so a run ends where the index changes.
    if (runs->empty() || &text.styles[character.style] != runs->back().style) {
      runs->push_back({&character, 0, &text.styles[character.style], x});
    }
    ++runs->back().count;
    x += CharacterWidth(text, character);
  }
}

void DrawTextRun(const DxfTextRun& run, StrokeSink& sink) {
  double x = 0.0;
  for (std::size_t index = 0; index < run.count; ++index) {
    const std::u32string_view one(&run.characters[index].code, 1);
    DrawStrokeText(one, x, sink);
    // Tracking is applied to the advance, not to the glyph, so it spreads characters without
    // widening them.
    x += StrokeTextWidth(one) * run.style->tracking;
  }
  // A run without any advance gets no lines over, under or through it.
  if (!(x > 0.0)) return;
  for (const auto& [drawn, y] : {std::pair{run.style->underline, kUnderlineY},
                                 std::pair{run.style->overline, kOverlineY},
                                 std::pair{run.style->strikeThrough, kStrikeThroughY}}) {
    if (!drawn) continue;
    sink.MoveTo(0.0, y);
    sink.LineTo(x, y);
  }
}
