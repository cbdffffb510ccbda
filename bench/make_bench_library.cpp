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

bool ParseNumber(const char* text, std::uint64_t* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

// S0001, S0002, ...: the names a symbol catalogue would give.
std::string SlideName(std::uint64_t index) {
  char name[24];
  std::snprintf(name, sizeof name, "S%04llu", static_cast<unsigned long long>(index + 1));
  return name;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t slideCount = 0;
  std::uint64_t slideSize = 0;
  std::uint64_t seed = 0;
  if (argumentCount != 5 || !ParseNumber(argumentValues[1], &slideCount) ||
      !ParseNumber(argumentValues[2], &slideSize) || !ParseNumber(argumentValues[3], &seed) ||
      slideCount == 0 || slideSize < kSmallestBenchSlideSize) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    LibraryBuilder library;
    std::size_t recordCount = 0;
    for (std::uint64_t index = 0; index < slideCount; ++index) {
      BenchSlideCounts counts;
      library.Slide(SlideName(index), MakeBenchSlide(slideSize, seed + index, &counts).Bytes());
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
