// SPDX-License-Identifier: MIT
// The in-memory fuzz target of the slide reader: arbitrary bytes as a slide,
// read from memory into an output that checks what it is handed, then checked
// alone, which must give the same verdict.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
  const SlideResult read = reader.ReadSlide();
  output.Finish(read);
  const std::int64_t readSize = reader.BytesRead();
  // The output sees no call of the check: a header handed over again aborts.
  reader.UseSlideBytes(data, size);
  const SlideResult checked = reader.CheckSlide();
  if (checked.failure != read.failure || reader.BytesRead() != readSize) {
    std::fprintf(stderr, "slide reader: the check gives another verdict than the reading\n");
    std::abort();
  }
  return 0;
}
