// SPDX-License-Identifier: MIT
// Generated slides, the same bytes for the same seed: a realistic mix of
// records, and drawings of entities.
#include "bench/bench_slide.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// Record kinds by weight per event. A fill event is a whole fill (opening
// record, 1 to 15 vertices, closing record), ten records on average, so the
// weights give about 30 % full vectors, 33 % offset vectors, 27 %
// common-endpoint vectors and 4 %, 3 % and 3 % colours, ignored and fill records.
constexpr int kFullVectorWeight = 300;
constexpr int kOffsetVectorWeight = 330;
constexpr int kCommonEndpointWeight = 270;
constexpr int kColorWeight = 40;
constexpr int kIgnoredWeight = 30;
constexpr int kFillWeight = 3;
constexpr int kTotalWeight = kFullVectorWeight + kOffsetVectorWeight + kCommonEndpointWeight +
                             kColorWeight + kIgnoredWeight + kFillWeight;

constexpr int kMostVertices = 15;
// One full vector in this many ends up to this far past the screen's edges.
constexpr int kOffScreenOneIn = 200;
constexpr int kOffScreenReach = 100;

// The largest event (a fill of 17 records of 6 bytes) fits in this room, and
// what is left after the last event is padded exactly.
constexpr std::size_t kPaddingRoom = 128;
constexpr std::size_t kEndRecordSize = 2;
constexpr std::size_t kIgnoredRecordSize = 2;

// An offset that keeps coordinate + offset within 0..limit - 1; offsets are
// far smaller than half the screen, so turning one round always lands inside.
int KeptInside(int coordinate, int offset, int limit) {
  const int moved = coordinate + offset;
  return moved >= 0 && moved < limit ? offset : -offset;
}

class BenchSlideWriter {
 public:
  BenchSlideWriter(std::uint64_t seed, BenchSlideCounts* counts)
      : random_(seed), counts_(counts) {}

  SlideBuilder& Slide() { return slide_; }

  void AddEvent() {
    int pick = random_.Between(0, kTotalWeight - 1);
    if ((pick -= kFullVectorWeight) < 0) return AddFullVector();
    if ((pick -= kOffsetVectorWeight) < 0) return AddOffsetVector();
    if ((pick -= kCommonEndpointWeight) < 0) return AddPolylineStep();
    if ((pick -= kColorWeight) < 0) return AddColor();
    if ((pick -= kIgnoredWeight) < 0) return AddIgnored();
    AddFill();
  }

  // One entity of a drawing: a run of records of one kind, sometimes in a
  // colour of its own.
  void AddEntity() {
    if (random_.Between(0, 3) == 0) AddColor();
    const int pick = random_.Between(0, 99);
    if (pick < 60) {
      AddFullVector();
      for (int step = random_.Between(4, 40); step > 0; --step) AddPolylineStep();
    } else if (pick < 85) {
      for (int line = random_.Between(2, 8); line > 0; --line) AddOffsetVector();
    } else {
      for (int line = random_.Between(1, 4); line > 0; --line) AddFullVector();
    }
  }

  // Fills byteCount bytes exactly: one common-endpoint step when the count is
  // odd, ignored records for the rest; byteCount is not 1.
  void Pad(std::size_t byteCount) {
    if (byteCount % 2 == 1) {
      AddCommonEndpoint(lastX_ < kScreenWidth - 1 ? 1 : -1, 0);
      byteCount -= 3;
    }
    for (; byteCount > 0; byteCount -= kIgnoredRecordSize) AddIgnored();
  }

  void End() {
    slide_.End();
    ++counts_->recordCount;
  }

 private:
  // Polylines advance in small steps, now and then in a long one.
  int PolylineStep() {
    return random_.Between(0, 9) == 0 ? random_.Between(-127, 127) : random_.Between(-24, 24);
  }

  void AddCommonEndpoint(int stepX, int stepY) {
    const int dx = KeptInside(lastX_, stepX, kScreenWidth);
    const int dy = KeptInside(lastY_, stepY, kScreenHeight);
    slide_.CommonEndpoint(static_cast<std::int8_t>(dx), static_cast<std::int8_t>(dy));
    lastX_ += dx;
    lastY_ += dy;
    Count(counts_->commonEndpointCount);
  }

  // Two statements: the order of the draws must not depend on the compiler.
  void AddPolylineStep() {
    const int stepX = PolylineStep();
    const int stepY = PolylineStep();
    AddCommonEndpoint(stepX, stepY);
  }

  void AddFullVector() {
    const int fromX = random_.Between(0, kScreenWidth - 1);
    const int fromY = random_.Between(0, kScreenHeight - 1);
    int toX = 0;
    int toY = 0;
    if (random_.Between(1, kOffScreenOneIn) == 1) {
      toX = random_.Between(-kOffScreenReach, kScreenWidth - 1 + kOffScreenReach);
      toY = random_.Between(-kOffScreenReach, kScreenHeight - 1 + kOffScreenReach);
    } else {
      toX = fromX + KeptInside(fromX, random_.Between(-160, 160), kScreenWidth);
      toY = fromY + KeptInside(fromY, random_.Between(-160, 160), kScreenHeight);
    }
    slide_.Vector(static_cast<std::int16_t>(fromX), static_cast<std::int16_t>(fromY),
                  static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY));
    lastX_ = fromX;
    lastY_ = fromY;
    Count(counts_->fullVectorCount);
  }

  // The start moves a little from the last point, the end lies anywhere
  // within an offset's reach of it (both measured from the last point).
  void AddOffsetVector() {
    const int fromDx = KeptInside(lastX_, random_.Between(-16, 16), kScreenWidth);
    const int fromDy = KeptInside(lastY_, random_.Between(-16, 16), kScreenHeight);
    const int toDx = KeptInside(lastX_, random_.Between(-127, 127), kScreenWidth);
    const int toDy = KeptInside(lastY_, random_.Between(-127, 127), kScreenHeight);
    slide_.OffsetVector(static_cast<std::int8_t>(fromDx), static_cast<std::int8_t>(fromDy),
                        static_cast<std::int8_t>(toDx), static_cast<std::int8_t>(toDy));
    lastX_ += fromDx;
    lastY_ += fromDy;
    Count(counts_->offsetVectorCount);
  }

  // Mostly the seven standard colours.
  void AddColor() {
    const int color =
        random_.Between(1, 100) <= 85 ? random_.Between(1, 7) : random_.Between(8, 255);
    slide_.Color(static_cast<std::uint8_t>(color));
    Count(counts_->colorCount);
  }

  void AddIgnored() {
    const int kind = random_.Between(kFirstIgnoredKind, kLastIgnoredKind);
    const int low = random_.Between(0, 255);
    slide_.Ignored(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(low));
    Count(counts_->ignoredCount);
  }

  void AddFill() {
    slide_.FillOpen();
    Count(counts_->fillRecordCount);
    const int vertexCount = random_.Between(1, kMostVertices);
    for (int vertex = 0; vertex < vertexCount; ++vertex) {
      const int x = random_.Between(0, kScreenWidth - 1);
      const int y = random_.Between(0, kScreenHeight - 1);
      slide_.Fill(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      Count(counts_->fillRecordCount);
    }
    slide_.FillClose();
    Count(counts_->fillRecordCount);
  }

  void Count(std::size_t& kindCount) {
    ++kindCount;
    ++counts_->recordCount;
  }

  SlideBuilder slide_;
  BenchRandom random_;
  BenchSlideCounts* counts_;
  int lastX_ = 0;
  int lastY_ = 0;
};

// The largest entity (a colour record, a full vector and 40 steps) fits in
// this room before the padding.
constexpr std::size_t kEntityRoom = 2 + 8 + 40 * 3 + kPaddingRoom;

}  // namespace

SlideBuilder MakeBenchSlide(std::size_t sizeInBytes, std::uint64_t seed,
                            BenchSlideCounts* counts) {
  if (sizeInBytes < kSmallestBenchSlideSize) {
    throw std::invalid_argument("a benchmark slide needs at least 64 bytes");
  }
  BenchSlideCounts ownCounts;
  if (counts == nullptr) counts = &ownCounts;
  *counts = {};
  BenchSlideWriter writer(seed, counts);
  while (writer.Slide().Bytes().size() + kPaddingRoom < sizeInBytes) writer.AddEvent();
  writer.Pad(sizeInBytes - writer.Slide().Bytes().size() - kEndRecordSize);
  writer.End();
  return writer.Slide();
}

SlideBuilder MakeDrawingSlide(std::size_t sizeInBytes, std::uint64_t seed,
                              BenchSlideCounts* counts) {
  if (sizeInBytes < kSmallestBenchSlideSize) {
    throw std::invalid_argument("a benchmark slide needs at least 64 bytes");
  }
  BenchSlideCounts ownCounts;
  if (counts == nullptr) counts = &ownCounts;
  *counts = {};
  BenchSlideWriter writer(seed, counts);
  while (writer.Slide().Bytes().size() + kEntityRoom < sizeInBytes) writer.AddEntity();
  while (writer.Slide().Bytes().size() + kPaddingRoom < sizeInBytes) writer.AddEvent();
  writer.Pad(sizeInBytes - writer.Slide().Bytes().size() - kEndRecordSize);
  writer.End();
  return writer.Slide();
}

bool ParseBenchNumber(const char* text, std::uint64_t* value) {
  char* end = nullptr;
  *value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0';
}

std::string NumberedSlideName(char initial, std::uint64_t index) {
  char name[24];
  std::snprintf(name, sizeof name, "%c%04llu", initial,
                static_cast<unsigned long long>(index + 1));
  return name;
}
