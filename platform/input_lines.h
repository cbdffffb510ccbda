// SPDX-License-Identifier: MIT
// Standard input read ahead in blocks and taken a line at a time, its byte-order
// mark dropped and UTF-16 read as UTF-8; for platform/ only.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

constexpr std::size_t kInputBlockSize = 4096;
// Two bytes of UTF-16 give three of UTF-8 at most, and a pair of surrogates
// four of four; a block carries at most three bytes over from the one before.
constexpr std::size_t kInputTextSize = kInputBlockSize / 2 * 3 + 8;

// What the input's first bytes said it is.
enum class InputForm {
  kUndecided,    // fewer bytes read than a mark has
  kBytes,        // no mark: bytes in the system's code page, taken as they are
  kUtf8,         // EF BB BF, dropped: UTF-8
  kUtf16Little,  // FF FE, dropped: UTF-16, low byte first
  kUtf16Big,     // FE FF, dropped: UTF-16, high byte first
};

// Standard input read ahead in blocks, for ReadInputLine and the prompt's line.
struct InputState {
  // The bytes as read, and the text that they gave.
  char block[kInputBlockSize] = {};
  char text[kInputTextSize] = {};
  std::size_t size = 0;
  std::size_t offset = 0;
  bool ended = false;
  InputForm form = InputForm::kUndecided;
  // Bytes read but not yet text: a mark's start, half a UTF-16 unit, or a
  // high surrogate that waits for its pair.
  unsigned char held[4] = {};
  std::size_t heldSize = 0;
};

// True when the input's mark said it is UTF-8 or UTF-16: its lines are UTF-8
// whatever code page the system reads bytes in.
inline bool InputIsUnicode(const InputState& input) {
  return input.form != InputForm::kBytes && input.form != InputForm::kUndecided;
}

// Turns the byteCount bytes just read into input->block into input->text, as
// the mark at the input's start says; 0 bytes is the end of the input, which
// gives what is still held (a mark's start as bytes, a lone half unit or
// surrogate as U+FFFD).
void DecodeInputBlock(InputState* input, std::size_t byteCount);

// Takes the next line of *input into *line. readBlock(input) reads into
// input->block, at most the size given, and returns the count read: 0 at the
// end of input, -1 when nothing was read but the input goes on. LF or CR LF
// ends the line and is dropped, as does the end of input after its last byte.
// False, with *line empty, at the end of input.
template <typename ReadBlock>
bool TakeInputLine(InputState* input, std::string* line, ReadBlock readBlock,
                   std::size_t readSize = kInputBlockSize) {
  line->clear();
  bool readAny = false;
  while (true) {
    if (input->offset == input->size) {
      if (input->ended) break;
      const long count = readBlock(input, readSize);
      if (count >= 0) DecodeInputBlock(input, static_cast<std::size_t>(count));
      continue;
    }
    readAny = true;
    const char* start = input->text + input->offset;
    const std::size_t available = input->size - input->offset;
    const void* lineFeed = std::memchr(start, '\n', available);
    const std::size_t taken =
        lineFeed == nullptr
            ? available
            : static_cast<std::size_t>(static_cast<const char*>(lineFeed) - start);
    line->append(start, taken);
    input->offset += taken;
    if (lineFeed != nullptr) {
      ++input->offset;
      break;
    }
  }
  if (!line->empty() && line->back() == '\r') line->pop_back();
  return readAny;
}
