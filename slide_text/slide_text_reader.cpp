// SPDX-License-Identifier: MIT
// The text reader: each line checked against its kind's fields and made
// into its bytes, a slide's through the slide writer.
#include "slide_text/slide_text_reader.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_writer.h"
#include "slide_text/text_words.h"

namespace {

// The length 32 is given because the text holds NULs: built from a plain character pointer, the
// view would end at the first of them. 25 characters, CR LF SUB and four NULs make the 32 bytes,
// which the directory reader compares whole.
constexpr std::string_view kLibraryHeader{"AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32};
constexpr std::size_t kNameFieldSize = 32;
constexpr std::size_t kEndEntrySize = 36;
// One less than kNameFieldSize, so that a name copied into a zeroed field keeps a NUL after it.
// DirectoryEnd copies without a check of its own and relies on ParseName having kept this limit.
constexpr std::size_t kLongestName = 31;

// The opening fill record counts as one, so a fill holds at most 15 vertices.
constexpr int kFillCountLimit = 16;

// More than any line of the form holds (the end entry's: its word and 35 bytes).
constexpr std::size_t kMostTokens = 40;

// The words that may say what is wrong in a damage line; Damage refuses others with kBadValue.
constexpr std::string_view kDamageWords[] = {kCutShortWord,       kNotASlideWord,
                                             kBadScreenWord,      kFillTooLongWord,
                                             kNotALibraryWord,    kNoDirectoryEndWord,
                                             kNameWithoutNulWord, kBytesAfterNameWord,
                                             kAddressPastEndWord, kAddressInDirectoryWord,
                                             kSharedAddressWord};

// The first words of the known kinds of line. Line looks here only after the current place has
// refused a word, to tell a known kind in the wrong place from an unknown one, so a new kind
// belongs both here and in its place's case.
constexpr std::string_view kRecordWords[] = {kVectorWord,  kOffsetWord,    kCommonEndWord,
                                             kColourWord,  kFillStartWord, kFillVertexWord,
                                             kFillEndWord, kEndWord,       kSkippedWord,
                                             kBytesWord,   kDamageWord,    kSlideWord,
                                             kLibraryWord, kEntryWord,     kDirectoryEndWord,
                                             kMemberWord};

// Appends what it is given to a vector of bytes.
class VectorSink final : public ByteSink {
 public:
  // The vector is held by reference and must outlive the sink. State appends to the same vector
  // directly, so the order of the bytes depends on when the slide writer hands over its buffer.
  explicit VectorSink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    bytes_.insert(bytes_.end(), bytes, bytes + size);
    return kFileOk;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

// A line's words and values, split at blanks and tabs.
struct Tokens {
  // Views into the caller's text, not copies: they hold only as long as that text does.
  std::string_view items[kMostTokens];
  std::size_t count = 0;
  bool tooMany = false;
};

// Blanks before, between and after the words are dropped, so no item is empty and callers may take
// front() of one. A 41st word sets tooMany and is not stored. Quotes have no meaning here: a blank
// within a name must be written as \x20, or it splits the name in two.
Tokens Split(std::string_view line) {
  Tokens tokens;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at == start) break;
    if (tokens.count == kMostTokens) {
      tokens.tooMany = true;
      break;
    }
    tokens.items[tokens.count++] = line.substr(start, at - start);
  }
  return tokens;
}

// A decimal number, or one in hexadecimal after "0x" where hex says so.
TextFault ParseNumber(std::string_view token, std::int64_t lowest, std::int64_t highest,
                      std::int64_t* value, bool hex = false) {
  int base = 10;
  if (hex) {
    // At least one digit must follow the "0x", and the x must be small: "0x" and "0X12" are both
    // bad values.
    if (token.size() < 3 || token.substr(0, 2) != "0x") return TextFault::kBadValue;
    token.remove_prefix(2);
    base = 16;
  }
  if (token.empty() || token[0] == '+') return TextFault::kBadValue;
  std::uint64_t magnitude = 0;
  // The sign is taken off here because the digits are parsed as an unsigned number, which accepts
  // no minus. So "--5" and "0x-5" fail as bad values, and so does "-" alone, which leaves no
  // digits.
  const bool negative = !hex && token[0] == '-';
  if (negative) token.remove_prefix(1);
  const char* const end = token.data() + token.size();
  const std::from_chars_result parsed = std::from_chars(token.data(), end, magnitude, base);
  if (parsed.ec == std::errc::result_out_of_range) return TextFault::kOutOfRange;
  // The parse must use up the whole token: "12a" stops at the a and is refused rather than read as
  // 12.
  if (parsed.ec != std::errc() || parsed.ptr != end || token.empty())
    return TextFault::kBadValue;
  if (hex) {
    if (magnitude > static_cast<std::uint64_t>(highest)) return TextFault::kOutOfRange;
    *value = static_cast<std::int64_t>(magnitude);
    return TextFault::kNone;
  }
  // The cap of 2^62 comes before the conversion to a signed number, so that neither the cast nor
  // the negation can overflow. It also bounds decimal fields whose highest value is given as
  // INT64_MAX.
  if (magnitude > (std::uint64_t{1} << 62)) return TextFault::kOutOfRange;
  const std::int64_t signedValue =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (signedValue < lowest || signedValue > highest) return TextFault::kOutOfRange;
  *value = signedValue;
  return TextFault::kNone;
}

// Exactly two digits of either case, without a prefix: "0A" and "0a" give 10, while "A" and "0x0A"
// are bad values.
TextFault ParseHexByte(std::string_view token, std::uint8_t* byte) {
  if (token.size() != 2) return TextFault::kBadValue;
  unsigned value = 0;
  const std::from_chars_result parsed =
      std::from_chars(token.data(), token.data() + token.size(), value, 16);
  if (parsed.ec != std::errc() || parsed.ptr != token.data() + token.size()) {
    return TextFault::kBadValue;
  }
  *byte = static_cast<std::uint8_t>(value);
  return TextFault::kNone;
}

// "(x,y)"
TextFault ParsePoint(std::string_view token, SlidePoint* point) {
  // The shortest point, "(0,0)", has five characters. A point is one token, so it can hold no
  // blank.
  if (token.size() < 5 || token.front() != '(' || token.back() != ')') {
    return TextFault::kBadValue;
  }
  token = token.substr(1, token.size() - 2);
  const std::size_t comma = token.find(',');
  if (comma == std::string_view::npos) return TextFault::kBadValue;
  std::int64_t x = 0;
  std::int64_t y = 0;
  TextFault fault = ParseNumber(token.substr(0, comma), INT16_MIN, INT16_MAX, &x);
  if (fault == TextFault::kNone) {
    fault = ParseNumber(token.substr(comma + 1), INT16_MIN, INT16_MAX, &y);
  }
  // The point is stored even when a number was bad, with 0 for a coordinate that was not read;
  // callers must look at the fault before they use it.
  point->x = static_cast<std::int16_t>(x);
  point->y = static_cast<std::int16_t>(y);
  return fault;
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  return -1;
}

// A name in double quotes, other bytes than ! to ~ as \xHH: not empty, no NUL.
TextFault ParseName(std::string_view token, std::string* name) {
  if (token.size() < 2 || token.front() != '"' || token.back() != '"') {
    return TextFault::kBadValue;
  }
  token = token.substr(1, token.size() - 2);
  name->clear();
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '"') return TextFault::kBadValue;
    // A backslash can only begin an escape, so one that belongs to the name is itself written
    // \x5C, and a double quote \x22.
    if (token[i] != '\\') {
      name->push_back(token[i]);
      continue;
    }
    if (i + 3 >= token.size() || token[i + 1] != 'x') return TextFault::kBadValue;
    const int high = HexValue(token[i + 2]);
    const int low = HexValue(token[i + 3]);
    if (high < 0 || low < 0) return TextFault::kBadValue;
    name->push_back(static_cast<char>(high * 16 + low));
    // Passes the x and the two digits; the loop's own step passes the backslash.
    i += 3;
  }
  if (name->empty() || name->find('\0') != std::string::npos) return TextFault::kBadValue;
  if (name->size() > kLongestName) return TextFault::kNameTooLong;
  return TextFault::kNone;
}

// Adds modulo 2^16, as unsigned words, so that a sum beyond the 16-bit range wraps instead of
// overflowing: 32767 + 1 gives 0x8000, which becomes -32768, and -32768 - 1 gives 0x7FFF, which is
// 32767. The last line maps the upper half of the words to negative values by arithmetic, not by a
// narrowing cast.
std::int16_t WrapAdd(std::int16_t coordinate, std::int64_t offset) {
  const auto sum = static_cast<std::uint16_t>(static_cast<std::uint16_t>(coordinate) +
                                              static_cast<std::uint16_t>(offset));
  return static_cast<std::int16_t>(sum < 0x8000 ? sum : static_cast<int>(sum) - 0x10000);
}

bool IsOneOf(std::string_view word, const std::string_view* words, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if (words[i] == word) return true;
  }
  return false;
}

// Four bytes, as a directory entry stores its address: 104 becomes 68 00 00 00 in hexadecimal.
void AppendLowFirst(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

// The state of one Read. Line sends each line to the method for its kind, which takes the tokens
// in order, checks them and only then produces bytes. A slide's bytes go through the slide writer
// and its buffer, a directory's straight into the vector, so the writer must be flushed before the
// vector's size is used or the vector is appended to directly.
struct SlideTextReader::State {
  // A lone slide goes from kStart to kRecords to kAfterSlide. A library goes from kStart to
  // kDirectory to kGap, then for each member through kMemberStart and kRecords to kAfterSlide,
  // from where the next member line leads back to kMemberStart. Damage in place of a header skips
  // kRecords.
  enum class Place {
    kStart,        // before the first line
    kRecords,      // in a slide, after its header
    kAfterSlide,   // after an end record or damage: bytes only, or the next member
    kDirectory,    // a library's entries
    kGap,          // after the directory: bytes, then the first member
    kMemberStart,  // after a member line: a slide's header or damage
  };

  // What an entry line promised. The address and size are held against the real bytes later, by
  // Member and Finish; the line number lets Finish name the entry's line although it runs after
  // the last line.
  struct Entry {
    std::string name;
    std::int64_t address = 0;
    std::int64_t size = 0;
    std::size_t lineNumber = 0;
    bool hasMember = false;
  };

  State(SlideWriter& slideWriter, std::vector<std::uint8_t>& out)
      : writer(slideWriter), bytes(out), sink(out) {}

  SlideWriter& writer;
  std::vector<std::uint8_t>& bytes;
  // Wraps the same vector as bytes. The slide writer is handed this sink with each header, so the
  // State has to outlive the writer's use of it.
  VectorSink sink;
  Place place = Place::kStart;
  bool library = false;
  // The slide writer holds the slide being made: its bytes go through it.
  bool writing = false;
  // Kept from the header for Skipped, whose two bytes are given in file order and change roles
  // with the byte order.
  bool highByteFirst = false;
  bool fillActive = false;
  int fillCount = 0;
  // The colour in force, 7 until a colour line changes it. It is kept only to check the colour
  // that a vector's line may repeat.
  std::uint16_t color = 7;
  std::vector<Entry> entries;
  // Where each member starts, in text order, and the entry it is for.
  std::vector<std::size_t> memberStarts;
  // Runs parallel to memberStarts: element i of both belongs to the same member.
  std::vector<std::size_t> memberEntries;

  Tokens tokens;
  // The index of the token to be read next. Word and Number move past a token even when they
  // refuse it, since a fault ends the whole reading.
  std::size_t next = 0;

  // ---- Reading the line's tokens in order.

  bool AtEnd() const { return next >= tokens.count; }

  TextFault Word(std::string_view word) {
    if (AtEnd()) return TextFault::kMissingValue;
    return tokens.items[next++] == word ? TextFault::kNone : TextFault::kBadValue;
  }

  TextFault Number(std::int64_t lowest, std::int64_t highest, std::int64_t* value,
                   bool hex = false) {
    if (AtEnd()) return TextFault::kMissingValue;
    return ParseNumber(tokens.items[next++], lowest, highest, value, hex);
  }

  TextFault LineEnd() const { return AtEnd() ? TextFault::kNone : TextFault::kExtraValue; }

  // ---- Output.

  // The bytes so far, those the writer still holds included.
  std::size_t Position() {
    if (writing) Flush();
    return bytes.size();
  }

  void Flush() {
    if (writing) writer.Flush();
  }

  // Moves the slide's last bytes from the writer into the vector and sends later bytes there
  // directly. Without the flush, bytes.size() would fall short by what the writer still buffers.
  void EndSlide() {
    Flush();
    writing = false;
  }

  // Bytes after an end record or damage still go through the writer while it holds the slide: put
  // straight into the vector, they would land ahead of records that are still in its buffer.
  void AppendRaw(const std::uint8_t* raw, std::size_t size) {
    if (writing) {
      writer.WriteRawBytes(raw, size);
    } else {
      bytes.insert(bytes.end(), raw, raw + size);
    }
  }

  // ---- Lines.

  TextFault Header() {
    std::int64_t nul = 0, type = 0, level = 0, highX = 0, highY = 0, fill = 0, last = 0;
    StoredSlideHeader header;
    TextFault fault = Word(kSlideWord);
    if (fault != TextFault::kNone) return fault;
    if (AtEnd()) return TextFault::kMissingValue;
    const std::string_view form = tokens.items[next++];
    if (form != kCurrentFormWord && form != kOldFormWord) return TextFault::kBadValue;
    const bool oldForm = form == kOldFormWord;
    // A braced list is evaluated from left to right, so these calls take the tokens in the order
    // written. All of them run even after one fails, which does no harm because reading past the
    // last token only gives kMissingValue; the loop then returns the first fault.
    const TextFault fields[] = {Word(kNulWord),
                                Number(0, 255, &nul),
                                Word(kTypeWord),
                                Number(0, 255, &type),
                                Word(kLevelWord),
                                Number(0, 255, &level),
                                Word(kScreenWord),
                                Number(INT16_MIN, INT16_MAX, &highX),
                                Number(INT16_MIN, INT16_MAX, &highY),
                                Word(kAspectWord)};
    for (TextFault field : fields) {
      if (field != TextFault::kNone) return field;
    }
    header.identificationEnd = static_cast<std::uint8_t>(nul);
    header.type = static_cast<std::uint8_t>(type);
    header.level = static_cast<std::uint8_t>(level);
    header.highX = static_cast<std::int16_t>(highX);
    header.highY = static_cast<std::int16_t>(highY);
    // The form's word and the level byte must agree, since the writer chooses the layout by the
    // level alone: level 1 under the current form's word, or level 2 under the old one's, is
    // refused.
    if ((level == kOldSlideLevel) != oldForm) return TextFault::kHeaderForm;
    std::int64_t aspect = 0;
    fault =
        oldForm ? Number(0, INT64_MAX, &aspect, true) : Number(INT32_MIN, INT32_MAX, &aspect);
    if (fault != TextFault::kNone) return fault;
    // The old form's aspect is the bits of a double; the check below reads
    // them as unsigned, so the top bit goes through the two halves.
    double aspectNumber = 0.0;
    if (oldForm) {
      // The bits are copied, not converted: 0x3FF8000000000000 becomes the double 1.5. Hexadecimal
      // bits carry the aspect over exactly, with no rounding through decimal digits.
      std::uint64_t bits = static_cast<std::uint64_t>(aspect);
      std::memcpy(&aspectNumber, &bits, sizeof aspectNumber);
      header.aspect = aspectNumber;
    } else {
      header.aspectValue = static_cast<std::int32_t>(aspect);
      aspectNumber = static_cast<double>(aspect) / 10000000.0;
    }
    // The ratio as a readable number is optional, and is recognised by the next token not being
    // the fill word's own word. When it is there it must equal the stored aspect exactly: 15000000
    // in the current form goes with 1.5, not with 1.49.
    if (!AtEnd() && tokens.items[next] != kFillWordWord) {
      const std::string_view shown = tokens.items[next++];
      double given = 0.0;
      const std::from_chars_result parsed =
          std::from_chars(shown.data(), shown.data() + shown.size(), given);
      if (parsed.ec != std::errc() || parsed.ptr != shown.data() + shown.size()) {
        return TextFault::kBadValue;
      }
      if (given != aspectNumber) return TextFault::kAspectDiffers;
    }
    const TextFault rest[] = {Word(kFillWordWord), Number(0, 0xFFFF, &fill),
                              Word(oldForm ? kFillerWord : kTestWord),
                              oldForm ? Number(0, 255, &last) : Number(0, 0xFFFF, &last, true)};
    for (TextFault field : rest) {
      if (field != TextFault::kNone) return field;
    }
    header.fillWord = static_cast<std::uint16_t>(fill);
    if (oldForm) {
      header.oldFiller = static_cast<std::uint8_t>(last);
    } else {
      header.testWord = static_cast<std::uint16_t>(last);
    }
    if (AtEnd()) return TextFault::kMissingValue;
    const std::string_view order = tokens.items[next++];
    if (order != kLowByteFirstWord && order != kHighByteFirstWord) return TextFault::kBadValue;
    header.highByteFirst = order == kHighByteFirstWord;
    // A high-byte-first slide is stored with kSlideTestWord whatever the header says, so another
    // value in the text could not be written as given and is refused here.
    if (header.highByteFirst && !oldForm && header.testWord != kSlideTestWord) {
      return TextFault::kHeaderForm;
    }
    fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    // The writer refuses what it cannot store: the old form high byte first, or a low-byte-first
    // test word of 0x3412, whose stored bytes 12 34 would say the opposite order. A header that
    // succeeds also sets the last point to (0, 0) for the offset records.
    if (writer.WriteHeader(sink, header).Failed()) return TextFault::kHeaderForm;
    writing = true;
    // Each member of a library is a slide of its own, so the fill, the count and the colour start
    // afresh with its header.
    highByteFirst = header.highByteFirst;
    fillActive = false;
    fillCount = 0;
    color = 7;
    place = Place::kRecords;
    return TextFault::kNone;
  }

  // The points and colour at the end of a vector's line, when given.
  TextFault DrawnPoints(SlidePoint from, SlidePoint to) {
    if (AtEnd()) return TextFault::kNone;
    // The repeat is given whole or not at all: two points, the colour's word and its number.
    if (tokens.count - next != 4) return TextFault::kBadValue;
    SlidePoint givenFrom;
    SlidePoint givenTo;
    std::int64_t givenColor = 0;
    TextFault fault = ParsePoint(tokens.items[next++], &givenFrom);
    if (fault == TextFault::kNone) fault = ParsePoint(tokens.items[next++], &givenTo);
    if (fault == TextFault::kNone) fault = Word(kColourWord);
    if (fault == TextFault::kNone) fault = Number(0, 255, &givenColor);
    if (fault != TextFault::kNone) return fault;
    // The numbers before the repeat decide the bytes; the repeat only confirms them. After an edit
    // to an earlier record that moves the last point, the repeats of the offset records behind it
    // no longer match and show where the drawing changed.
    const bool same = givenFrom.x == from.x && givenFrom.y == from.y && givenTo.x == to.x &&
                      givenTo.y == to.y && givenColor == color;
    return same ? TextFault::kNone : TextFault::kPointsDiffer;
  }

  // Values, then the byte that readers do not examine when it is given.
  TextFault OtherByte(std::uint8_t* byte) {
    // Without the byte's word the caller's initial 0 stays. This also does the line-end check for
    // its callers, as nothing may follow the byte.
    if (AtEnd()) return TextFault::kNone;
    std::int64_t value = 0;
    TextFault fault = Word(kByteWord);
    if (fault == TextFault::kNone) fault = Number(0, 255, &value);
    if (fault == TextFault::kNone) fault = LineEnd();
    *byte = static_cast<std::uint8_t>(value);
    return fault;
  }

  TextFault Vector() {
    std::int64_t v[4] = {};
    for (std::int64_t& value : v) {
      const TextFault fault = Number(INT16_MIN, INT16_MAX, &value);
      if (fault != TextFault::kNone) return fault;
    }
    // Only the start's X is barred from being negative: its high byte is where a reader finds the
    // record's kind, so a negative one would turn the vector into another record.
    if (v[0] < 0) return TextFault::kOutOfRange;
    const SlidePoint from{static_cast<std::int16_t>(v[0]), static_cast<std::int16_t>(v[1])};
    const SlidePoint to{static_cast<std::int16_t>(v[2]), static_cast<std::int16_t>(v[3])};
    const TextFault fault = DrawnPoints(from, to);
    if (fault != TextFault::kNone) return fault;
    writer.WriteVector(from, to);
    return TextFault::kNone;
  }

  TextFault OffsetVector() {
    std::int64_t v[4] = {};
    for (std::int64_t& value : v) {
      const TextFault fault = Number(INT8_MIN, INT8_MAX, &value);
      if (fault != TextFault::kNone) return fault;
    }
    // Both ends are offsets from the last point as it was before this record. From (100, 100), the
    // values 5 5 10 0 draw from (105, 105) to (110, 100), and the next record then counts from
    // (105, 105), the start. The point must be read before the write, which moves it.
    const SlidePoint last = writer.LastPoint();
    const SlidePoint from{WrapAdd(last.x, v[0]), WrapAdd(last.y, v[1])};
    const SlidePoint to{WrapAdd(last.x, v[2]), WrapAdd(last.y, v[3])};
    const TextFault fault = DrawnPoints(from, to);
    if (fault != TextFault::kNone) return fault;
    writer.WriteOffsetVector(static_cast<std::int8_t>(v[0]), static_cast<std::int8_t>(v[1]),
                             static_cast<std::int8_t>(v[2]), static_cast<std::int8_t>(v[3]));
    return TextFault::kNone;
  }

  TextFault CommonEndpoint() {
    std::int64_t dx = 0;
    std::int64_t dy = 0;
    TextFault fault = Number(INT8_MIN, INT8_MAX, &dx);
    if (fault == TextFault::kNone) fault = Number(INT8_MIN, INT8_MAX, &dy);
    if (fault != TextFault::kNone) return fault;
    // The line starts at the last point and its far end becomes the new one, unlike an offset
    // vector, which leaves the last point at its start.
    const SlidePoint last = writer.LastPoint();
    fault = DrawnPoints(last, {WrapAdd(last.x, dx), WrapAdd(last.y, dy)});
    if (fault != TextFault::kNone) return fault;
    writer.WriteCommonEndpoint(static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy));
    return TextFault::kNone;
  }

  TextFault Colour() {
    std::int64_t value = 0;
    TextFault fault = Number(0, 255, &value);
    if (fault == TextFault::kNone) fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    color = static_cast<std::uint16_t>(value);
    writer.WriteColor(static_cast<std::uint8_t>(value));
    return TextFault::kNone;
  }

  // The form named must be the one a reader sees: a fill-start opens a fill,
  // a fill-end closes one, and vertices count against the limit from the
  // last opening on, inside a fill or not.
  TextFault Fill(std::string_view word) {
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::uint8_t firstByte = 0;
    TextFault fault = Number(INT16_MIN, INT16_MAX, &x);
    if (fault == TextFault::kNone) fault = Number(INT16_MIN, INT16_MAX, &y);
    if (fault == TextFault::kNone) fault = OtherByte(&firstByte);
    if (fault != TextFault::kNone) return fault;
    const SlidePoint point{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    if (word == kFillVertexWord) {
      if (y < 0) return TextFault::kOutOfRange;
      // The opening record sets the count to 1, so the 15th vertex brings it to 16 and the next is
      // refused. The closing record does not reset it: a vertex after a closed fill of 4 vertices
      // counts as the sixth. Before the first opening the count starts from 0.
      if (fillCount + 1 > kFillCountLimit) return TextFault::kFillTooLong;
      fillCount += 1;
      writer.WriteFillVertex(point, firstByte);
      return TextFault::kNone;
    }
    if (y >= 0) return TextFault::kOutOfRange;
    const bool opens = word == kFillStartWord;
    // Refuses an opening inside an open fill and a closing outside one. The sign of Y alone cannot
    // tell the two apart, as both records have a negative Y; a reader goes by whether a fill is
    // open.
    if (opens == fillActive) return TextFault::kFillOrder;
    fillActive = opens;
    if (opens) {
      fillCount = 1;
      writer.WriteFillStart(point, firstByte);
    } else {
      writer.WriteFillEnd(point, firstByte);
    }
    return TextFault::kNone;
  }

  TextFault End() {
    std::uint8_t otherByte = 0;
    const TextFault fault = OtherByte(&otherByte);
    if (fault != TextFault::kNone) return fault;
    writer.WriteEndOfSlide(otherByte);
    // The writer still holds the slide, so that bytes lines can follow the end record in order.
    place = Place::kAfterSlide;
    return TextFault::kNone;
  }

  // Its two bytes in file order; the kind is the first in a slide written
  // high byte first, the second otherwise.
  TextFault Skipped() {
    std::uint8_t raw[2] = {};
    for (std::uint8_t& byte : raw) {
      if (AtEnd()) return TextFault::kMissingValue;
      const TextFault fault = ParseHexByte(tokens.items[next++], &byte);
      if (fault != TextFault::kNone) return fault;
    }
    const TextFault fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    const std::uint8_t kind = highByteFirst ? raw[0] : raw[1];
    const std::uint8_t other = highByteFirst ? raw[1] : raw[0];
    // The writer checks the kind against 0x80 to 0xFA. Low byte first, the bytes 00 80 give the
    // kind 0x80 and the other byte 0, which the writer stores in the same order again.
    return writer.WriteSkippedRecord(kind, other).Failed() ? TextFault::kOutOfRange
                                                           : TextFault::kNone;
  }

  TextFault Bytes() {
    // Large enough without a check: a line has at most 40 tokens, and the first is its word. The
    // bytes go out only once the whole line has parsed, so a bad line adds none.
    std::uint8_t raw[kMostTokens] = {};
    std::size_t count = 0;
    if (AtEnd()) return TextFault::kMissingValue;
    while (!AtEnd()) {
      const TextFault fault = ParseHexByte(tokens.items[next++], &raw[count++]);
      if (fault != TextFault::kNone) return fault;
    }
    AppendRaw(raw, count);
    return TextFault::kNone;
  }

  // "damage at OFFSET WHAT": what a reader met here; the bytes follow as they are.
  TextFault Damage() {
    std::int64_t offset = 0;
    TextFault fault = Word(kAtWord);
    if (fault == TextFault::kNone) fault = Number(0, INT64_MAX, &offset);
    if (fault != TextFault::kNone) return fault;
    if (AtEnd()) return TextFault::kMissingValue;
    if (!IsOneOf(tokens.items[next++], kDamageWords, std::size(kDamageWords))) {
      return TextFault::kBadValue;
    }
    fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    // Also ends the records of a slide that has no end record, so that Finish accepts it. The
    // bytes lines that follow supply what the damaged part holds.
    place = Place::kAfterSlide;
    return TextFault::kNone;
  }

  TextFault LibraryEntry(std::size_t lineNumber) {
    Entry entry;
    entry.lineNumber = lineNumber;
    if (AtEnd()) return TextFault::kMissingValue;
    TextFault fault = ParseName(tokens.items[next++], &entry.name);
    if (fault == TextFault::kNone) fault = Word(kAddressWord);
    if (fault == TextFault::kNone) fault = Number(0, UINT32_MAX, &entry.address);
    if (fault == TextFault::kNone) fault = Word(kSizeWord);
    if (fault == TextFault::kNone) fault = Number(0, INT64_MAX, &entry.size);
    if (fault == TextFault::kNone) fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    // Entries are collected, not written, because the whole directory goes out at once at its end
    // line. Equal names or addresses are accepted here.
    entries.push_back(entry);
    return TextFault::kNone;
  }

  // The header, the entries and the end entry, its bytes after the first
  // as given or NUL.
  TextFault DirectoryEnd() {
    std::uint8_t endEntry[kEndEntrySize] = {};
    if (!AtEnd()) {
      // Either no values or exactly 35: the end entry's first byte is not given, since the NUL
      // there is what makes it the end entry.
      if (tokens.count - next < kEndEntrySize - 1) return TextFault::kMissingValue;
      if (tokens.count - next > kEndEntrySize - 1) return TextFault::kExtraValue;
      for (std::size_t i = 1; i < kEndEntrySize; ++i) {
        const TextFault fault = ParseHexByte(tokens.items[next++], &endEntry[i]);
        if (fault != TextFault::kNone) return fault;
      }
    }
    // The vector is still empty here, so the library starts at offset 0 and its size can serve as
    // an address. With one entry the directory takes 32 + 36 + 36 = 104 bytes, the lowest address
    // its first member can have.
    bytes.insert(bytes.end(), kLibraryHeader.begin(), kLibraryHeader.end());
    for (const Entry& entry : entries) {
      std::uint8_t field[kNameFieldSize] = {};
      std::memcpy(field, entry.name.data(), entry.name.size());
      bytes.insert(bytes.end(), field, field + kNameFieldSize);
      AppendLowFirst(bytes, static_cast<std::uint32_t>(entry.address));
    }
    bytes.insert(bytes.end(), endEntry, endEntry + kEndEntrySize);
    place = Place::kGap;
    return TextFault::kNone;
  }

  // A member stands where its entry's address says, and names that entry.
  TextFault Member() {
    std::string name;
    std::int64_t address = 0;
    if (AtEnd()) return TextFault::kMissingValue;
    TextFault fault = ParseName(tokens.items[next++], &name);
    if (fault == TextFault::kNone) fault = Word(kAddressWord);
    if (fault == TextFault::kNone) fault = Number(0, UINT32_MAX, &address);
    if (fault == TextFault::kNone) fault = LineEnd();
    if (fault != TextFault::kNone) return fault;
    // Must come before the size is taken: the address is compared with the place where the next
    // byte will land, which includes the end of the previous member.
    EndSlide();
    if (address != static_cast<std::int64_t>(bytes.size())) return TextFault::kAddressDiffers;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      Entry& entry = entries[i];
      // An entry that already has its member is passed over, so of two entries with the same name
      // and address each needs a member line of its own.
      if (entry.address != address || entry.name != name || entry.hasMember) continue;
      entry.hasMember = true;
      memberStarts.push_back(bytes.size());
      memberEntries.push_back(i);
      place = Place::kMemberStart;
      return TextFault::kNone;
    }
    return TextFault::kAddressDiffers;
  }

  TextFault Line(std::size_t lineNumber) {
    const std::string_view word = tokens.items[0];
    next = 1;
    const bool inLibrary = library;
    switch (place) {
      case Place::kStart:
        if (word == kSlideWord) {
          // Header reads the slide's word itself, so it starts again at the first token.
          next = 0;
          return Header();
        }
        if (word == kLibraryWord) {
          library = true;
          place = Place::kDirectory;
          return LineEnd();
        }
        if (word == kDamageWord) return Damage();
        break;
      case Place::kMemberStart:
        if (word == kSlideWord) {
          next = 0;
          return Header();
        }
        if (word == kDamageWord) return Damage();
        break;
      case Place::kDirectory:
        if (word == kEntryWord) return LibraryEntry(lineNumber);
        if (word == kDirectoryEndWord) return DirectoryEnd();
        break;
      case Place::kGap:
      case Place::kAfterSlide:
        if (word == kBytesWord) return Bytes();
        if (word == kMemberWord && inLibrary) return Member();
        break;
      case Place::kRecords:
        if (word == kVectorWord) return Vector();
        if (word == kOffsetWord) return OffsetVector();
        if (word == kCommonEndWord) return CommonEndpoint();
        if (word == kColourWord) return Colour();
        if (word == kFillStartWord || word == kFillVertexWord || word == kFillEndWord) {
          return Fill(word);
        }
        if (word == kEndWord) return End();
        if (word == kSkippedWord) return Skipped();
        if (word == kDamageWord) return Damage();
        break;
    }
    // Reached when the current place does not allow the word.
    return IsOneOf(word, kRecordWords, std::size(kRecordWords)) ? TextFault::kOutOfPlace
                                                                : TextFault::kUnknownKind;
  }

  // Every entry has its member, and its size is its member's extent: up to
  // the next member, the last one to the end of the file.
  TextParse Finish(std::size_t lastLineNumber) {
    // Only blank lines and comments, or no text at all: there is no line to name, hence 0.
    if (place == Place::kStart) return {TextFault::kEmpty, 0};
    if (place == Place::kRecords || place == Place::kMemberStart) {
      return {TextFault::kNoEnd, lastLineNumber};
    }
    if (place == Place::kDirectory) return {TextFault::kNoEnd, lastLineNumber};
    EndSlide();
    for (std::size_t i = 0; i < memberStarts.size(); ++i) {
      // An extent includes the bytes after a slide's end record. Members at 104 and 300 in a
      // library of 450 bytes have extents of 196 and 150, which their entries must state.
      const std::size_t end = i + 1 < memberStarts.size() ? memberStarts[i + 1] : bytes.size();
      const Entry& entry = entries[memberEntries[i]];
      if (static_cast<std::int64_t>(end - memberStarts[i]) != entry.size) {
        return {TextFault::kSizeDiffers, entry.lineNumber};
      }
    }
    // Catches entries that no member line claimed. A library without entries passes, its directory
    // being the whole of it.
    for (const Entry& entry : entries) {
      if (!entry.hasMember) return {TextFault::kAddressDiffers, entry.lineNumber};
    }
    return {};
  }
};

// Reads line by line and stops at the first fault, which it returns with its line number; the
// vector may then hold part of the output. The checks that need the whole text, such as the
// extents, are left to Finish.
TextParse SlideTextReader::Read(const char* text, std::size_t size,
                                std::vector<std::uint8_t>* bytes, bool* isLibrary) {
  bytes->clear();
  State state(writer_, *bytes);
  std::size_t lineNumber = 0;
  std::size_t at = 0;
  while (at < size) {
    const char* const lineStart = text + at;
    const void* const lineFeed = std::memchr(lineStart, '\n', size - at);
    // The last line may lack a line feed and then ends with the text. A line feed at the very end
    // starts no further line, as at then equals size.
    const std::size_t lineEnd =
        lineFeed == nullptr
            ? size
            : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - text);
    std::string_view line(lineStart, lineEnd - at);
    at = lineEnd + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    state.tokens = Split(line);
    // Blank lines and comments are skipped after they are counted, so the numbers in faults match
    // the text as an editor shows it. A # has this meaning only at the start of a line's first
    // word.
    if (state.tokens.count == 0 || state.tokens.items[0].front() == '#') continue;
    if (state.tokens.tooMany) return {TextFault::kExtraValue, lineNumber};
    const TextFault fault = state.Line(lineNumber);
    *isLibrary = state.library;
    if (fault != TextFault::kNone) return {fault, lineNumber};
  }
  *isLibrary = state.library;
  return state.Finish(lineNumber);
}
