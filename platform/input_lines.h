// SPDX-License-Identifier: MIT
// Standard input read ahead in blocks and taken a line at a time; for platform/ only.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>

constexpr std::size_t kInputBlockSize = 4096;

// Standard input read ahead in blocks, for ReadInputLine.
struct InputState {
  char block[kInputBlockSize] = {};
  std::size_t size = 0;
  std::size_t offset = 0;
  bool ended = false;
};

// Takes the next line of *input into *line, calling fillBlock(input) whenever
// the block is spent and the input not ended (it may return with the block
// still spent, to be called again): LF or CR LF ends the line and is dropped,
// as does the end of input after its last byte. False, with *line empty, at
// the end of input.
template <typename FillBlock>
bool TakeInputLine(InputState* input, std::string* line, FillBlock fillBlock) {
  line->clear();
  bool readAny = false;
  while (true) {
    if (input->offset == input->size) {
      if (input->ended) break;
      fillBlock(input);
      continue;
    }
    readAny = true;
    const char* start = input->block + input->offset;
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
