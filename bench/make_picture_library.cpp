// SPDX-License-Identifier: MIT
// Writes a benchmark library of drawing-like slides, the same bytes for the
// same seed: SLIDE_COUNT slides of about SLIDE_SIZE bytes each, every point on
// the screen and every fill of 3 or 4 vertices, as plotted symbols and plans
// are, so that any slide reader draws every one of them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "bench/bench_slide.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr char kUsage[] =
    "usage: make_picture_library SLIDE_COUNT SLIDE_SIZE SEED LIBRARY_FILE\n";

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kLongestOffset = 127;
constexpr std::size_t kSmallestSlideSize = 64;

// Cosine and sine of 32 steps round a circle, in thousandths.
constexpr int kCircleSteps = 32;
constexpr int kCosines[kCircleSteps] = {1000,  981,  924,  831,  707,  556,  383,  195,
                                        0,     -195, -383, -556, -707, -831, -924, -981,
                                        -1000, -981, -924, -831, -707, -556, -383, -195,
                                        0,     195,  383,  556,  707,  831,  924,  981};

int Cosine(int step) { return kCosines[step % kCircleSteps]; }
int Sine(int step) { return kCosines[(step + kCircleSteps - kCircleSteps / 4) % kCircleSteps]; }

int Clamped(int value, int limit) { return value < 0 ? 0 : value >= limit ? limit - 1 : value; }

bool WithinOffset(int from, int to) {
  return to - from >= -kLongestOffset - 1 && to - from <= kLongestOffset;
}

// Each segment in the shortest record that says it, as a slide's writer
// chooses: from the last point a common-endpoint vector, near it an offset
// vector, else a full vector drawn from its far end, so that the last point
// is where a chain goes on.
class DrawingSlide {
 public:
  explicit DrawingSlide(std::uint64_t seed) : random_(seed) {}

  SlideBuilder& Slide() { return slide_; }
  std::size_t VectorCount() const { return vectorCount_; }
  std::size_t FillCount() const { return fillCount_; }

  void Segment(int x0, int y0, int x1, int y1) {
    x0 = Clamped(x0, kScreenWidth);
    x1 = Clamped(x1, kScreenWidth);
    y0 = Clamped(y0, kScreenHeight);
    y1 = Clamped(y1, kScreenHeight);
    ++vectorCount_;
    if (x0 == lastX_ && y0 == lastY_ && WithinOffset(x0, x1) && WithinOffset(y0, y1)) {
      slide_.CommonEndpoint(static_cast<std::int8_t>(x1 - x0),
                            static_cast<std::int8_t>(y1 - y0));
      lastX_ = x1;
      lastY_ = y1;
    } else if (WithinOffset(lastX_, x0) && WithinOffset(lastY_, y0) &&
               WithinOffset(lastX_, x1) && WithinOffset(lastY_, y1)) {
      slide_.OffsetVector(static_cast<std::int8_t>(x0 - lastX_),
                          static_cast<std::int8_t>(y0 - lastY_),
                          static_cast<std::int8_t>(x1 - lastX_),
                          static_cast<std::int8_t>(y1 - lastY_));
      lastX_ = x0;
      lastY_ = y0;
    } else {
      // From the far end, so that the next segment of a chain starts at the last point.
      slide_.Vector(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                    static_cast<std::int16_t>(x0), static_cast<std::int16_t>(y0));
      lastX_ = x1;
      lastY_ = y1;
    }
  }

  void AddObject() {
    if (random_.Between(0, 3) == 0) Color();
    const int pick = random_.Between(0, 99);
    if (pick < 25) return Lines();
    if (pick < 40) return Rectangle();
    if (pick < 60) return Circle();
    if (pick < 85) return Text();
    if (pick < 95) return Hatch();
    Arrow();
  }

 private:
  void Color() {
    // Mostly the first colours, now and then one of the scheme.
    const int pick = random_.Between(0, 9);
    const int color = pick < 8 ? random_.Between(1, 7) : random_.Between(8, 255);
    slide_.Color(static_cast<std::uint8_t>(color));
  }

  int X() { return random_.Between(0, kScreenWidth - 1); }
  int Y() { return random_.Between(0, kScreenHeight - 1); }

  // Lines, most along a row or a column, some chained.
  void Lines() {
    int x = X();
    int y = Y();
    for (int count = random_.Between(1, 6); count > 0; --count) {
      int toX = x;
      int toY = y;
      const int way = random_.Between(0, 3);
      if (way == 0) toX = X();
      if (way == 1) toY = Y();
      if (way >= 2) toX = x + random_.Between(-100, 100), toY = y + random_.Between(-100, 100);
      Segment(x, y, toX, toY);
      if (random_.Between(0, 2) != 0)
        x = Clamped(toX, kScreenWidth), y = Clamped(toY, kScreenHeight);
      else
        x = X(), y = Y();
    }
  }

  void Rectangle() {
    const int x = X();
    const int y = Y();
    const int width = random_.Between(5, 200);
    const int height = random_.Between(5, 150);
    Segment(x, y, x + width, y);
    Segment(x + width, y, x + width, y + height);
    Segment(x + width, y + height, x, y + height);
    Segment(x, y + height, x, y);
  }

  void Circle() {
    const int x = random_.Between(70, kScreenWidth - 70);
    const int y = random_.Between(70, kScreenHeight - 70);
    const int radius = random_.Between(3, 60);
    const int steps = radius < 10 ? 8 : radius < 30 ? 16 : 32;
    const int stride = kCircleSteps / steps;
    const int arcSteps = random_.Between(0, 1) == 0 ? steps : steps / 2;
    for (int step = 0; step < arcSteps; ++step) {
      const int from = step * stride;
      const int to = from + stride;
      Segment(x + radius * Cosine(from) / 1000, y + radius * Sine(from) / 1000,
              x + radius * Cosine(to) / 1000, y + radius * Sine(to) / 1000);
    }
  }

  // A line of letters 6 to 12 pixels high, each a few strokes.
  void Text() {
    int x = random_.Between(0, kScreenWidth - 120);
    const int y = random_.Between(0, kScreenHeight - 15);
    const int height = random_.Between(6, 12);
    const int width = height * 2 / 3;
    for (int letter = random_.Between(3, 12); letter > 0; --letter) {
      int penX = x + random_.Between(0, width);
      int penY = y + random_.Between(0, height);
      for (int stroke = random_.Between(2, 6); stroke > 0; --stroke) {
        const int toX = x + random_.Between(0, width);
        const int toY = y + random_.Between(0, height);
        Segment(penX, penY, toX, toY);
        penX = toX;
        penY = toY;
      }
      x += width + 2;
    }
  }

  // Parallel diagonals across a box, as a section's hatch.
  void Hatch() {
    const int x = random_.Between(0, kScreenWidth - 100);
    const int y = random_.Between(0, kScreenHeight - 100);
    const int size = random_.Between(20, 99);
    const int spacing = random_.Between(3, 8);
    for (int along = 0; along < size; along += spacing) {
      Segment(x + along, y, x, y + along);
    }
  }

  // A filled arrow head with its outline.
  void Arrow() {
    const int x = random_.Between(20, kScreenWidth - 20);
    const int y = random_.Between(20, kScreenHeight - 20);
    const int size = random_.Between(4, 15);
    const int points[4][2] = {{x, y},
                              {x - size, y - size / 3},
                              {x - size * 2 / 3, y},
                              {x - size, y + size / 3}};
    const int vertexCount = random_.Between(3, 4);
    slide_.FillOpen();
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      slide_.Fill(static_cast<std::int16_t>(points[vertex][0]),
                  static_cast<std::int16_t>(points[vertex][1]));
    }
    slide_.FillClose();
    ++fillCount_;
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      const int next = (vertex + 1) % vertexCount;
      Segment(points[vertex][0], points[vertex][1], points[next][0], points[next][1]);
    }
  }

  BenchRandom random_;
  SlideBuilder slide_;
  int lastX_ = 0;
  int lastY_ = 0;
  std::size_t vectorCount_ = 0;
  std::size_t fillCount_ = 0;
};

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t slideCount = 0;
  std::uint64_t slideSize = 0;
  std::uint64_t seed = 0;
  if (argumentCount != 5 || !ParseBenchNumber(argumentValues[1], &slideCount) ||
      !ParseBenchNumber(argumentValues[2], &slideSize) ||
      !ParseBenchNumber(argumentValues[3], &seed) || slideCount == 0 ||
      slideSize < kSmallestSlideSize) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    LibraryBuilder library;
    std::size_t vectorCount = 0;
    std::size_t fillCount = 0;
    for (std::uint64_t index = 0; index < slideCount; ++index) {
      DrawingSlide slide(seed * 1000003 + index);
      while (slide.Slide().Bytes().size() + 200 < slideSize) slide.AddObject();
      slide.Slide().End();
      vectorCount += slide.VectorCount();
      fillCount += slide.FillCount();
      library.Slide(NumberedSlideName('S', index), slide.Slide().Bytes());
    }
    library.WriteTo(argumentValues[4]);
    // One line of counts for the benchmark script.
    std::printf("slides %llu vectors %zu fills %zu bytes %zu\n",
                static_cast<unsigned long long>(slideCount), vectorCount, fillCount,
                library.Bytes().size());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_picture_library: %s\n", failure.what());
    return 1;
  }
  return 0;
}
