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
  const bool drawing = argumentCount == 7 && std::strcmp(argumentValues[1], "drawing") == 0;
  const bool mixed = argumentCount == 7 && std::strcmp(argumentValues[1], "mixed") == 0;
  if (!(drawing || mixed) || !ParseNumber(argumentValues[2], &slideCount) ||
      !ParseNumber(argumentValues[3], &slideSize) || !ParseNumber(argumentValues[4], &seed) ||
      slideCount == 0 || slideSize < kSmallestBenchSlideSize) {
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
      slide.WriteTo(std::string(argumentValues[5]) + "/" + SlideName(index) + ".SLD");
      library.Slide(SlideName(index), slide.Bytes());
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
