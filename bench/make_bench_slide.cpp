// SPDX-License-Identifier: MIT
// Writes a benchmark slide of a given size in bytes, the same bytes for the same seed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_slide.h"

namespace {

constexpr char kUsage[] = "usage: make_bench_slide SIZE_IN_BYTES SEED SLIDE_FILE\n";

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t size = 0;
  std::uint64_t seed = 0;
  if (argumentCount != 4 || !ParseBenchNumber(argumentValues[1], &size) ||
      !ParseBenchNumber(argumentValues[2], &seed) || size < kSmallestBenchSlideSize) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    BenchSlideCounts counts;
    const SlideBuilder slide = MakeBenchSlide(size, seed, &counts);
    slide.WriteTo(argumentValues[3]);
    // One line of counts for the benchmark script.
    std::printf(
        "bytes %zu records %zu vectors %zu full %zu offset %zu common %zu color %zu fill %zu "
        "ignored %zu\n",
        slide.Bytes().size(), counts.recordCount, slide.Vectors().size(),
        counts.fullVectorCount, counts.offsetVectorCount, counts.commonEndpointCount,
        counts.colorCount, counts.fillRecordCount, counts.ignoredCount);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_bench_slide: %s\n", failure.what());
    return 1;
  }
  return 0;
}
