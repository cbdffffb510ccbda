// SPDX-License-Identifier: MIT
// The picture writer with the screen's colour table and paper rule: the
// document, the paths read back segment for segment, the sizes, the paper, a
// sink that fails.
#include "svg/svg_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "programs/common/screen_colors.h"
#include "tests/support/picture_reader.h"

namespace {

constexpr std::size_t kLargeBuffer = std::size_t{64} * 1024;
constexpr int kShortWriteCode = 101;

// Keeps what it is given; from the write numbered failingWrite on (counted
// from 1), stores nothing and returns failure.
class MemorySink final : public ByteSink {
 public:
  int Write(const std::uint8_t* given, std::size_t size) override {
    ++writeCount;
    if (failingWrite != 0 && writeCount >= failingWrite) return failure;
    bytes.append(reinterpret_cast<const char*>(given), size);
    return 0;
  }
  std::string bytes;
  int writeCount = 0;
  int failingWrite = 0;
  int failure = kShortWriteCode;
};

// A writer as a picture program drives it: colour numbers drawn on a paper
// through the screen's table, with its own buffer of the given size.
class PaperWriter {
 public:
  explicit PaperWriter(std::size_t bufferSize)
      : buffer_(bufferSize), writer_(buffer_.data(), buffer_.size()) {}

  int Begin(ByteSink& sink, const SvgScreen& screen, Paper paper) {
    paper_ = paper;
    return writer_.Begin(sink, screen, PaperRgb(paper));
  }
  int Line(SvgPoint from, SvgPoint to, std::uint16_t color) {
    return writer_.Line(from, to, ScreenRgb(color, paper_));
  }
  int Polygon(const SvgPoint* vertices, std::size_t vertexCount, std::uint16_t color) {
    return writer_.Polygon(vertices, vertexCount, ScreenRgb(color, paper_));
  }
  int End() { return writer_.End(); }
  std::int64_t ByteCount() const { return writer_.ByteCount(); }

 private:
  std::vector<std::uint8_t> buffer_;
  SvgWriter writer_;
  Paper paper_ = Paper::kBlack;
};

class Writer {
 public:
  explicit Writer(std::size_t bufferSize = kLargeBuffer) : writer_(bufferSize) {}
  PaperWriter& operator*() { return writer_; }
  PaperWriter* operator->() { return &writer_; }

 private:
  PaperWriter writer_;
};

const SvgScreen kVgaScreen{639, 479, 1.3333333};

// ---- The colour table.

struct ListedColor {
  int number;
  std::uint32_t rgb;
};

class ListedColors : public testing::TestWithParam<ListedColor> {};

TEST_P(ListedColors, HoldTheScreenValue) {
  EXPECT_EQ(kScreenColors[GetParam().number], GetParam().rgb) << "colour " << GetParam().number;
}

// The named colours, the two greys after them and the last six, as AutoCAD
// shows them on screen (other tables have 250 black, or lighter greys).
INSTANTIATE_TEST_SUITE_P(NamedAndGrey, ListedColors,
                         testing::Values(ListedColor{1, 0xFF0000}, ListedColor{2, 0xFFFF00},
                                         ListedColor{3, 0x00FF00}, ListedColor{4, 0x00FFFF},
                                         ListedColor{5, 0x0000FF}, ListedColor{6, 0xFF00FF},
                                         ListedColor{7, 0xFFFFFF}, ListedColor{8, 0x808080},
                                         ListedColor{9, 0xC0C0C0}, ListedColor{250, 0x333333},
                                         ListedColor{251, 0x505050}, ListedColor{252, 0x696969},
                                         ListedColor{253, 0x828282}, ListedColor{254, 0xBEBEBE},
                                         ListedColor{255, 0xFFFFFF}));

// The scheme's corners: each sixth hue at full brightness, and one hue's ten shades.
INSTANTIATE_TEST_SUITE_P(Scheme, ListedColors,
                         testing::Values(ListedColor{10, 0xFF0000}, ListedColor{50, 0xFFFF00},
                                         ListedColor{90, 0x00FF00}, ListedColor{130, 0x00FFFF},
                                         ListedColor{170, 0x0000FF}, ListedColor{210, 0xFF00FF},
                                         ListedColor{11, 0xFF7F7F}, ListedColor{12, 0xCC0000},
                                         ListedColor{13, 0xCC6666}, ListedColor{14, 0x990000},
                                         ListedColor{15, 0x994C4C}, ListedColor{16, 0x7F0000},
                                         ListedColor{17, 0x7F3F3F}, ListedColor{18, 0x4C0000},
                                         ListedColor{19, 0x4C2626},
                                         ListedColor{249, 0x4C262F}));

// 10-249 by the rule: hue (n - 10) / 10 times 15 degrees; of the ten shades,
// the even ones full colour and the odd ones half-way to white, at 100, 80,
// 60, 50 and 30 per cent of full brightness; channels rounded down.
TEST(ScreenColors, FollowTheSchemeOfTwentyFourHuesInTenShades) {
  const double brightness[] = {255, 204, 153, 127.5, 76.5};
  for (int number = 10; number <= 249; ++number) {
    const int hue = (number - 10) / 10 * 15;
    const int shade = (number - 10) % 10;
    const double value = brightness[shade / 2];
    const double saturation = shade % 2 == 0 ? 1.0 : 0.5;
    const int sector = hue / 60;
    const double along = (hue % 60) / 60.0;
    // How far each channel stands towards the brightest, 1 for the brightest.
    double share[3] = {};
    switch (sector) {
      case 0: share[0] = 1, share[1] = along; break;
      case 1: share[0] = 1 - along, share[1] = 1; break;
      case 2: share[1] = 1, share[2] = along; break;
      case 3: share[1] = 1 - along, share[2] = 1; break;
      case 4: share[0] = along, share[2] = 1; break;
      default: share[0] = 1, share[2] = 1 - along; break;
    }
    std::uint32_t rgb = 0;
    for (double channel : share) {
      rgb = rgb << 8 |
            static_cast<std::uint32_t>(std::floor(value * (1 - saturation * (1 - channel))));
    }
    EXPECT_EQ(kScreenColors[number], rgb) << "colour " << number;
  }
}

// ---- The document.

std::string DrawLines(PaperWriter& writer, const SvgScreen& screen, Paper paper,
                      const std::vector<std::vector<SvgPoint>>& lines,
                      std::uint16_t color = 7) {
  MemorySink sink;
  EXPECT_EQ(writer.Begin(sink, screen, paper), 0);
  for (const std::vector<SvgPoint>& line : lines)
    EXPECT_EQ(writer.Line(line[0], line[1], color), 0);
  EXPECT_EQ(writer.End(), 0);
  EXPECT_EQ(writer.ByteCount(), static_cast<std::int64_t>(sink.bytes.size()));
  return sink.bytes;
}

const std::string kVgaStart =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"640\" height=\"480\" "
    "viewBox=\"-.5 -.5 640 480\" preserveAspectRatio=\"none\" fill=\"none\" "
    "stroke-linecap=\"square\" stroke-linejoin=\"round\">\n"
    "<style>path{vector-effect:non-scaling-stroke}</style>\n";

// A square's outline from the bottom left, y upwards on the slide and
// downwards in the picture, then a lone diagonal far from it.
TEST(SvgDocument, IsTheScreenWithOnePathOfShortestSteps) {
  Writer writer;
  const std::string picture = DrawLines(*writer, kVgaScreen, Paper::kBlack,
                                        {{{10, 10}, {20, 10}},
                                         {{20, 10}, {20, 20}},
                                         {{20, 20}, {10, 20}},
                                         {{10, 10}, {10, 20}},
                                         {{600, 400}, {610, 410}}});
  EXPECT_EQ(picture,
            kVgaStart +
                "<rect x=\"-.5\" y=\"-.5\" width=\"640\" height=\"480\" fill=\"#000\"/>\n"
                "<path stroke=\"#fff\" d=\"M10 469h10v-10H10v10M600 79l10-10\"/>\n"
                "</svg>\n");
}

TEST(SvgDocument, OnWhitePaperDrawsColourSevenBlackAndColourZeroWhite) {
  Writer writer;
  MemorySink sink;
  writer->Begin(sink, kVgaScreen, Paper::kWhite);
  writer->Line({0, 0}, {1, 1}, 7);
  writer->Line({0, 0}, {1, 1}, 0);
  writer->Line({0, 0}, {1, 1}, 255);
  writer->End();
  const Picture read = ReadPicture(sink.bytes, kVgaScreen.highY);
  EXPECT_EQ(read.background, 0xFFFFFFu);
  ASSERT_EQ(read.elements.size(), 2u) << "colours 0 and 255 are both white here: one path";
  EXPECT_EQ(read.elements[0].rgb, 0x000000u);
  EXPECT_EQ(read.elements[1].rgb, 0xFFFFFFu);
  EXPECT_EQ(read.elements[1].segments.size(), 2u);

  MemorySink black;
  writer->Begin(black, kVgaScreen, Paper::kBlack);
  writer->Line({0, 0}, {1, 1}, 7);
  writer->Line({0, 0}, {1, 1}, 0);
  writer->Line({0, 0}, {1, 1}, 255);
  writer->End();
  const Picture onScreen = ReadPicture(black.bytes, kVgaScreen.highY);
  EXPECT_EQ(onScreen.background, 0x000000u);
  ASSERT_EQ(onScreen.elements.size(), 3u);
  EXPECT_EQ(onScreen.elements[0].rgb, 0xFFFFFFu);
  EXPECT_EQ(onScreen.elements[1].rgb, 0x000000u) << "colour 0 erases";
  EXPECT_EQ(onScreen.elements[2].rgb, 0xFFFFFFu);
}

// ---- Sizes and the screen's frame.

struct ScreenCase {
  SvgScreen screen;
  std::int64_t width;
  std::int64_t height;
  std::string viewBox;
};

class ScreenFrame : public testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenFrame, GivesNaturalSizeAndViewBox) {
  const ScreenCase& screenCase = GetParam();
  const SvgSize size = SvgPictureSize(screenCase.screen);
  EXPECT_EQ(size.width, screenCase.width);
  EXPECT_EQ(size.height, screenCase.height);
  Writer writer;
  const Picture read = ReadPicture(DrawLines(*writer, screenCase.screen, Paper::kBlack, {}),
                                   screenCase.screen.highY);
  EXPECT_EQ(read.width, std::to_string(screenCase.width));
  EXPECT_EQ(read.height, std::to_string(screenCase.height));
  EXPECT_EQ(read.viewBox, screenCase.viewBox);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScreenFrame,
    testing::Values(
        // Square pixels: the screen's own size.
        ScreenCase{{639, 479, 1.3333333}, 640, 480, "-.5 -.5 640 480"},
        ScreenCase{{479, 639, 0.75}, 480, 640, "-.5 -.5 480 640"},
        // Pixels twice as high as wide: the width kept, the height from the aspect.
        ScreenCase{{639, 199, 1.3333333}, 640, 480, "-.5 -.5 640 200"},
        ScreenCase{{1023, 511, 2.0}, 1024, 512, "-.5 -.5 1024 512"},
        // The lowest aspect makes a picture ten times as high as wide.
        ScreenCase{{99, 99, 0.1}, 100, 1000, "-.5 -.5 100 100"},
        // Screens with negative sides run from their side to 0.
        ScreenCase{{-10, 5, 1.0}, 11, 11, "-10.5 -.5 11 6"},
        ScreenCase{{7, -20, 0.5}, 8, 16, "-.5 -20.5 8 21"},
        ScreenCase{{-32768, -32768, 1.0}, 32769, 32769, "-32768.5 -32768.5 32769 32769"},
        // An aspect so large that the height would vanish keeps one pixel.
        ScreenCase{{639, 479, 1e300}, 640, 1, "-.5 -.5 640 480"}));

// ---- Paths read back.

struct Drawn {
  bool polygon = false;
  std::uint16_t color = 0;
  std::vector<SvgPoint> points;
};

bool SameSegment(const PictureSegment& read, SvgPoint from, SvgPoint to) {
  const PicturePoint a{from.x, from.y};
  const PicturePoint b{to.x, to.y};
  return (read.from == a && read.to == b) || (read.from == b && read.to == a);
}

std::uint32_t OnScreen(std::uint16_t color) {
  if (color == 0) return 0x000000;
  return kScreenColors[color];
}

// Random lines and polygons in a few colours, often chained end to start or
// drawn back to where they came from, as slides draw them.
std::vector<Drawn> RandomDrawing(std::mt19937& random, int count) {
  std::vector<Drawn> drawing;
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<int> anyX(-40000, 40000);
  std::uniform_int_distribution<int> small(-128, 127);
  std::uniform_int_distribution<int> colors(0, 3);
  const std::uint16_t palette[] = {7, 1, 0, 254};
  SvgPoint last{0, 0};
  std::uint16_t color = 7;
  const auto clamp = [](int value) {
    return static_cast<std::int16_t>(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
  };
  const auto near = [&](SvgPoint point) {
    return SvgPoint{clamp(point.x + small(random)), clamp(point.y + small(random))};
  };
  for (int index = 0; index < count; ++index) {
    const int choice = percent(random);
    if (choice < 10) color = palette[colors(random)];
    Drawn drawn;
    drawn.color = color;
    if (choice >= 95) {
      drawn.polygon = true;
      std::uniform_int_distribution<int> vertexCount(1, 15);
      SvgPoint vertex = near(last);
      for (int vertexIndex = vertexCount(random); vertexIndex > 0; --vertexIndex) {
        drawn.points.push_back(vertex);
        vertex = near(vertex);
      }
    } else {
      SvgPoint from = choice < 60   ? last
                      : choice < 70 ? near(last)
                                    : SvgPoint{clamp(anyX(random)), clamp(anyX(random))};
      SvgPoint to = choice % 7 == 0   ? from
                    : choice % 5 == 0 ? SvgPoint{from.x, clamp(from.y + small(random))}
                                      : near(from);
      if (choice % 3 == 0) std::swap(from, to);
      drawn.points = {from, to};
      last = to;
    }
    drawing.push_back(drawn);
  }
  return drawing;
}

std::string Draw(PaperWriter& writer, const SvgScreen& screen,
                 const std::vector<Drawn>& drawing) {
  MemorySink sink;
  EXPECT_EQ(writer.Begin(sink, screen, Paper::kBlack), 0);
  for (const Drawn& drawn : drawing) {
    if (drawn.polygon) {
      EXPECT_EQ(writer.Polygon(drawn.points.data(), drawn.points.size(), drawn.color), 0);
    } else {
      EXPECT_EQ(writer.Line(drawn.points[0], drawn.points[1], drawn.color), 0);
    }
  }
  EXPECT_EQ(writer.End(), 0);
  return sink.bytes;
}

// Every line comes back as one segment (either way round) and every polygon
// as its vertices, in order and colour; a path holds only lines of one colour.
void ExpectReadBack(const Picture& read, const std::vector<Drawn>& drawing) {
  std::size_t element = 0;
  std::size_t segment = 0;
  for (std::size_t index = 0; index < drawing.size(); ++index) {
    const Drawn& drawn = drawing[index];
    SCOPED_TRACE("drawn " + std::to_string(index));
    ASSERT_LT(element, read.elements.size());
    if (drawn.polygon) {
      if (segment != 0) ++element, segment = 0;
      ASSERT_LT(element, read.elements.size());
      const PictureElement& polygon = read.elements[element++];
      EXPECT_TRUE(polygon.filled);
      EXPECT_EQ(polygon.rgb, OnScreen(drawn.color));
      ASSERT_EQ(polygon.vertices.size(), drawn.points.size());
      for (std::size_t vertex = 0; vertex < drawn.points.size(); ++vertex) {
        EXPECT_EQ(polygon.vertices[vertex],
                  (PicturePoint{drawn.points[vertex].x, drawn.points[vertex].y}));
      }
      continue;
    }
    if (segment == read.elements[element].segments.size()) ++element, segment = 0;
    ASSERT_LT(element, read.elements.size());
    const PictureElement& path = read.elements[element];
    EXPECT_FALSE(path.filled);
    EXPECT_EQ(path.rgb, OnScreen(drawn.color));
    ASSERT_LT(segment, path.segments.size());
    EXPECT_TRUE(SameSegment(path.segments[segment], drawn.points[0], drawn.points[1]))
        << path.segments[segment].from.x << "," << path.segments[segment].from.y << " "
        << path.segments[segment].to.x << "," << path.segments[segment].to.y;
    ++segment;
  }
  if (segment != 0) ++element;
  EXPECT_EQ(element, read.elements.size()) << "elements that nothing drew";
  for (std::size_t index = 1; index < read.elements.size(); ++index) {
    const PictureElement& before = read.elements[index - 1];
    const PictureElement& after = read.elements[index];
    EXPECT_FALSE(!before.filled && !after.filled && before.rgb == after.rgb)
        << "two paths of one colour in a row at " << index;
  }
}

TEST(SvgPaths, GiveBackEveryLineAndPolygonInOrderAndColour) {
  std::mt19937 random(20240611);
  for (const SvgScreen& screen : {kVgaScreen, SvgScreen{-300, 200, 0.5}}) {
    const std::vector<Drawn> drawing = RandomDrawing(random, 20000);
    Writer writer;
    const std::string picture = Draw(*writer, screen, drawing);
    ExpectReadBack(ReadPicture(picture, screen.highY), drawing);
  }
}

// The buffer's size shows in nothing but the blocks the sink gets.
TEST(SvgPaths, AreTheSameBytesWhateverTheBufferSize) {
  std::mt19937 random(7);
  const std::vector<Drawn> drawing = RandomDrawing(random, 3000);
  Writer large;
  const std::string expected = Draw(*large, kVgaScreen, drawing);
  for (std::size_t bufferSize : {kLongestSvgPiece, kLongestSvgPiece + 1, std::size_t{1000}}) {
    Writer small(bufferSize);
    MemorySink sink;
    small->Begin(sink, kVgaScreen, Paper::kBlack);
    for (const Drawn& drawn : drawing) {
      if (drawn.polygon) {
        small->Polygon(drawn.points.data(), drawn.points.size(), drawn.color);
      } else {
        small->Line(drawn.points[0], drawn.points[1], drawn.color);
      }
      ASSERT_LE(small->ByteCount() - static_cast<std::int64_t>(sink.bytes.size()),
                static_cast<std::int64_t>(bufferSize));
    }
    small->End();
    EXPECT_EQ(sink.bytes, expected) << "buffer of " << bufferSize;
    EXPECT_GT(sink.writeCount, static_cast<int>(expected.size() / bufferSize));
  }
}

// Chains of short steps, as arcs are drawn: no move inside the chain, and a
// few characters a step.
TEST(SvgPaths, DrawAChainOfShortStepsWithoutMoves) {
  Writer writer;
  std::vector<std::vector<SvgPoint>> chain;
  SvgPoint point{320, 240};
  for (int step = 0; step < 100; ++step) {
    const SvgPoint next{static_cast<std::int16_t>(point.x + (step % 7) - 3),
                        static_cast<std::int16_t>(point.y + (step % 5) - 2)};
    chain.push_back({point, next});
    point = next;
  }
  const std::string picture = DrawLines(*writer, kVgaScreen, Paper::kBlack, chain);
  const Picture read = ReadPicture(picture, kVgaScreen.highY);
  ASSERT_EQ(read.elements.size(), 1u);
  EXPECT_EQ(read.elements[0].segments.size(), 100u);
  const std::size_t data = picture.find(" d=\"") + 4;
  EXPECT_EQ(picture.find_first_of("Mm", data + 1), std::string::npos);
  EXPECT_LT(read.pathDataSize, 100u * 5);
}

// A fill with one vertex is a point, two a line; none draws nothing.
TEST(SvgPaths, DrawPolygonsOfEveryVertexCount) {
  Writer writer;
  MemorySink sink;
  writer->Begin(sink, kVgaScreen, Paper::kBlack);
  const SvgPoint vertices[] = {{1, 1}, {5, 1}, {5, 5}};
  writer->Polygon(vertices, 0, 1);
  writer->Polygon(vertices, 1, 1);
  writer->Polygon(vertices, 2, 2);
  writer->Polygon(vertices, 3, 3);
  writer->End();
  EXPECT_NE(sink.bytes.find("<path fill=\"#f00\" stroke=\"#f00\" d=\"M1 478z\"/>\n"
                            "<path fill=\"#ff0\" stroke=\"#ff0\" d=\"M1 478h4z\"/>\n"
                            "<path fill=\"#0f0\" stroke=\"#0f0\" d=\"M1 478h4v-4z\"/>\n"),
            std::string::npos)
      << sink.bytes;
}

// ---- A sink that fails.

TEST(SvgSink, FailureIsReturnedFromThenOnAndNothingMoreIsWritten) {
  std::mt19937 random(3);
  const std::vector<Drawn> drawing = RandomDrawing(random, 2000);
  Writer writer(4 * kLongestSvgPiece);
  MemorySink sink;
  sink.failingWrite = 3;
  sink.failure = 28;
  EXPECT_EQ(writer->Begin(sink, kVgaScreen, Paper::kBlack), 0);
  int firstFailure = 0;
  std::size_t failedAt = 0;
  for (std::size_t index = 0; index < drawing.size(); ++index) {
    const int result = writer->Line(drawing[index].points[0], drawing[index].points.back(), 7);
    if (result != 0 && firstFailure == 0) {
      firstFailure = result;
      failedAt = index;
    }
    if (firstFailure != 0) {
      EXPECT_EQ(result, 28);
    }
  }
  EXPECT_EQ(writer->End(), 28);
  EXPECT_EQ(firstFailure, 28);
  EXPECT_GT(failedAt, 0u);
  EXPECT_EQ(sink.writeCount, 3) << "written on after the failure";

  // The next picture starts afresh.
  MemorySink good;
  EXPECT_EQ(writer->Begin(good, kVgaScreen, Paper::kBlack), 0);
  EXPECT_EQ(writer->End(), 0);
  EXPECT_NO_THROW(ReadPicture(good.bytes, kVgaScreen.highY));
}

}  // namespace
