// SPDX-License-Identifier: MIT
// The in-memory fuzz target of the slide reader: arbitrary bytes as a slide,
// read from memory into an output that checks what it is handed.
#include <cstddef>
#include <cstdint>

#include "fuzz/checking_output.h"
#include "fuzz/fuzz_target.h"
#include "slide/slide_reader.h"

namespace {

CheckingOutput output;
SlideReader reader(output);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  output.Start(reader, size);
  reader.UseSlideBytes(data, size);
  output.Finish(reader.ReadSlide());
  return 0;
}
