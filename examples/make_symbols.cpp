// SPDX-License-Identifier: MIT
// Writes the slides of the bundled example library, four plan symbols, each
// a slide file of its own in the folder given; sld2slb makes the library.
//
// Every slide fills a 640 x 480 screen with a 4:3 aspect, Y upwards; outlines
// are full vectors, arcs chains of common-endpoint vectors.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "tests/support/slide_builder.h"

namespace {

constexpr std::uint8_t kWhite = 7;
constexpr std::uint8_t kRed = 1;
constexpr std::uint8_t kGreen = 3;
constexpr std::uint8_t kBlue = 5;

// Steps of a quarter circle of radius 1000: cos of 0, 11.25, ..., 90 degrees.
constexpr int kCosines[] = {1000, 981, 924, 831, 707, 556, 383, 195, 0};

std::int16_t Scaled(int radius, int thousandths) {
  return static_cast<std::int16_t>((radius * thousandths + 500) / 1000);
}

// A quarter arc counter-clockwise from +X around (x, y), as one full vector
// and common-endpoint vectors, which all stay within an offset's reach.
void QuarterArc(SlideBuilder& slide, int x, int y, int radius) {
  int lastX = x + radius;
  int lastY = y;
  slide.Vector(static_cast<std::int16_t>(lastX), static_cast<std::int16_t>(lastY),
               static_cast<std::int16_t>(lastX), static_cast<std::int16_t>(lastY));
  for (int step = 1; step <= 8; ++step) {
    const int nextX = x + Scaled(radius, kCosines[step]);
    const int nextY = y + Scaled(radius, kCosines[8 - step]);
    slide.CommonEndpoint(static_cast<std::int8_t>(nextX - lastX),
                         static_cast<std::int8_t>(nextY - lastY));
    lastX = nextX;
    lastY = nextY;
  }
}

void Rectangle(SlideBuilder& slide, std::int16_t x0, std::int16_t y0, std::int16_t x1,
               std::int16_t y1) {
  slide.Vector(x0, y0, x1, y0)
      .Vector(x1, y0, x1, y1)
      .Vector(x1, y1, x0, y1)
      .Vector(x0, y1, x0, y0);
}

// A door of 90 degrees: the wall stubs, the leaf and its swing.
std::string Door() {
  SlideBuilder slide;
  slide.Color(kWhite);
  Rectangle(slide, 40, 100, 140, 130);
  Rectangle(slide, 500, 100, 600, 130);
  slide.Color(kGreen)
      .Vector(140, 130, 140, 460)
      .Vector(140, 460, 150, 460)
      .Vector(150, 460, 150, 130);
  slide.Color(kRed);
  QuarterArc(slide, 140, 130, 360);
  return slide.End().Bytes();
}

// A window in a wall: the wall ends, the frame and the two panes.
std::string Window() {
  SlideBuilder slide;
  slide.Color(kWhite);
  Rectangle(slide, 40, 200, 160, 280);
  Rectangle(slide, 480, 200, 600, 280);
  slide.Color(kBlue);
  Rectangle(slide, 160, 200, 480, 280);
  slide.Vector(160, 230, 480, 230).Vector(160, 250, 480, 250);
  return slide.End().Bytes();
}

// A north arrow with its filled head and the letter N.
std::string North() {
  SlideBuilder slide;
  slide.Color(kWhite)
      .Vector(320, 60, 320, 420)
      .Vector(320, 420, 270, 300)
      .Vector(270, 300, 320, 330)
      .Vector(320, 330, 370, 300)
      .Vector(370, 300, 320, 420);
  slide.FillOpen().Fill(320, 420).Fill(320, 330).Fill(370, 300).FillClose();
  slide.Color(kRed)
      .Vector(300, 440, 300, 470)
      .Vector(300, 470, 340, 440)
      .Vector(340, 440, 340, 470);
  return slide.End().Bytes();
}

// A straight stair of ten treads with its walking line.
std::string Stair() {
  SlideBuilder slide;
  slide.Color(kWhite);
  Rectangle(slide, 200, 40, 440, 440);
  for (std::int16_t y = 80; y < 440; y += 40) slide.Vector(200, y, 440, y);
  slide.Color(kRed)
      .Vector(320, 60, 320, 400)
      .OffsetVector(-15, -30, 0, 0)
      .CommonEndpoint(15, -30);
  return slide.End().Bytes();
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: make_symbols FOLDER\n");
    return 2;
  }
  const std::string folder = arguments[1];
  const std::pair<const char*, std::string> symbols[] = {
      {"D90", Door()}, {"WINDOW", Window()}, {"NORTH", North()}, {"STAIR", Stair()}};
  for (const auto& [name, bytes] : symbols) {
    std::ofstream slide(folder + "/" + name + ".SLD", std::ios::binary | std::ios::trunc);
    slide << bytes;
    if (!slide.flush()) {
      std::fprintf(stderr, "make_symbols: cannot write %s/%s.SLD\n", folder.c_str(), name);
      return 1;
    }
  }
  return 0;
}
