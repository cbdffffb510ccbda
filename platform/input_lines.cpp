// SPDX-License-Identifier: MIT
// Standard input's bytes as text: the byte-order mark that Notepad and
// PowerShell write dropped, UTF-16 turned into UTF-8.
#include "platform/input_lines.h"

#include "platform/utf8.h"

namespace {

// No mark is the start of another, so the order in which DecideForm tests them does not matter and
// a full match is final.
constexpr unsigned char kUtf8Mark[] = {0xEF, 0xBB, 0xBF};
constexpr unsigned char kUtf16LittleMark[] = {0xFF, 0xFE};
constexpr unsigned char kUtf16BigMark[] = {0xFE, 0xFF};
constexpr unsigned kReplacement = 0xFFFD;
// Half-open ranges: high surrogates run from D800 up to DC00, low ones from there up to E000.
constexpr unsigned kFirstSurrogate = 0xD800;
constexpr unsigned kFirstLowSurrogate = 0xDC00;
constexpr unsigned kAfterSurrogates = 0xE000;

// The text so far, written at input->size.
void PutByte(InputState* input, unsigned byte) {
  input->text[input->size++] = static_cast<char>(byte);
}

// Appends up to four bytes without a check of its own; kInputTextSize is what guarantees the room.
void PutUtf8(InputState* input, unsigned code) {
  std::string encoded;
  AppendUtf8(code, &encoded);
  for (char byte : encoded) input->text[input->size++] = byte;
}

template <std::size_t kSize>
bool HeldStartsWith(const InputState& input, const unsigned char (&mark)[kSize]) {
  // The size comes first, so that bytes not yet read are never compared.
  return input.heldSize >= kSize && std::memcmp(input.held, mark, kSize) == 0;
}

// Compares only as many bytes as are held: EF BB can still become the UTF-8 mark, EF BB 41 cannot.
template <std::size_t kSize>
bool HeldCouldStart(const InputState& input, const unsigned char (&mark)[kSize]) {
  const std::size_t compared = input.heldSize < kSize ? input.heldSize : kSize;
  return std::memcmp(input.held, mark, compared) == 0;
}

// Decides the form once the held bytes show it, or the input ends first;
// the mark is dropped, and bytes that are no mark stay held as text.
void DecideForm(InputState* input, bool ended) {
  std::size_t markSize = 0;
  if (HeldStartsWith(*input, kUtf8Mark)) {
    input->form = InputForm::kUtf8;
    markSize = sizeof kUtf8Mark;
  } else if (HeldStartsWith(*input, kUtf16LittleMark)) {
    input->form = InputForm::kUtf16Little;
    markSize = sizeof kUtf16LittleMark;
  } else if (HeldStartsWith(*input, kUtf16BigMark)) {
    input->form = InputForm::kUtf16Big;
    markSize = sizeof kUtf16BigMark;
  } else if (ended ||
             !(HeldCouldStart(*input, kUtf8Mark) || HeldCouldStart(*input, kUtf16LittleMark) ||
               HeldCouldStart(*input, kUtf16BigMark))) {
    input->form = InputForm::kBytes;
  } else {
    return;
  }
  input->heldSize -= markSize;
  std::memmove(input->held, input->held + markSize, input->heldSize);
}

// The UTF-16 unit of two bytes in the order read.
unsigned Unit(unsigned char first, unsigned char second, bool lowByteFirst) {
  // The bytes 41 00 with the low byte first, or 00 41 with the high byte first, both give 0x0041.
  const unsigned low = lowByteFirst ? first : second;
  const unsigned high = lowByteFirst ? second : first;
  return low | high << 8U;
}

// Expects heldSize to be 0, or 2 for a waiting high surrogate; DecodeUtf16 leaves half a unit out
// of the count. A surrogate without its partner becomes U+FFFD.
void PutUtf16Unit(InputState* input, unsigned unit) {
  const bool heldHigh = input->heldSize == 2;
  const unsigned high = heldHigh ? Unit(input->held[0], input->held[1], true) : 0;
  input->heldSize = 0;
  if (unit >= kFirstSurrogate && unit < kFirstLowSurrogate) {
    if (heldHigh) PutUtf8(input, kReplacement);
    // Stored low byte first whatever the input's order, which is why the read above passes true.
    input->held[0] = static_cast<unsigned char>(unit);
    input->held[1] = static_cast<unsigned char>(unit >> 8);
    input->heldSize = 2;
  } else if (unit >= kFirstLowSurrogate && unit < kAfterSurrogates) {
    // D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    PutUtf8(input,
            heldHigh ? 0x10000 + ((high - kFirstSurrogate) << 10) + (unit - kFirstLowSurrogate)
                     : kReplacement);
  } else {
    if (heldHigh) PutUtf8(input, kReplacement);
    PutUtf8(input, unit);
  }
}

// UTF-16 bytes: a high surrogate waits in held[0..1], half a unit after it.
void DecodeUtf16(InputState* input, const unsigned char* bytes, std::size_t count) {
  const bool little = input->form == InputForm::kUtf16Little;
  // An odd heldSize means that the last block ended inside a unit: 1 is half a unit alone, 3 a
  // high surrogate and half a unit.
  std::size_t halfUnit = input->heldSize % 2;
  input->heldSize -= halfUnit;
  for (std::size_t at = 0; at < count; ++at) {
    if (halfUnit == 0) {
      input->held[input->heldSize] = bytes[at];
      halfUnit = 1;
      continue;
    }
    const unsigned unit = Unit(input->held[input->heldSize], bytes[at], little);
    halfUnit = 0;
    PutUtf16Unit(input, unit);
  }
  // Counted again, so that the next block finds its other half.
  input->heldSize += halfUnit;
}

}  // namespace

// Starts the text afresh, so the previous text must be used up first; TakeInputLine calls this
// only when offset has reached size.
void DecodeInputBlock(InputState* input, std::size_t byteCount) {
  input->size = 0;
  input->offset = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(input->block);
  const bool ended = byteCount == 0;
  if (input->form == InputForm::kUndecided) {
    // At the end of input one pass is enough, since DecideForm then always settles on a form.
    while (input->form == InputForm::kUndecided && (byteCount > 0 || ended)) {
      if (byteCount > 0) {
        input->held[input->heldSize++] = *bytes++;
        --byteCount;
      }
      DecideForm(input, ended && byteCount == 0);
    }
    // Size and offset are both 0 here, so TakeInputLine simply reads on.
    if (input->form == InputForm::kUndecided) return;
    // Bytes held while the form was open are text of that form.
    const std::size_t heldSize = input->heldSize;
    // A copy, because DecodeUtf16 writes to input->held while it reads its bytes.
    unsigned char held[sizeof input->held];
    std::memcpy(held, input->held, heldSize);
    input->heldSize = 0;
    if (input->form == InputForm::kUtf16Little || input->form == InputForm::kUtf16Big) {
      DecodeUtf16(input, held, heldSize);
    } else {
      for (std::size_t at = 0; at < heldSize; ++at) PutByte(input, held[at]);
    }
  }
  if (input->form == InputForm::kUtf16Little || input->form == InputForm::kUtf16Big) {
    DecodeUtf16(input, bytes, byteCount);
    // Whatever is left, be it one, two or three bytes, gives a single U+FFFD.
    if (ended && input->heldSize > 0) {
      input->heldSize = 0;
      PutUtf8(input, kReplacement);
    }
  } else {
    // Appended, since bytes held from earlier may already stand at the start of the text.
    std::memcpy(input->text + input->size, bytes, byteCount);
    input->size += byteCount;
  }
  input->ended = ended;
}
