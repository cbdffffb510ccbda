// SPDX-License-Identifier: MIT
// Generated slides, the same bytes for the same seed: large ones with a
// realistic mix of records, and drawings of entities as a CAD program's
// slide command writes them; the generators' random and parsed numbers and
// slide names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/support/slide_builder.h"

// The generators' random numbers: splitmix64, the same stream for the same
// seed on every platform, unlike the standard distributions.
class BenchRandom {
 public:
  explicit BenchRandom(std::uint64_t seed) : state_(seed) {}

  // The next number of the stream.
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number in lowest..highest, both included.
  int Between(int lowest, int highest) {
    return lowest + static_cast<int>(Next() % static_cast<std::uint64_t>(highest - lowest + 1));
  }

 private:
  std::uint64_t state_;
};

// How many records of each kind a generated slide holds.
struct BenchSlideCounts {
  std::size_t recordCount = 0;  // the end record included
  std::size_t fullVectorCount = 0;
  std::size_t offsetVectorCount = 0;
  std::size_t commonEndpointCount = 0;
  std::size_t colorCount = 0;
  std::size_t fillRecordCount = 0;
  std::size_t ignoredCount = 0;
};

// The smallest size that MakeBenchSlide accepts.
constexpr std::size_t kSmallestBenchSlideSize = 64;

// A slide of exactly sizeInBytes bytes (at least kSmallestBenchSlideSize) on a
// 640 x 480 screen that ends with its end record: by record count about 30 %
// full vectors, 60 % offset and common-endpoint vectors, the rest colours,
// fills of up to 15 vertices and ignored kinds. Points stay on the screen but
// for a few full vectors that reach past its edges.
SlideBuilder MakeBenchSlide(std::size_t sizeInBytes, std::uint64_t seed,
                            BenchSlideCounts* counts = nullptr);

// A slide of exactly sizeInBytes bytes (at least kSmallestBenchSlideSize)
// drawn as a CAD program writes a drawing's entities: each entity a run of
// records of one kind, now and then after a colour record; polylines (a full
// vector, then common-endpoint steps), groups of short lines as offset
// vectors, and lone full vectors.
SlideBuilder MakeDrawingSlide(std::size_t sizeInBytes, std::uint64_t seed,
                              BenchSlideCounts* counts = nullptr);

// True when text is a whole decimal number, stored in value.
bool ParseBenchNumber(const char* text, std::uint64_t* value);

// The name of the slide at index (from 0) of a generated library: initial and
// the number from 1 in four digits or more, "S0001" on, as a symbol catalogue
// names its slides.
std::string NumberedSlideName(char initial, std::uint64_t index);
