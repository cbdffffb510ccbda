// SPDX-License-Identifier: MIT
// The DXF group reader: the groups of a drawing held in memory, in either form.
#include "dxf/dxf_group_reader.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Binary values by kind: a real is an IEEE double, integers two's complement,
// all least significant byte first.
enum class BinaryWidth { kText, kReal, kInt16, kInt32, kInt64, kByte, kChunk };

BinaryWidth BinaryWidthOf(int code) {
  if ((code >= 60 && code <= 79) || (code >= 170 && code <= 179) ||
      (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
      (code >= 400 && code <= 409) || (code >= 1060 && code <= 1070)) {
    return BinaryWidth::kInt16;
  }
  if ((code >= 90 && code <= 99) || (code >= 420 && code <= 429) ||
      (code >= 440 && code <= 459) || code == 1071) {
    return BinaryWidth::kInt32;
  }
  if (code >= 160 && code <= 169) return BinaryWidth::kInt64;
  switch (DXFvalueKind(code)) {
    case DxfValueKind::kReal: return BinaryWidth::kReal;
    case DxfValueKind::kBoolean: return BinaryWidth::kByte;
    case DxfValueKind::kChunk: return BinaryWidth::kChunk;
    default: return BinaryWidth::kText;
  }
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Kinds, names, variables, handles and references to them: values that
// writers of fixed-width fields pad with blanks and that no blank belongs
// to; texts (1, 3, 4) keep theirs.
bool IsName(int code) {
  return code == 0 || code == 2 || (code >= 5 && code <= 9) || code == 105 ||
         (code >= 320 && code <= 369) || (code >= 390 && code <= 399) || code == 480 ||
         code == 481 || code == 1005;
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A group code or small integer as most writers put it: digits only, with
// blanks around; false for anything else, which ParseInteger then reads.
bool ParseDigits(std::string_view text, std::int64_t* value) {
  std::size_t index = 0;
  while (index < text.size() && text[index] == ' ') ++index;
  const std::size_t first = index;
  std::int64_t number = 0;
  while (index < text.size() && IsDigit(text[index]) && index - first < 9) {
    number = number * 10 + (text[index] - '0');
    ++index;
  }
  if (index == first) return false;
  while (index < text.size() && IsBlank(text[index])) ++index;
  if (index != text.size()) return false;
  *value = number;
  return true;
}

bool ParseInteger(std::string_view text, std::int64_t* value) {
  if (ParseDigits(text, value)) return true;
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  if (error == std::errc() && stop == end && !text.empty()) return true;
  // Some writers put a real where DXF says integer: "1.0" stands for 1.
  double real = 0.0;
  const auto [realStop, realError] = std::from_chars(text.data(), end, real);
  if (realError != std::errc() || realStop != end || text.empty()) return false;
  if (!(std::fabs(real) < 9.2e18) || real != std::floor(real)) return false;
  *value = static_cast<std::int64_t>(real);
  return true;
}

// A real that parses but is NaN or infinite sets *notFinite.
bool ParseReal(std::string_view text, double* value, bool* notFinite) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, *value);
  // Beyond a double's range reads as infinite, as the value would be.
  if (error == std::errc::result_out_of_range && stop == end) {
    *notFinite = true;
    return false;
  }
  if (error != std::errc() || stop != end || text.empty()) return false;
  *notFinite = !std::isfinite(*value);
  return !*notFinite;
}

template <typename Value>
Value LowFirst(const std::uint8_t* bytes) {
  std::uint64_t bits = 0;
  for (std::size_t index = sizeof(Value); index-- > 0;) bits = bits << 8 | bytes[index];
  Value value;
  if constexpr (sizeof(Value) == 8) {
    std::memcpy(&value, &bits, sizeof value);
  } else {
    const auto narrow = static_cast<std::make_unsigned_t<Value>>(bits);
    std::memcpy(&value, &narrow, sizeof value);
  }
  return value;
}

constexpr int kHighestCode = 1071;

constexpr std::string_view kUtf8ByteOrderMark("\xEF\xBB\xBF");

constexpr DxfValueKind KindOfCode(int code) {
  if ((code >= 10 && code <= 59) || (code >= 110 && code <= 149) ||
      (code >= 210 && code <= 239) || (code >= 460 && code <= 469) ||
      (code >= 1010 && code <= 1059)) {
    return DxfValueKind::kReal;
  }
  if ((code >= 60 && code <= 99) || (code >= 160 && code <= 179) ||
      (code >= 270 && code <= 289) || (code >= 370 && code <= 389) ||
      (code >= 400 && code <= 409) || (code >= 420 && code <= 429) ||
      (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071)) {
    return DxfValueKind::kInteger;
  }
  if (code >= 290 && code <= 299) return DxfValueKind::kBoolean;
  if ((code >= 310 && code <= 319) || code == 1004) return DxfValueKind::kChunk;
  return DxfValueKind::kText;
}

// Every group reads its code's kind: a table made by the compiler.
struct CodeKinds {
  DxfValueKind kinds[kHighestCode + 1];
  constexpr CodeKinds() : kinds() {
    for (int code = 0; code <= kHighestCode; ++code) kinds[code] = KindOfCode(code);
  }
};
constexpr CodeKinds kCodeKinds;

}  // namespace

DxfValueKind DXFvalueKind(int code) {
  return code >= 0 && code <= kHighestCode ? kCodeKinds.kinds[code] : DxfValueKind::kText;
}

DxfGroupReader::DxfGroupReader(const std::uint8_t* bytes, std::size_t size)
    : bytes_(bytes), size_(size) {
  const std::string_view start(reinterpret_cast<const char*>(bytes), size);
  binary_ = start.substr(0, kDxfBinarySentinel.size()) == kDxfBinarySentinel;
  if (binary_) {
    offset_ = kDxfBinarySentinel.size();
    // The first group is 0 "SECTION": a two-byte code puts a second zero
    // before its text.
    twoByteCodes_ = size > offset_ + 1 && bytes[offset_] == 0 && bytes[offset_ + 1] == 0;
  } else if (start.substr(0, kUtf8ByteOrderMark.size()) == kUtf8ByteOrderMark) {
    // Editors and some writers of UTF-8 text start it with the mark.
    offset_ = kUtf8ByteOrderMark.size();
  }
}

DxfRead DxfGroupReader::Fail() {
  if (!failed_) failureOffset_ = offset_;
  failed_ = true;
  return DxfRead::kMalformed;
}

DxfRead DxfGroupReader::Next(DxfGroup* group) {
  if (failed_) return DxfRead::kMalformed;
  return binary_ ? NextBinary(group) : NextAscii(group);
}

bool DxfGroupReader::NextLine(std::string_view* line) {
  if (offset_ >= size_) return false;
  const char* start = reinterpret_cast<const char*>(bytes_) + offset_;
  const std::size_t left = size_ - offset_;
  const void* newline = std::memchr(start, '\n', left);
  const std::size_t length =
      newline ? static_cast<std::size_t>(static_cast<const char*>(newline) - start) : left;
  offset_ += newline ? length + 1 : length;
  *line = std::string_view(start, length);
  if (!line->empty() && line->back() == '\r') line->remove_suffix(1);
  return true;
}

// A code as nearly every writer puts it: up to four digits after spaces,
// blanks and the line end. False for anything else, which ReadWrittenCode reads.
bool DxfGroupReader::ReadPlainCode(int* code) {
  constexpr std::size_t kMostPlainDigits = 4;
  const char* const start = reinterpret_cast<const char*>(bytes_);
  const char* at = start + offset_;
  const char* const end = start + size_;
  while (at < end && *at == ' ') ++at;
  const char* const first = at;
  int number = 0;
  for (; at < end && IsDigit(*at) && static_cast<std::size_t>(at - first) < kMostPlainDigits;
       ++at)
    number = number * 10 + (*at - '0');
  if (at == first || number > kHighestCode) return false;
  while (at < end && IsBlank(*at)) ++at;
  if (at == end || *at != '\n') return false;
  offset_ = static_cast<std::size_t>(at + 1 - start);
  *code = number;
  return true;
}

// Any code line: blank lines before it (*end when nothing else is left),
// other padding, "1.0" for 1. False when it is no code.
bool DxfGroupReader::ReadWrittenCode(int* code, bool* end) {
  std::string_view codeLine;
  // Blank lines after the last group (an editor's final line end) end the file.
  do {
    *end = !NextLine(&codeLine);
    if (*end) return false;
  } while (Trimmed(codeLine).empty() && offset_ < size_);
  *end = Trimmed(codeLine).empty();
  std::int64_t number = 0;
  if (*end || !ParseInteger(codeLine, &number) || number < 0 || number > kHighestCode)
    return false;
  *code = static_cast<int>(number);
  return true;
}

// A number as nearly every writer puts it, alone on its line, read where it
// stands: its end is the line's, found without a search. False for anything
// else, which NextAscii reads line by line.
bool DxfGroupReader::ReadPlainNumber(DxfGroup* group) {
  const char* const start = reinterpret_cast<const char*>(bytes_) + offset_;
  const char* const end = reinterpret_cast<const char*>(bytes_) + size_;
  const char* stop = start;
  switch (DXFvalueKind(group->code)) {
    case DxfValueKind::kReal: {
      const auto [realStop, error] = std::from_chars(start, end, group->real);
      if (error != std::errc() || !std::isfinite(group->real)) return false;
      stop = realStop;
      break;
    }
    case DxfValueKind::kInteger:
    case DxfValueKind::kBoolean: {
      const auto [integerStop, error] = std::from_chars(start, end, group->integer);
      if (error != std::errc()) return false;
      stop = integerStop;
      break;
    }
    default: return false;
  }
  const char* lineEnd = stop;
  if (lineEnd < end && *lineEnd == '\r') ++lineEnd;
  if (lineEnd == end || *lineEnd != '\n') return false;
  group->text = std::string_view(start, static_cast<std::size_t>(stop - start));
  offset_ = static_cast<std::size_t>(lineEnd + 1 - reinterpret_cast<const char*>(bytes_));
  return true;
}

DxfRead DxfGroupReader::NextAscii(DxfGroup* group) {
  const std::size_t groupStart = offset_;
  int code = 0;
  if (!ReadPlainCode(&code)) {
    bool end = false;
    if (!ReadWrittenCode(&code, &end)) {
      if (end) return DxfRead::kEnd;
      offset_ = groupStart;
      return Fail();
    }
  }
  group->code = code;
  group->real = 0.0;
  group->integer = 0;
  if (ReadPlainNumber(group)) return DxfRead::kGroup;
  std::string_view valueLine;
  if (!NextLine(&valueLine)) {
    offset_ = groupStart;
    return Fail();
  }
  group->text = valueLine;
  bool parsed = true;
  switch (DXFvalueKind(group->code)) {
    case DxfValueKind::kReal: parsed = ParseReal(valueLine, &group->real, &notFinite_); break;
    case DxfValueKind::kInteger:
    case DxfValueKind::kBoolean: parsed = ParseInteger(valueLine, &group->integer); break;
    default:
      if (IsName(group->code)) group->text = Trimmed(valueLine);
      break;
  }
  if (!parsed) {
    offset_ = groupStart;
    return Fail();
  }
  return DxfRead::kGroup;
}

DxfRead DxfGroupReader::NextBinary(DxfGroup* group) {
  const std::size_t groupStart = offset_;
  const auto left = [&] { return size_ - offset_; };
  if (offset_ >= size_) return DxfRead::kEnd;
  int code = 0;
  if (twoByteCodes_) {
    if (left() < 2) return Fail();
    code = LowFirst<std::uint16_t>(bytes_ + offset_);
    offset_ += 2;
  } else {
    code = bytes_[offset_++];
    if (code == 255) {
      if (left() < 2) return Fail();
      code = LowFirst<std::uint16_t>(bytes_ + offset_);
      offset_ += 2;
    }
  }
  group->code = code;
  group->text = {};
  group->real = 0.0;
  group->integer = 0;
  const std::uint8_t* value = bytes_ + offset_;
  std::size_t valueSize = 0;
  switch (BinaryWidthOf(code)) {
    case BinaryWidth::kText: {
      const void* nul = std::memchr(value, 0, left());
      if (!nul) break;
      valueSize = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - value);
      group->text = std::string_view(reinterpret_cast<const char*>(value), valueSize);
      ++valueSize;
      break;
    }
    case BinaryWidth::kReal:
      valueSize = 8;
      if (left() >= valueSize) group->real = LowFirst<double>(value);
      if (left() >= valueSize && !std::isfinite(group->real)) {
        notFinite_ = true;
        offset_ = groupStart;
        return Fail();
      }
      break;
    case BinaryWidth::kInt16:
      valueSize = 2;
      if (left() >= valueSize) group->integer = LowFirst<std::int16_t>(value);
      break;
    case BinaryWidth::kInt32:
      valueSize = 4;
      if (left() >= valueSize) group->integer = LowFirst<std::int32_t>(value);
      break;
    case BinaryWidth::kInt64:
      valueSize = 8;
      if (left() >= valueSize) group->integer = LowFirst<std::int64_t>(value);
      break;
    case BinaryWidth::kByte:
      valueSize = 1;
      if (left() >= valueSize) group->integer = value[0];
      break;
    case BinaryWidth::kChunk:
      if (left() >= 1) {
        valueSize = std::size_t{1} + value[0];
        if (left() >= valueSize) {
          group->text = std::string_view(reinterpret_cast<const char*>(value + 1), value[0]);
        }
      }
      break;
  }
  if (valueSize == 0 || valueSize > left()) {
    offset_ = groupStart;
    return Fail();
  }
  offset_ += valueSize;
  return DxfRead::kGroup;
}
