// SPDX-License-Identifier: MIT
// Writes the slides with fills that real DXF readers and Netpbm's sldtoppm are
// checked against: a library of them, each slide on its own, and the entities
// that slb2dxf /F must write for each.
//
// usage: make_fill_slides DIRECTORY
// The directory receives FILLS.SLB; for every slide NAME, NAME.SLD and
// NAME.entities, whose lines are "SOLID colour x1 y1 x2 y2 x3 y3 x4 y4" or
// "LINE colour x0 y0 x1 y1", the coordinates as hexadecimal floating-point
// literals in drawing units, in file order; and raster.list, the slides that
// hold only fills that the screen and the drawing fill alike.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "programs/common/fill_solids.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

// Not every C++ library defines M_PI.
constexpr double kPi = 3.14159265358979323846;

struct Vertex {
  int x;
  int y;
};

// A slide and what its conversion with /F holds. The SOLIDs' corners come
// from the cut that slb2dxf uses; their scale, order and colour from here.
class FillSlide {
 public:
  FillSlide(std::string name, const SlideHeaderFields& header, bool compareRaster)
      : name_(std::move(name)),
        slide_(header),
        scale_(DrawingScaleOf(header.highX, header.highY, header.aspect)),
        compareRaster_(compareRaster) {}

  FillSlide& Color(std::uint8_t color) {
    slide_.Color(color);
    color_ = color;
    return *this;
  }

  FillSlide& Line(int x0, int y0, int x1, int y1) {
    slide_.Vector(Pixel(x0), Pixel(y0), Pixel(x1), Pixel(y1));
    char text[160];
    std::snprintf(text, sizeof text, "LINE %u %a %a %a %a\n", color_, x0 * scale_.x,
                  y0 * scale_.y, x1 * scale_.x, y1 * scale_.y);
    entities_ += text;
    return *this;
  }

  // A closed chain of lines through the vertices.
  FillSlide& Outline(const std::vector<Vertex>& vertices) {
    for (std::size_t index = 0; index < vertices.size(); ++index) {
      const Vertex& from = vertices[index];
      const Vertex& to = vertices[(index + 1) % vertices.size()];
      Line(from.x, from.y, to.x, to.y);
    }
    return *this;
  }

  FillSlide& Fill(const std::vector<Vertex>& vertices) {
    slide_.FillOpen();
    std::vector<SlidePoint> points;
    for (const Vertex& vertex : vertices) {
      slide_.Fill(Pixel(vertex.x), Pixel(vertex.y));
      points.push_back({Pixel(vertex.x), Pixel(vertex.y)});
    }
    slide_.FillClose();
    if (color_ == 0) return *this;
    FillSolid solids[kMostFillSolids];
    const std::size_t solidCount = CutFill({points.data(), points.size(), color_}, solids);
    for (std::size_t index = 0; index < solidCount; ++index) {
      const SolidCorner* c = solids[index].corners;
      char text[320];
      std::snprintf(text, sizeof text, "SOLID %u %a %a %a %a %a %a %a %a\n", color_,
                    c[0].x * scale_.x, c[0].y * scale_.y, c[1].x * scale_.x, c[1].y * scale_.y,
                    c[2].x * scale_.x, c[2].y * scale_.y, c[3].x * scale_.x, c[3].y * scale_.y);
      entities_ += text;
    }
    return *this;
  }

  FillSlide& End() {
    slide_.End();
    return *this;
  }

  const std::string& Name() const { return name_; }
  const std::string& Bytes() const { return slide_.Bytes(); }
  void WriteTo(const std::string& path) const { slide_.WriteTo(path); }
  const std::string& Entities() const { return entities_; }
  bool CompareRaster() const { return compareRaster_; }

 private:
  static std::int16_t Pixel(int coordinate) { return static_cast<std::int16_t>(coordinate); }

  std::string name_;
  SlideBuilder slide_;
  DrawingScale scale_;
  bool compareRaster_;
  std::uint16_t color_ = 7;
  std::string entities_;
};

std::vector<Vertex> Round(int count, double centreX, double centreY, double radius,
                          double innerRadius, double turn) {
  std::vector<Vertex> vertices;
  for (int index = 0; index < count; ++index) {
    const double angle = turn + 2.0 * kPi * index / count;
    const double r = index % 2 == 1 ? innerRadius : radius;
    vertices.push_back({static_cast<int>(std::lround(centreX + r * std::cos(angle))),
                        static_cast<int>(std::lround(centreY + r * std::sin(angle)))});
  }
  return vertices;
}

std::vector<Vertex> Reversed(std::vector<Vertex> vertices) {
  return {vertices.rbegin(), vertices.rend()};
}

// Simple polygons of every kind the cut meets, either way round, some over
// others, on the 4:3 screen whose two scale factors differ. sldtoppm draws
// fills of up to ten vertices.
FillSlide Shapes() {
  FillSlide slide("SHAPES", SlideHeaderFields{}, true);
  slide.Color(1).Fill({{20, 20}, {120, 30}, {60, 110}});
  slide.Color(2).Fill(Reversed({{140, 20}, {240, 20}, {240, 100}, {140, 100}}));
  slide.Color(3).Fill({{260, 20}, {310, 60}, {360, 20}, {310, 120}});
  slide.Color(4).Fill({{380, 20}, {480, 20}, {480, 50}, {410, 50}, {410, 130}, {380, 130}});
  slide.Color(5).Fill(Round(10, 560, 70, 55, 55, 0.3));
  slide.Color(6).Fill(Round(10, 80, 220, 70, 25, 0.0));
  slide.Color(30).Fill(Reversed(Round(8, 240, 220, 70, 35, 0.1)));
  // A comb of ten vertices, its teeth pointing up.
  slide.Color(40).Fill({{330, 160},
                        {470, 160},
                        {470, 280},
                        {450, 280},
                        {450, 190},
                        {400, 190},
                        {400, 280},
                        {380, 280},
                        {380, 190},
                        {330, 190}});
  // Points on the sides, a corner twice, and a spike out and back.
  slide.Color(90).Fill({{500, 160},
                        {560, 160},
                        {620, 160},
                        {620, 220},
                        {620, 220},
                        {620, 280},
                        {600, 280},
                        {600, 330},
                        {600, 280},
                        {500, 280}});
  // Later fills cover earlier ones, as on the screen.
  slide.Color(140).Fill({{20, 330}, {300, 330}, {300, 460}, {20, 460}});
  slide.Color(200).Fill({{100, 300}, {200, 470}, {40, 400}});
  slide.Color(250).Fill(Round(9, 250, 400, 60, 60, 0.2));
  slide.Color(7).Fill({{320, 340}, {630, 470}, {330, 470}});
  return slide.End();
}

// The format's largest fills, of fifteen vertices: convex, a star, a comb.
FillSlide Largest() {
  FillSlide slide("LARGEST", SlideHeaderFields{}, false);
  slide.Color(5).Fill(Round(15, 110, 120, 100, 100, 0.3));
  slide.Color(6).Fill(Reversed(Round(15, 330, 120, 100, 40, 0.0)));
  slide.Color(40).Fill({{430, 260},
                        {630, 260},
                        {630, 460},
                        {610, 460},
                        {610, 300},
                        {580, 300},
                        {580, 460},
                        {560, 460},
                        {560, 300},
                        {530, 300},
                        {530, 460},
                        {510, 460},
                        {510, 300},
                        {480, 300},
                        {480, 460}});
  return slide.End();
}

// Outlines that cross themselves where every crossing parts two lobes, which
// the screen and the cut both fill whole.
FillSlide Crossed() {
  FillSlide slide("CROSSED", SlideHeaderFields{}, true);
  slide.Color(1).Fill({{20, 20}, {220, 220}, {220, 20}, {20, 220}});
  slide.Color(2).Fill({{260, 30}, {441, 200}, {430, 20}, {250, 187}});
  slide.Color(3).Fill({{470, 20}, {620, 230}, {620, 100}, {540, 140}, {470, 230}, {620, 20}});
  slide.Color(4).Fill(Reversed({{30, 300}, {300, 460}, {300, 300}, {30, 460}}));
  slide.Color(5).Fill({{340, 300}, {620, 470}, {620, 300}, {480, 385}, {340, 470}});
  return slide.End();
}

int Side(Vertex o, Vertex a, Vertex b) {
  const long long turn = static_cast<long long>(a.x - o.x) * (b.y - o.y) -
                         static_cast<long long>(a.y - o.y) * (b.x - o.x);
  return (turn > 0) - (turn < 0);
}

bool Within(Vertex a, Vertex b, Vertex point) {
  return std::min(a.x, b.x) <= point.x && point.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= point.y && point.y <= std::max(a.y, b.y);
}

// Whether the segments a b and c d have a point in common.
bool Meet(Vertex a, Vertex b, Vertex c, Vertex d) {
  const int c1 = Side(a, b, c), d1 = Side(a, b, d), a1 = Side(c, d, a), b1 = Side(c, d, b);
  if (c1 * d1 < 0 && a1 * b1 < 0) return true;
  return (c1 == 0 && Within(a, b, c)) || (d1 == 0 && Within(a, b, d)) ||
         (a1 == 0 && Within(c, d, a)) || (b1 == 0 && Within(c, d, b));
}

// No two edges meet but neighbours at their common vertex, and no three
// vertices in a row lie on one line.
bool IsSimple(const std::vector<Vertex>& vertices) {
  const std::size_t count = vertices.size();
  for (std::size_t first = 0; first < count; ++first) {
    const Vertex a = vertices[first];
    const Vertex b = vertices[(first + 1) % count];
    if (Side(a, b, vertices[(first + 2) % count]) == 0) return false;
    for (std::size_t second = first + 2; second < count; ++second) {
      if (first == 0 && second == count - 1) continue;
      if (Meet(a, b, vertices[second], vertices[(second + 1) % count])) return false;
    }
  }
  return true;
}

// Many random simple polygons on a portrait screen, where X scales instead of
// Y: vertices round a centre at rising angles, those that rounding to pixels
// makes touch or cross left out.
FillSlide Random() {
  FillSlide slide("RANDOM", Screen(479, 639, 7500000), true);
  std::mt19937 random(20241224);
  for (int fill = 0; fill < 300;) {
    const auto count = static_cast<int>(3 + random() % 8);
    std::vector<double> angles;
    for (int index = 0; index < count; ++index) {
      angles.push_back(static_cast<double>(random() % 3600) / 3600.0 * 2.0 * kPi);
    }
    std::sort(angles.begin(), angles.end());
    const double centreX = 40.0 + static_cast<double>(random() % 400);
    const double centreY = 40.0 + static_cast<double>(random() % 560);
    std::vector<Vertex> vertices;
    for (double angle : angles) {
      const double radius = 4.0 + static_cast<double>(random() % 36);
      vertices.push_back({static_cast<int>(std::lround(centreX + radius * std::cos(angle))),
                          static_cast<int>(std::lround(centreY + radius * std::sin(angle)))});
    }
    const auto color = static_cast<std::uint8_t>(1 + random() % 255);
    if (!IsSimple(vertices)) continue;
    if (random() % 2 == 1) vertices = Reversed(vertices);
    slide.Color(color).Fill(vertices);
    ++fill;
  }
  return slide.End();
}

// A north arrow: a circle and half an arrow as lines, the other half and the
// letter as fills, the way plan symbols are recorded.
FillSlide North() {
  FillSlide slide("NORTH", SlideHeaderFields{}, false);
  slide.Color(7).Outline(Round(32, 320, 210, 150, 150, 0.0));
  const Vertex tip{320, 395};
  const Vertex centre{320, 165};
  slide.Color(1).Fill({tip, {255, 60}, centre});
  slide.Outline({tip, centre, {385, 60}});
  // The letter N, one concave polygon of ten vertices.
  slide.Color(2).Fill({{296, 410},
                       {308, 410},
                       {308, 448},
                       {332, 410},
                       {344, 410},
                       {344, 470},
                       {332, 470},
                       {332, 432},
                       {308, 470},
                       {296, 470}});
  return slide.End();
}

// Fills in colour 0, which the screen draws as background: never written.
FillSlide Background() {
  FillSlide slide("BACKGROUND", SlideHeaderFields{}, false);
  slide.Color(3).Fill({{100, 100}, {500, 100}, {500, 400}, {100, 400}});
  slide.Color(0).Fill({{200, 200}, {400, 200}, {400, 300}, {200, 300}});
  slide.Color(0).Line(100, 100, 500, 400);
  slide.Color(5).Line(100, 400, 500, 100);
  return slide.End();
}

// The screen's extremes on a screen of one pixel: corners up to 32768 units.
// A vertex's Y is never negative: such a record opens or closes a fill.
FillSlide Extremes() {
  FillSlide slide("EXTREMES", Screen(1, 1, 10000000), false);
  slide.Color(255).Fill({{-32768, 0}, {32767, 0}, {32767, 32767}});
  slide.Fill({{-32768, 16384}, {0, 32767}, {32767, 16384}, {0, 0}});
  return slide.End();
}

// A star drawn in one stroke: the screen leaves its middle empty, the cut
// fills it, so its pixels are not compared.
FillSlide Star() {
  FillSlide slide("STAR", SlideHeaderFields{}, false);
  slide.Color(6).Fill({{320, 450}, {420, 50}, {100, 300}, {540, 300}, {220, 50}});
  return slide.End();
}

bool WriteText(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const bool written = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && written;
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argumentValues[0]);
    return 2;
  }
  const std::string directory = argumentValues[1];
  const std::vector<FillSlide> slides = {Shapes(), Largest(),    Crossed(),  Random(),
                                         North(),  Background(), Extremes(), Star()};
  LibraryBuilder library;
  std::string rasterList;
  try {
    for (const FillSlide& slide : slides) {
      library.Slide(slide.Name(), slide.Bytes());
      slide.WriteTo(directory + "/" + slide.Name() + ".SLD");
      if (!WriteText(directory + "/" + slide.Name() + ".entities", slide.Entities())) {
        std::fprintf(stderr, "cannot write %s.entities\n", slide.Name().c_str());
        return 1;
      }
      if (slide.CompareRaster()) rasterList += slide.Name() + "\n";
    }
    library.WriteTo(directory + "/FILLS.SLB");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return 1;
  }
  if (!WriteText(directory + "/raster.list", rasterList)) return 1;
  return 0;
}
