// SPDX-License-Identifier: MIT
// Writes the slides that real DXF readers are checked against, each with the
// LINE entities its conversion must hold, in drawing units to the last bit.
//
// For every slide NAME the directory receives NAME.SLD and NAME.lines; each
// line of NAME.lines is "colour x0 y0 x1 y1" with the coordinates as
// hexadecimal floating-point literals, one line per vector in slide order.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

DrawingScale ScaleOf(const SlideHeaderFields& header) {
  return DrawingScaleOf(header.highX, header.highY, header.aspect);
}

bool WriteExpectedLines(const std::string& path, const SlideHeaderFields& header,
                        const std::vector<PixelVector>& vectors) {
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) return false;
  const DrawingScale scale = ScaleOf(header);
  for (const PixelVector& vector : vectors) {
    std::fprintf(file, "%u %a %a %a %a\n", static_cast<unsigned>(vector.color),
                 vector.x0 * scale.x, vector.y0 * scale.y, vector.x1 * scale.x,
                 vector.y1 * scale.y);
  }
  return std::fclose(file) == 0;
}

struct ReaderSlide {
  std::string name;
  SlideHeaderFields header;
  SlideBuilder slide;
};

// A few vectors on a 4:3 screen, one of them in colour 0 and one of zero length.
ReaderSlide Corners() {
  SlideHeaderFields header;
  SlideBuilder slide(header);
  slide.Vector(0, 0, 639, 479)
      .Color(1)
      .Vector(639, 0, 0, 479)
      .Color(0)
      .Vector(320, 240, 320, 240)
      .Color(255)
      .CommonEndpoint(-128, 127)
      .End();
  return {"corners", header, slide};
}

// A portrait screen: the aspect below 1 scales X instead of Y.
ReaderSlide Portrait() {
  SlideHeaderFields header = Screen(479, 639, 7500000);
  SlideBuilder slide(header);
  slide.Vector(0, 0, 479, 639).Color(3).OffsetVector(10, -10, -20, 20).End();
  return {"portrait", header, slide};
}

// A screen of one pixel: coordinates up to 32768 drawing units in magnitude.
ReaderSlide OnePixelScreen() {
  SlideHeaderFields header = Screen(1, 1, 10000000);
  SlideBuilder slide(header);
  slide.Vector(32767, 32767, 0, -32768).Vector(32767, -32768, 1, 1).End();
  return {"one_pixel_screen", header, slide};
}

// A huge aspect: Y coordinates far below the sixth decimal, shown as zeros.
ReaderSlide HugeAspect() {
  SlideHeaderFields header = Screen(32767, 32767, 2147483647);
  SlideBuilder slide(header);
  slide.Vector(32767, 32767, 1, -1).Color(0).Vector(0, -32768, 32767, 0).End();
  return {"huge_aspect", header, slide};
}

// Only the header and the end record: an empty ENTITIES section.
ReaderSlide Empty() {
  SlideHeaderFields header;
  SlideBuilder slide(header);
  slide.End();
  return {"empty", header, slide};
}

std::int8_t RandomOffset(std::mt19937& random) {
  return static_cast<std::int8_t>(static_cast<int>(random() % 256) - 128);
}

std::int16_t RandomCoordinate(std::mt19937& random) {
  return static_cast<std::int16_t>(static_cast<int>(random() % 65536) - 32768);
}

// Thousands of vectors in every record form and every colour 0..255, with
// fills, ignored records, offsets that wrap past 32767 and -32768, and bytes
// after the end record that are never read. The raw engine output is used
// (not a distribution), so the slide is the same on every platform.
ReaderSlide EveryForm() {
  SlideHeaderFields header;
  header.fillWord = 0xFFFF;
  header.testWord = 0x3512;
  SlideBuilder slide(header);
  std::mt19937 random(20240611);
  for (int color = 0; color < 256; ++color) {
    slide.Color(static_cast<std::uint8_t>(color));
    for (int turn = 0; turn < 12; ++turn) {
      switch (random() % 8) {
        case 0:
          slide.Vector(static_cast<std::int16_t>(random() % 32768), RandomCoordinate(random),
                       RandomCoordinate(random), RandomCoordinate(random));
          break;
        case 1:
          slide.Vector(static_cast<std::int16_t>(random() % 640),
                       static_cast<std::int16_t>(random() % 480),
                       static_cast<std::int16_t>(random() % 640),
                       static_cast<std::int16_t>(random() % 480));
          break;
        case 2:
          slide.OffsetVector(RandomOffset(random), RandomOffset(random), RandomOffset(random),
                             RandomOffset(random));
          break;
        case 3:
        case 4: slide.CommonEndpoint(RandomOffset(random), RandomOffset(random)); break;
        case 5:
          slide.Ignored(static_cast<std::uint8_t>(
                            kFirstIgnoredKind +
                            random() % (kLastIgnoredKind - kFirstIgnoredKind + 1)),
                        static_cast<std::uint8_t>(random()));
          break;
        case 6: {
          slide.FillOpen();
          const unsigned vertexCount = random() % 16;
          for (unsigned vertex = 0; vertex < vertexCount; ++vertex) {
            slide.Fill(RandomCoordinate(random), static_cast<std::int16_t>(random() % 32768));
          }
          slide.FillClose();
          break;
        }
        case 7:
          // From the top corner across the wrap: 32767 + 1 is -32768, and back.
          slide.Vector(32767, 32767, 0, 0)
              .CommonEndpoint(1, 1)
              .CommonEndpoint(-1, -1)
              .OffsetVector(1, 1, -128, 127);
          break;
      }
    }
  }
  // A vector record and a colour record after the end: never read, never drawn.
  slide.End().Raw({1, 0, 2, 0, 3, 0, 4, 0, 0xFF, 0xFF, 0x00});
  return {"every_form", header, slide};
}

}  // namespace

int main(int argumentCount, char** argumentValues) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: %s DIRECTORY\n", argumentValues[0]);
    return 2;
  }
  const std::string directory = argumentValues[1];
  const std::vector<ReaderSlide> slides = {Corners(),    Portrait(), OnePixelScreen(),
                                           HugeAspect(), Empty(),    EveryForm()};
  for (const ReaderSlide& slide : slides) {
    const std::string base = directory + "/" + slide.name;
    try {
      slide.slide.WriteTo(base + ".SLD");
    } catch (const std::exception& failure) {
      std::fprintf(stderr, "%s\n", failure.what());
      return 1;
    }
    if (!WriteExpectedLines(base + ".lines", slide.header, slide.slide.Vectors())) {
      std::fprintf(stderr, "cannot write %s.lines\n", base.c_str());
      return 1;
    }
    std::printf("%s: %zu vectors\n", slide.name.c_str(), slide.slide.Vectors().size());
  }
  return 0;
}
