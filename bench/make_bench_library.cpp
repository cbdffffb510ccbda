// SPDX-License-Identifier: MIT
// Writes a benchmark slide library: SLIDE_COUNT generated slides of
// SLIDE_SIZE bytes each, the same bytes for the same seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_slide.h"
#include "tests/support/library_builder.h"

namespace {

constexpr char kUsage[] =
    "usage: make_bench_library SLIDE_COUNT SLIDE_SIZE SEED LIBRARY_FILE\n";

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t slideCount = 0;
  std::uint64_t slideSize = 0;
  std::uint64_t seed = 0;
  if (argumentCount != 5 || !ParseBenchNumber(argumentValues[1], &slideCount) ||
      !ParseBenchNumber(argumentValues[2], &slideSize) ||
      !ParseBenchNumber(argumentValues[3], &seed) || slideCount == 0 ||
      slideSize < kSmallestBenchSlideSize) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    LibraryBuilder library;
    std::size_t recordCount = 0;
    for (std::uint64_t index = 0; index < slideCount; ++index) {
      BenchSlideCounts counts;
      library.Slide(NumberedSlideName('S', index),
                    MakeBenchSlide(slideSize, seed + index, &counts).Bytes());
      recordCount += counts.recordCount;
    }
    library.WriteTo(argumentValues[4]);
    // One line of counts for the benchmark script.
    std::printf("slides %llu records %zu bytes %zu\n",
                static_cast<unsigned long long>(slideCount), recordCount,
                library.Bytes().size());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_bench_library: %s\n", failure.what());
    return 1;
  }
  return 0;
}
