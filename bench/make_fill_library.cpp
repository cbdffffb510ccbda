// SPDX-License-Identifier: MIT
// Writes a benchmark slide library of slides made mostly of fills, the way
// plan symbols with solid areas record them: SLIDE_COUNT slides of about
// SLIDE_SIZE bytes each, the same bytes for the same seed. OUTLINES "drawn"
// records each fill's outline as vectors after it, as a screen that fills
// also draws the edges; "bare" records the fills alone.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "bench/bench_slide.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// Not every C++ library defines M_PI.
constexpr double kPi = 3.14159265358979323846;

constexpr char kUsage[] =
    "usage: make_fill_library SLIDE_COUNT SLIDE_SIZE SEED drawn|bare LIBRARY_FILE\n";

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr std::size_t kSmallestSlideSize = 64;

// Shapes by weight: triangles and quadrilaterals most (solids, traces, wide
// polyline segments), then larger polygons, half of them convex (dots, round
// ends) and half concave stars (lettering, arrow heads), a few that cross
// themselves, and outline vectors of their own.
constexpr int kTriangleWeight = 25;
constexpr int kQuadrilateralWeight = 40;
constexpr int kLargerWeight = 12;
constexpr int kLargestWeight = 3;
constexpr int kBowTieWeight = 2;
constexpr int kOutlineWeight = 13;
constexpr int kColorWeight = 5;
constexpr int kTotalWeight = kTriangleWeight + kQuadrilateralWeight + kLargerWeight +
                             kLargestWeight + kBowTieWeight + kOutlineWeight + kColorWeight;

struct Counts {
  std::size_t recordCount = 0;
  std::size_t fillRecordCount = 0;
  std::size_t fillCount = 0;
};

class FillSlideWriter {
 public:
  FillSlideWriter(std::uint64_t seed, bool outlines, Counts* counts)
      : random_(seed), outlines_(outlines), counts_(counts) {}

  SlideBuilder& Slide() { return slide_; }

  void AddShape() {
    int pick = random_.Between(0, kTotalWeight - 1);
    if ((pick -= kTriangleWeight) < 0) return AddRound(3, 3, false);
    if ((pick -= kQuadrilateralWeight) < 0) return AddQuadrilateral();
    if ((pick -= kLargerWeight) < 0) return AddRound(5, 10, pick % 2 == 0);
    if ((pick -= kLargestWeight) < 0) return AddRound(11, 15, pick % 2 == 0);
    if ((pick -= kBowTieWeight) < 0) return AddBowTie();
    if ((pick -= kOutlineWeight) < 0) return AddOutline();
    slide_.Color(static_cast<std::uint8_t>(random_.Between(1, 255)));
    ++counts_->recordCount;
  }

  void End() {
    slide_.End();
    ++counts_->recordCount;
  }

 private:
  struct Point {
    int x;
    int y;
  };

  Point Centre() {
    return {random_.Between(40, kScreenWidth - 41), random_.Between(40, kScreenHeight - 41)};
  }

  void AddFill(const std::vector<Point>& vertices) {
    slide_.FillOpen();
    for (const Point& vertex : vertices) {
      slide_.Fill(static_cast<std::int16_t>(vertex.x), static_cast<std::int16_t>(vertex.y));
    }
    slide_.FillClose();
    counts_->recordCount += vertices.size() + 2;
    counts_->fillRecordCount += vertices.size() + 2;
    ++counts_->fillCount;
    if (outlines_) AddEdges(vertices);
  }

  // The outline as one full vector and a common-endpoint step to each vertex.
  void AddEdges(const std::vector<Point>& vertices) {
    const Point& first = vertices[0];
    const Point& second = vertices[1];
    slide_.Vector(static_cast<std::int16_t>(first.x), static_cast<std::int16_t>(first.y),
                  static_cast<std::int16_t>(second.x), static_cast<std::int16_t>(second.y));
    for (std::size_t index = 2; index <= vertices.size(); ++index) {
      const Point& from = vertices[index - 1];
      const Point& to = vertices[index % vertices.size()];
      slide_.CommonEndpoint(static_cast<std::int8_t>(to.x - from.x),
                            static_cast<std::int8_t>(to.y - from.y));
    }
    counts_->recordCount += vertices.size();
  }

  // Vertices round a centre at rising angles, every other one further in
  // where the polygon is to be concave.
  void AddRound(int fewest, int most, bool concave) {
    const int count = random_.Between(fewest, most);
    const Point centre = Centre();
    const int radius = random_.Between(6, 36);
    const double turn = random_.Between(0, 359) * kPi / 180.0;
    std::vector<Point> vertices;
    for (int index = 0; index < count; ++index) {
      const double angle = turn + 2.0 * kPi * index / count;
      const int r = concave && index % 2 == 1 ? radius / 2 : radius;
      vertices.push_back({centre.x + static_cast<int>(std::lround(r * std::cos(angle))),
                          centre.y + static_cast<int>(std::lround(r * std::sin(angle)))});
    }
    AddFill(vertices);
  }

  // A segment of a wide line: a rectangle along a random direction.
  void AddQuadrilateral() {
    const Point from = Centre();
    const int dx = random_.Between(-30, 30);
    const int dy = random_.Between(-30, 30);
    const int halfWidth = random_.Between(1, 4);
    const double length = std::max(1.0, std::hypot(dx, dy));
    const int nx = static_cast<int>(std::lround(-dy / length * halfWidth));
    const int ny = static_cast<int>(std::lround(dx / length * halfWidth));
    AddFill({{from.x + nx, from.y + ny},
             {from.x + dx + nx, from.y + dy + ny},
             {from.x + dx - nx, from.y + dy - ny},
             {from.x - nx, from.y - ny}});
  }

  // A solid whose corners were given across.
  void AddBowTie() {
    const Point centre = Centre();
    const int size = random_.Between(4, 30);
    AddFill({{centre.x - size, centre.y - size},
             {centre.x + size, centre.y + size},
             {centre.x + size, centre.y - size},
             {centre.x - size, centre.y + size}});
  }

  // A short outline: a full vector, then common-endpoint steps.
  void AddOutline() {
    Point at = Centre();
    const Point to{at.x + random_.Between(-20, 20), at.y + random_.Between(-20, 20)};
    slide_.Vector(static_cast<std::int16_t>(at.x), static_cast<std::int16_t>(at.y),
                  static_cast<std::int16_t>(to.x), static_cast<std::int16_t>(to.y));
    at = to;
    ++counts_->recordCount;
    for (int step = random_.Between(1, 4); step > 0; --step) {
      slide_.CommonEndpoint(static_cast<std::int8_t>(random_.Between(-20, 20)),
                            static_cast<std::int8_t>(random_.Between(-20, 20)));
      ++counts_->recordCount;
    }
  }

  BenchRandom random_;
  bool outlines_;
  Counts* counts_;
  SlideBuilder slide_;
};

}  // namespace

int main(int argumentCount, char** argumentValues) {
  std::uint64_t slideCount = 0;
  std::uint64_t slideSize = 0;
  std::uint64_t seed = 0;
  const std::string outlines = argumentCount == 6 ? argumentValues[4] : "";
  if (argumentCount != 6 || !ParseBenchNumber(argumentValues[1], &slideCount) ||
      !ParseBenchNumber(argumentValues[2], &slideSize) ||
      !ParseBenchNumber(argumentValues[3], &seed) || slideCount == 0 ||
      slideSize < kSmallestSlideSize || (outlines != "drawn" && outlines != "bare")) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  try {
    LibraryBuilder library;
    Counts counts;
    for (std::uint64_t index = 0; index < slideCount; ++index) {
      FillSlideWriter writer(seed + index, outlines == "drawn", &counts);
      while (writer.Slide().Bytes().size() + 128 < slideSize) writer.AddShape();
      writer.End();
      library.Slide(NumberedSlideName('F', index), writer.Slide().Bytes());
    }
    library.WriteTo(argumentValues[5]);
    // One line of counts for the benchmark script.
    std::printf("slides %llu records %zu fillrecords %zu fills %zu bytes %zu\n",
                static_cast<unsigned long long>(slideCount), counts.recordCount,
                counts.fillRecordCount, counts.fillCount, library.Bytes().size());
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "make_fill_library: %s\n", failure.what());
    return 1;
  }
  return 0;
}
