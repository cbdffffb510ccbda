// SPDX-License-Identifier: MIT
// Writes SLIDE_COUNT generated slides of SLIDE_SIZE bytes each as files of
// their own, FOLDER/S0001.SLD on, and the library that holds them in that
// order, the same bytes for the same seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "bench/bench_slide.h"
#include "tests/support/library_builder.h"

namespace {

constexpr char kUsage[] =
    "usage: make_bench_slides mixed|drawing SLIDE_COUNT SLIDE_SIZE SEED FOLDER LIBRARY_FILE\n";

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t slideCount = 0;
  std::uint64_t slideSize = 0;
  std::uint64_t seed = 0;
  const bool drawing = argumentCount == 7 && std::strcmp(argumentValues[1], "drawing") == 0;
  const bool mixed = argumentCount == 7 && std::strcmp(argumentValues[1], "mixed") == 0;
  if (!(drawing || mixed) || !ParseBenchNumber(argumentValues[2], &slideCount) ||
      !ParseBenchNumber(argumentValues[3], &slideSize) ||
      !ParseBenchNumber(argumentValues[4], &seed) || slideCount == 0 ||
      slideSize < kSmallestBenchSlideSize) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    LibraryBuilder library;
    std::size_t recordCount = 0;
    for (std::uint64_t index = 0; index < slideCount; ++index) {
      BenchSlideCounts counts;
      const SlideBuilder slide = drawing ? MakeDrawingSlide(slideSize, seed + index, &counts)
                                         : MakeBenchSlide(slideSize, seed + index, &counts);
      slide.WriteTo(std::string(argumentValues[5]) + "/" + NumberedSlideName('S', index) +
                    ".SLD");
      library.Slide(NumberedSlideName('S', index), slide.Bytes());
      recordCount += counts.recordCount;
    }
    library.WriteTo(argumentValues[6]);
    // One line of counts for the benchmark script.
    std::printf("slides %llu records %zu bytes %zu\n",
                static_cast<unsigned long long>(slideCount), recordCount,
                library.Bytes().size());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_bench_slides: %s\n", failure.what());
    return 1;
  }
  return 0;
}
