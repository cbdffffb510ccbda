// SPDX-License-Identifier: MIT
// Unit tests of the slide reader: header checks, scale, records, fills, progress.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"
#include "tests/support/test_system.h"

namespace {

const std::string kReadError = "Read error";
const std::string kNotASlide = "Soubor neni AutoCAD-slide!";
const std::string kMalformed = "Nespr.struktura AutoCAD-slide!";
const std::string kComplexSolid =
    "\x07"
    "Slozity SOLID!";
const std::string kNoFailure;

constexpr auto kHeaderSize = static_cast<std::int64_t>(kSlideHeaderSize);
constexpr auto kOldHeaderSize = static_cast<std::int64_t>(kOldSlideHeaderSize);

std::string FailureOf(const SlideResult& result) { return std::string(result.failure); }

}  // namespace

// The reader's own types, compared and shown where GoogleTest looks for them.
inline bool operator==(const SlidePoint& left, const SlidePoint& right) {
  return left.x == right.x && left.y == right.y;
}

inline void PrintTo(const SlidePoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

namespace {

// A fill polygon as the output was handed it.
struct RecordedFill {
  std::vector<SlidePoint> vertices;
  std::uint16_t color;
  bool operator==(const RecordedFill& other) const {
    return vertices == other.vertices && color == other.color;
  }
};

void PrintTo(const RecordedFill& fill, std::ostream* out) {
  *out << "colour " << fill.color << ":";
  for (const SlidePoint& vertex : fill.vertices) {
    *out << " ";
    PrintTo(vertex, out);
  }
}

// Everything the reader hands over, in order: each call is also logged by its
// kind, so that tests can check what comes before what.
class RecordingOutput final : public SlideOutput {
 public:
  enum class Call { kHeader, kVector, kFill, kProgress };

  explicit RecordingOutput(const SlideReader& reader) : reader_(reader) {}

  void Header(const SlideHeader& header) override {
    calls.push_back(Call::kHeader);
    headers.push_back(header);
  }

  // The drawing ends must be the screen ends at the header's scale, exactly.
  void Vector(const SlideVector& vector) override {
    calls.push_back(Call::kVector);
    vectors.push_back(vector);
    const SlideHeader& header = reader_.Header();
    EXPECT_EQ(vector.fromX, vector.from.x * header.scaleX) << "vector " << vectors.size() - 1;
    EXPECT_EQ(vector.fromY, vector.from.y * header.scaleY) << "vector " << vectors.size() - 1;
    EXPECT_EQ(vector.toX, vector.to.x * header.scaleX) << "vector " << vectors.size() - 1;
    EXPECT_EQ(vector.toY, vector.to.y * header.scaleY) << "vector " << vectors.size() - 1;
  }

  // The vertices are valid only during the call, so they are copied.
  void Fill(const SlideFill& fill) override {
    calls.push_back(Call::kFill);
    EXPECT_LE(fill.vertexCount, kMostFillVertices);
    fills.push_back(
        {std::vector<SlidePoint>(fill.vertices, fill.vertices + fill.vertexCount), fill.color});
  }

  void Progress(std::int64_t bytesRead) override {
    calls.push_back(Call::kProgress);
    EXPECT_EQ(bytesRead, reader_.BytesRead());
    progress.push_back(bytesRead);
  }

  void Clear() {
    calls.clear();
    headers.clear();
    vectors.clear();
    fills.clear();
    progress.clear();
  }

  std::vector<Call> calls;
  std::vector<SlideHeader> headers;
  std::vector<SlideVector> vectors;
  std::vector<RecordedFill> fills;
  // BytesRead at every Progress call.
  std::vector<std::int64_t> progress;

 private:
  const SlideReader& reader_;
};

// The three forms in which the format lets a slide be written.
enum class SlideForm { kLowByteFirst, kHighByteFirst, kOld };
constexpr SlideForm kSlideForms[] = {SlideForm::kLowByteFirst, SlideForm::kHighByteFirst,
                                     SlideForm::kOld};

std::string InForm(const SlideBuilder& slide, SlideForm form) {
  switch (form) {
    case SlideForm::kHighByteFirst: return slide.HighByteFirstBytes();
    case SlideForm::kOld: return slide.OldFormBytes();
    default: return slide.Bytes();
  }
}

std::int64_t HeaderSizeOf(SlideForm form) {
  return form == SlideForm::kOld ? kOldHeaderSize : kHeaderSize;
}

const char* NameOf(SlideForm form) {
  switch (form) {
    case SlideForm::kHighByteFirst: return "high byte first";
    case SlideForm::kOld: return "old form";
    default: return "low byte first";
  }
}

// A screen whose scale factors are exactly 1, so drawing units equal pixels.
SlideHeaderFields PixelHeader() { return Screen(1, 1, 10000000); }

struct DrawnLine {
  std::int16_t color;
  double x0, y0, x1, y1;
  bool operator==(const DrawnLine& other) const {
    return color == other.color && x0 == other.x0 && y0 == other.y0 && x1 == other.x1 &&
           y1 == other.y1;
  }
};

void PrintTo(const DrawnLine& line, std::ostream* out) {
  *out << "colour " << line.color << " (" << line.x0 << ", " << line.y0 << ") - (" << line.x1
       << ", " << line.y1 << ")";
}

DrawnLine InPixels(const PixelVector& vector) {
  auto real = [](std::int16_t coordinate) { return static_cast<double>(coordinate); };
  return {static_cast<std::int16_t>(vector.color), real(vector.x0), real(vector.y0),
          real(vector.x1), real(vector.y1)};
}

class SlideReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { directory_ = MakeScratchDirectory("slide_reader_test"); }

  // The slide file goes first, so that its directory can go on any system.
  void TearDown() override {
    CloseSlideFile();
    std::filesystem::remove_all(directory_);
  }

  void CloseSlideFile() {
    if (file_ != kNoFile) CloseFile(file_);
    file_ = kNoFile;
  }

  // Makes bytes the slide that the reader reads next, bounded by extentSize.
  void Use(const std::string& bytes, std::int64_t extentSize = kWholeFile) {
    CloseSlideFile();
    const std::string path = directory_ + "/SLIDE" + std::to_string(++slideCount_) + ".SLD";
    std::ofstream(path, std::ios::binary) << bytes;
    FileHandle file = kNoFile;
    ASSERT_EQ(OpenForReading(path, &file), kFileOk);
    file_ = file;
    reader_.UseSlideFile(file, extentSize);
  }

  void Use(const SlideBuilder& slide) { Use(slide.Bytes()); }

  // The same slide from memory; the bytes stay until the next slide.
  void UseBytes(const std::string& bytes) {
    bytes_ = bytes;
    reader_.UseSlideBytes(reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size());
  }

  // The reads of a slide that must succeed.
  void ReadSlideHeader() { EXPECT_EQ(FailureOf(reader_.ReadSlideHeader()), kNoFailure); }
  void ReadSlideRecord() { EXPECT_EQ(FailureOf(reader_.ReadSlideRecord()), kNoFailure); }
  void SetSlideColor(std::uint16_t color) { reader_.SetSlideColor(color); }
  std::int64_t BytesRead() const { return reader_.BytesRead(); }
  std::uint8_t RecordKind() const { return reader_.RecordKind(); }

  // The records up to the end of the slide or the first failure.
  SlideResult RecordsToEnd() {
    SlideResult result;
    do {
      result = reader_.ReadSlideRecord();
    } while (!result.Failed() && reader_.RecordKind() != kEndOfSlide);
    return result;
  }

  void ReadToEnd() { EXPECT_EQ(FailureOf(RecordsToEnd()), kNoFailure); }

  // Reads the header and sets the first colour, as sld2dxf's run does.
  void StartRecords(const SlideBuilder& slide) {
    Use(slide);
    ReadSlideHeader();
    SetSlideColor(kStartColor);
  }

  std::vector<DrawnLine> DrawnLines() const {
    std::vector<DrawnLine> lines;
    for (const SlideVector& vector : output_.vectors) {
      lines.push_back({static_cast<std::int16_t>(vector.color), vector.fromX, vector.fromY,
                       vector.toX, vector.toY});
    }
    return lines;
  }

  // Compares the drawing with slide vectors under the pixel scale, and their
  // screen ends, reporting the first difference only (drawings can be long).
  void ExpectDrawn(const std::vector<PixelVector>& expected) const {
    const std::vector<DrawnLine> drawn = DrawnLines();
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      ASSERT_EQ(drawn[i], InPixels(expected[i])) << "line " << i;
      const SlideVector& vector = output_.vectors[i];
      ASSERT_EQ(vector.from, (SlidePoint{expected[i].x0, expected[i].y0})) << "line " << i;
      ASSERT_EQ(vector.to, (SlidePoint{expected[i].x1, expected[i].y1})) << "line " << i;
    }
  }

  std::string directory_;
  int slideCount_ = 0;
  // The file that Use made, as the reader holds it.
  FileHandle file_ = kNoFile;
  std::string bytes_;
  SlideReader reader_{output_};
  RecordingOutput output_{reader_};
};

// ---- Header rejections.

struct HeaderRejection {
  std::string name;
  std::string bytes;
  std::string message;
  std::int64_t bytesRead;  // when the failure is reported
};

std::string HeaderCutTo(std::size_t size, const SlideHeaderFields& header = {}) {
  return SlideBuilder(header).CutTo(size).Bytes();
}

SlideHeaderFields WithAspect(std::int32_t aspect) { return Screen(639, 479, aspect); }

SlideHeaderFields WithScreen(std::int16_t highX, std::int16_t highY) {
  return Screen(highX, highY, 13333333);
}

void PrintTo(const HeaderRejection& c, std::ostream* out) { *out << c.name; }

std::vector<HeaderRejection> HeaderRejections() {
  std::vector<HeaderRejection> cases = {
      {"EmptyFile", "", kReadError, 0},
      {"EighteenHeaderBytes", HeaderCutTo(18), kReadError, 18},
      {"EighteenOtherBytes", std::string(18, 'x'), kReadError, 18},
      {"LowerCaseSignature", SlideBuilder({"autocad slide\r\n\x1a"}).Bytes(), kNotASlide, 19},
      {"SignatureWithoutSub", SlideBuilder({"AutoCAD Slide\r\n"}).Bytes(), kNotASlide, 19},
  };
  const std::string good = SlideBuilder().Bytes();
  for (std::size_t i = 0; i < 16; ++i) {
    std::string bytes = good;
    bytes[i] = static_cast<char>(bytes[i] ^ 0x20);
    cases.push_back({"SignatureByte" + std::to_string(i), bytes, kNotASlide, 19});
  }
  // A word cut by the end of the file counts none of its bytes.
  for (std::size_t size : {19u, 20u, 21u, 22u, 24u, 26u}) {
    const auto consumed = static_cast<std::int64_t>(19 + (size - 19) / 2 * 2);
    cases.push_back({"CutAt" + std::to_string(size), HeaderCutTo(size), kReadError, consumed});
  }
  const std::pair<const char*, std::int32_t> lowAspects[] = {
      {"Aspect999999", 999999},
      {"AspectZero", 0},
      {"AspectMinusOne", -1},
      {"AspectNegativeFourThirds", -13333333},
      {"AspectMostNegative", std::numeric_limits<std::int32_t>::min()}};
  for (const auto& [name, aspect] : lowAspects) {
    cases.push_back({name, SlideBuilder(WithAspect(aspect)).Bytes(), kMalformed, 27});
  }
  cases.push_back({"HighXZero", SlideBuilder(WithScreen(0, 479)).Bytes(), kMalformed, 27});
  cases.push_back({"HighYZero", SlideBuilder(WithScreen(639, 0)).Bytes(), kMalformed, 27});
  cases.push_back({"BothZero", SlideBuilder(WithScreen(0, 0)).Bytes(), kMalformed, 27});
  cases.push_back({"HighXZeroCutAt27", HeaderCutTo(27, WithScreen(0, 479)), kMalformed, 27});
  for (std::size_t size = 27; size < 31; ++size) {
    const std::string at = std::to_string(size);
    cases.push_back(
        {"CutAt" + at, HeaderCutTo(size), kReadError, static_cast<std::int64_t>(size)});
    cases.push_back(
        {"LowAspectCutAt" + at, HeaderCutTo(size, WithAspect(999999)), kMalformed, 27});
  }
  return cases;
}

// ---- Header rejections of the other two forms.

// An old-form slide with the aspect's double replaced.
std::string WithOldAspect(std::string oldForm, double aspect) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &aspect, sizeof bits);
  for (std::size_t index = 0; index < 8; ++index) {
    oldForm[23 + index] = static_cast<char>(bits >> (8 * index));
  }
  return oldForm;
}

std::string OldFormWithAspect(double aspect) {
  return WithOldAspect(SlideBuilder().OldFormBytes(), aspect);
}

std::vector<HeaderRejection> OtherFormRejections() {
  std::vector<HeaderRejection> cases;
  // Words up to byte 30, then the hardware-fill word and the filler as bytes.
  const std::string old = SlideBuilder().OldFormBytes();
  for (std::size_t size = 19; size < 34; ++size) {
    const auto consumed =
        static_cast<std::int64_t>(size < 31 ? 19 + (size - 19) / 2 * 2 : size);
    cases.push_back(
        {"OldCutAt" + std::to_string(size), old.substr(0, size), kReadError, consumed});
  }
  const std::pair<const char*, double> lowAspects[] = {{"OldAspectJustBelowTenth",
                                                        std::nextafter(0.1, 0.0)},
                                                       {"OldAspectZero", 0.0},
                                                       {"OldAspectNegativeZero", -0.0},
                                                       {"OldAspectNegative", -1.5},
                                                       {"OldAspectNotANumber", std::nan("")},
                                                       {"OldAspectInfinite", HUGE_VAL},
                                                       {"OldAspectNegativeInfinite",
                                                        -HUGE_VAL}};
  for (const auto& [name, aspect] : lowAspects) {
    cases.push_back({name, OldFormWithAspect(aspect), kMalformed, 31});
  }
  // The aspect is judged before bytes 31-33 are read.
  cases.push_back(
      {"OldLowAspectCutAt31", OldFormWithAspect(0.0).substr(0, 31), kMalformed, 31});
  cases.push_back(
      {"OldHighXZero", SlideBuilder(WithScreen(0, 479)).OldFormBytes(), kMalformed, 31});
  cases.push_back(
      {"OldHighYZero", SlideBuilder(WithScreen(639, 0)).OldFormBytes(), kMalformed, 31});
  // High byte first: the aspect stays low byte first, so a low one is still
  // low, and the checks come before the test word that gives the order.
  const std::string high = SlideBuilder().HighByteFirstBytes();
  for (std::size_t size : {27u, 28u, 29u, 30u}) {
    cases.push_back({"HighFirstCutAt" + std::to_string(size), high.substr(0, size), kReadError,
                     static_cast<std::int64_t>(size)});
  }
  cases.push_back({"HighFirstLowAspect", SlideBuilder(WithAspect(999999)).HighByteFirstBytes(),
                   kMalformed, 27});
  cases.push_back({"HighFirstHighXZero", SlideBuilder(WithScreen(0, 479)).HighByteFirstBytes(),
                   kMalformed, 27});
  return cases;
}

class HeaderRejectionTest : public SlideReaderTest,
                            public ::testing::WithParamInterface<HeaderRejection> {};

TEST_P(HeaderRejectionTest, EndsWithItsMessage) {
  Use(GetParam().bytes);
  EXPECT_EQ(FailureOf(reader_.ReadSlideHeader()), GetParam().message);
  EXPECT_EQ(BytesRead(), GetParam().bytesRead);
  EXPECT_TRUE(output_.calls.empty());
}

INSTANTIATE_TEST_SUITE_P(Headers, HeaderRejectionTest, ::testing::ValuesIn(HeaderRejections()),
                         [](const auto& testInfo) { return testInfo.param.name; });
INSTANTIATE_TEST_SUITE_P(OtherFormHeaders, HeaderRejectionTest,
                         ::testing::ValuesIn(OtherFormRejections()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SlideReaderTest, UnreadableFileIsAReadError) {
  reader_.UseSlideFile(kNoFile);
  EXPECT_EQ(FailureOf(reader_.ReadSlideHeader()), kReadError);
  EXPECT_EQ(BytesRead(), 0);
}

// ---- Accepted headers and the scale.

struct ScaleCase {
  std::string name;
  SlideHeaderFields header;
  std::int16_t x, y;      // a slide point
  double drawnX, drawnY;  // where it must land, to the last bit
};

SlideHeaderFields OddUnexaminedBytes() {
  SlideHeaderFields header;
  header.identNul = 0xFF;
  header.type = 'Z';
  header.level = 0x80;
  header.fillWord = 0xFFFF;
  // Bytes 0x12 0x35: one bit away from the test word of a slide written high
  // byte first.
  header.testWord = 0x3512;
  return header;
}

void PrintTo(const ScaleCase& c, std::ostream* out) { *out << c.name; }

// These cases check the order of the reader's double operations only: the
// expected values are exact or come from DrawingScaleOf, which computes the
// factors 1 / HighX and 1 / (HighY x Aspect) for a wide screen, 1 / (HighX /
// Aspect) and 1 / HighY for the others, in the order that gives the last bits.
// That the scale puts the screen where it belongs is checked independently
// of that formula by FourByThreeScreenTopIsThreeQuarters below and by the
// end-to-end and fault tests (tests/cli, tests/faults), whose exact screens
// give coordinates that are whole multiples of 1/1024.
std::vector<ScaleCase> ScaleCases() {
  const double fourThirdsY = DrawingScaleOf(639, 479, 13333333).y;
  return {
      {"FourByThree", Screen(639, 479, 13333333), 639, 479, 1.0, 479 * fourThirdsY},
      {"ThreeByFour", Screen(479, 639, 7500000), 479, 639, 0.75, 1.0},
      {"SquareUnitPixel", Screen(100, 200, 10000000), 1, 1, 0.01, 0.005},
      {"SquareCorner", Screen(100, 200, 10000000), 100, 200, 1.0, 1.0},
      {"LowestAspect", Screen(100, 50, 1000000), 100, 50, 0.1, 1.0},
      {"NegativeHighX", Screen(-639, 479, 13333333), 639, 479, -1.0, 479 * fourThirdsY},
      {"NegativeHighY", Screen(479, -639, 7500000), 479, 639, 0.75, -1.0},
      {"LargestScreen", Screen(32767, 32767, 2147483647), 32767, 32767, 1.0,
       32767 * DrawingScaleOf(32767, 32767, 2147483647).y},
      {"UnexaminedBytesAnything", OddUnexaminedBytes(), 639, -479, 1.0, -479 * fourThirdsY},
  };
}

class ScaleTest : public SlideReaderTest, public ::testing::WithParamInterface<ScaleCase> {};

// In each of the three forms, which must place the point alike.
TEST_P(ScaleTest, PlacesThePoint) {
  const ScaleCase& scale = GetParam();
  const SlideBuilder slide = SlideBuilder(scale.header).Vector(0, 0, scale.x, scale.y).End();
  for (SlideForm form : kSlideForms) {
    SCOPED_TRACE(NameOf(form));
    output_.Clear();
    Use(InForm(slide, form));
    ReadSlideHeader();
    EXPECT_EQ(BytesRead(), HeaderSizeOf(form));
    EXPECT_TRUE(output_.vectors.empty());
    SetSlideColor(kStartColor);
    ReadSlideRecord();
    EXPECT_EQ(DrawnLines(),
              (std::vector<DrawnLine>{{7, 0.0, 0.0, scale.drawnX, scale.drawnY}}));
  }
}

// Old-form aspects that no 32-bit aspect value gives exactly.
TEST_F(SlideReaderTest, OldFormUsesTheWholeDouble) {
  const SlideBuilder slide = SlideBuilder(WithScreen(640, 480)).Vector(640, 480, 0, 0).End();
  for (double aspect : {0.1, 4.0 / 3.0, 1e300}) {
    SCOPED_TRACE(aspect);
    output_.Clear();
    Use(WithOldAspect(slide.OldFormBytes(), aspect));
    ReadSlideHeader();
    EXPECT_EQ(BytesRead(), kOldHeaderSize);
    SetSlideColor(kStartColor);
    ReadSlideRecord();
    const double x = 640 * (1 / (aspect > 1 ? 640 : 640 / aspect));
    const double y = 480 * (1 / (aspect > 1 ? 480 * aspect : 480));
    EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{7, x, y, 0.0, 0.0}}));
  }
}

INSTANTIATE_TEST_SUITE_P(Headers, ScaleTest, ::testing::ValuesIn(ScaleCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SlideReaderTest, FourByThreeScreenTopIsThreeQuarters) {
  StartRecords(SlideBuilder().Vector(639, 479, 0, 0).End());
  ReadSlideRecord();
  const std::vector<DrawnLine> lines = DrawnLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].x0, 1.0);
  EXPECT_NEAR(lines[0].y0, 0.75000002, 5e-9);
}

// ---- Records.

TEST_F(SlideReaderTest, WorkedSequence) {
  std::string bytes = SlideBuilder(PixelHeader()).Bytes();
  bytes += std::string("\x0A\x00\x14\x00\x1E\x00\x28\x00", 8);
  bytes += "\x05\xFB\xFE\x0A\xF6";
  bytes += "\x03\xFE\x04";
  bytes += "\x01\xFF";
  bytes += std::string("\x00\xFC", 2);
  bytes += "\x01\xFB\x02";  // never read: a cut record had it been
  Use(bytes);
  ReadSlideHeader();
  SetSlideColor(kStartColor);

  const std::uint8_t kinds[] = {0x00, 0xFB, 0xFE, 0xFF, 0xFC};
  const std::int64_t reads[] = {39, 44, 47, 49, 51};
  for (std::size_t i = 0; i < 5; ++i) {
    ReadSlideRecord();
    EXPECT_EQ(RecordKind(), kinds[i]) << "record " << i;
    EXPECT_EQ(BytesRead(), reads[i]) << "record " << i;
  }
  EXPECT_EQ(output_.progress, (std::vector<std::int64_t>{39, 44, 47, 49, 51}));
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{7, 10, 20, 30, 40},
                                                  {7, 15, 18, 20, 10},
                                                  {7, 15, 18, 18, 22}}));
}

TEST_F(SlideReaderTest, ColourRecordColoursTheLinesAfterIt) {
  StartRecords(SlideBuilder(PixelHeader())
                   .Vector(1, 1, 2, 2)
                   .Vector(1, 1, 2, 2)
                   .Color(0)
                   .CommonEndpoint(1, 1)
                   .Color(255)
                   .OffsetVector(0, 0, 1, 1)
                   .Color(1)
                   .Color(2)
                   .Vector(0, 0, 0, 0)
                   .End());
  ReadToEnd();
  std::vector<std::int16_t> colors;
  for (const DrawnLine& line : DrawnLines()) colors.push_back(line.color);
  EXPECT_EQ(colors, (std::vector<std::int16_t>{7, 7, 0, 255, 2}));
}

TEST_F(SlideReaderTest, ColourSetByTheDriverComesFirst) {
  Use(SlideBuilder(PixelHeader()).Vector(1, 1, 2, 2).End());
  ReadSlideHeader();
  SetSlideColor(3);
  ReadToEnd();
  EXPECT_EQ(DrawnLines(), (std::vector<DrawnLine>{{3, 1, 1, 2, 2}}));
}

TEST_F(SlideReaderTest, ZeroLengthVectorsAreDrawn) {
  const SlideBuilder slide = SlideBuilder(PixelHeader())
                                 .Vector(5, 6, 5, 6)
                                 .OffsetVector(0, 0, 0, 0)
                                 .CommonEndpoint(0, 0)
                                 .End();
  StartRecords(slide);
  ReadToEnd();
  ExpectDrawn({{7, 5, 6, 5, 6}, {7, 5, 6, 5, 6}, {7, 5, 6, 5, 6}});
}

// The last point, shown by a zero-length common-endpoint probe at the end.
struct LastPointCase {
  std::string name;
  std::function<void(SlideBuilder&)> records;
  std::int16_t lastX, lastY;
};

void PrintTo(const LastPointCase& c, std::ostream* out) { *out << c.name; }

std::vector<LastPointCase> LastPointCases() {
  return {
      {"StartsAtOrigin", [](SlideBuilder&) {}, 0, 0},
      {"VectorLeavesItsStart", [](SlideBuilder& s) { s.Vector(10, 20, 30, 40); }, 10, 20},
      {"OffsetVectorMovesByItsStartOffsets",
       [](SlideBuilder& s) { s.Vector(10, 20, 0, 0).OffsetVector(5, -2, 100, -100); }, 15, 18},
      {"CommonEndpointMovesToItsEnd",
       [](SlideBuilder& s) { s.Vector(10, 20, 0, 0).CommonEndpoint(-3, 4); }, 7, 24},
      {"ColourKeepsIt", [](SlideBuilder& s) { s.Vector(10, 20, 0, 0).Color(3); }, 10, 20},
      {"IgnoredKeepsIt", [](SlideBuilder& s) { s.Vector(10, 20, 0, 0).Ignored(0x80, 0x7F); },
       10, 20},
      {"FillKeepsIt",
       [](SlideBuilder& s) { s.Vector(10, 20, 0, 0).FillOpen().Fill(50, 60).FillClose(); }, 10,
       20},
      {"XWrapsAtTop", [](SlideBuilder& s) { s.Vector(32767, 5, 0, 0).CommonEndpoint(1, 0); },
       -32768, 5},
      {"YWrapsAtBottom",
       [](SlideBuilder& s) { s.Vector(0, -32768, 0, 0).CommonEndpoint(0, -1); }, 0, 32767},
      {"OffsetVectorWraps",
       [](SlideBuilder& s) { s.Vector(32767, -32768, 0, 0).OffsetVector(127, -128, 1, -1); },
       -32642, 32640},
  };
}

class LastPointTest : public SlideReaderTest,
                      public ::testing::WithParamInterface<LastPointCase> {};

TEST_P(LastPointTest, BasesTheNextOffsets) {
  SlideBuilder slide(PixelHeader());
  GetParam().records(slide);
  slide.CommonEndpoint(0, 0).End();
  StartRecords(slide);
  ReadToEnd();
  ExpectDrawn(slide.Vectors());
  const std::vector<DrawnLine> lines = DrawnLines();
  ASSERT_FALSE(lines.empty());
  const double x = GetParam().lastX;
  const double y = GetParam().lastY;
  EXPECT_EQ(lines.back(), (DrawnLine{lines.back().color, x, y, x, y}));
}

INSTANTIATE_TEST_SUITE_P(Records, LastPointTest, ::testing::ValuesIn(LastPointCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SlideReaderTest, OffsetsWrapIntoNegativeDrawingCoordinates) {
  StartRecords(SlideBuilder(PixelHeader())
                   .Vector(32767, 32767, 0, 0)
                   .OffsetVector(0, 0, 1, 1)
                   .CommonEndpoint(1, 0)
                   .End());
  ReadToEnd();
  ExpectDrawn({{7, 32767, 32767, 0, 0},
               {7, 32767, 32767, -32768, -32768},
               {7, 32767, 32767, -32768, 32767}});
}

// Every kind has a fixed record size; the next record starts right after it.
int RecordSize(int kind) {
  return static_cast<int>(SlideRecordSize(static_cast<std::uint8_t>(kind)));
}

bool Draws(int kind) {
  return kind <= kLastVectorKind || kind == kOffsetVectorKind || kind == kCommonEndpointKind;
}

class RecordKindTest : public SlideReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(RecordKindTest, HasItsSize) {
  const int kind = GetParam();
  SlideBuilder slide(PixelHeader());
  slide.Raw({0x11, static_cast<std::uint8_t>(kind)});
  for (int i = 2; i < RecordSize(kind); ++i) slide.Raw({0x01});
  slide.End();
  StartRecords(slide);
  ReadSlideRecord();
  EXPECT_EQ(RecordKind(), kind);
  EXPECT_EQ(BytesRead(), kHeaderSize + RecordSize(kind));
  EXPECT_EQ(output_.progress, (std::vector<std::int64_t>{kHeaderSize + RecordSize(kind)}));
  EXPECT_EQ(output_.vectors.size(), Draws(kind) ? 1u : 0u);
  ReadSlideRecord();
  EXPECT_EQ(RecordKind(), kEndOfSlide);
  EXPECT_EQ(BytesRead(), static_cast<std::int64_t>(slide.Bytes().size()));
}

INSTANTIATE_TEST_SUITE_P(Records, RecordKindTest, ::testing::Range(0, 256));

TEST_F(SlideReaderTest, IgnoredKindsAreTwoBytesAndDrawNothing) {
  SlideBuilder slide(PixelHeader());
  slide.Vector(1, 2, 3, 4);
  for (int kind = 0x80; kind <= 0xFA; ++kind) {
    slide.Ignored(static_cast<std::uint8_t>(kind), static_cast<std::uint8_t>(kind ^ 0xA5));
  }
  slide.CommonEndpoint(0, 0).End();
  StartRecords(slide);
  ReadSlideRecord();
  std::int64_t expectedRead = BytesRead();
  for (int kind = 0x80; kind <= 0xFA; ++kind) {
    ReadSlideRecord();
    expectedRead += 2;
    EXPECT_EQ(RecordKind(), kind);
    EXPECT_EQ(BytesRead(), expectedRead);
    EXPECT_EQ(output_.progress.back(), expectedRead);
  }
  EXPECT_EQ(output_.vectors.size(), 1u);
  ReadToEnd();
  EXPECT_EQ(output_.progress.size(), 1u + 123u + 2u);
  ExpectDrawn({{7, 1, 2, 3, 4}, {7, 1, 2, 1, 2}});
}

// A record cut by the end of the file: the lines before it stay drawn, and
// nothing of it is drawn or shown.
struct CutRecord {
  int kind;
  int size;  // bytes of the record left in the file
};

void PrintTo(const CutRecord& c, std::ostream* out) {
  *out << "kind " << c.kind << " cut to " << c.size;
}

std::vector<CutRecord> CutRecords() {
  std::vector<CutRecord> cases;
  for (int kind : {0x00, 0x01, 0x7F, 0x80, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF}) {
    for (int size = 0; size < RecordSize(kind); ++size) cases.push_back({kind, size});
  }
  return cases;
}

class CutRecordTest : public SlideReaderTest,
                      public ::testing::WithParamInterface<CutRecord> {};

TEST_P(CutRecordTest, IsAReadError) {
  const CutRecord cut = GetParam();
  SlideBuilder slide(PixelHeader());
  slide.Vector(1, 2, 3, 4);
  const std::int64_t recordStart = static_cast<std::int64_t>(slide.Bytes().size());
  slide.Raw({0x00, static_cast<std::uint8_t>(cut.kind), 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
  slide.CutTo(static_cast<std::size_t>(recordStart + cut.size));
  StartRecords(slide);
  EXPECT_EQ(FailureOf(RecordsToEnd()), kReadError);
  // Every record is words followed by at most one byte, and a cut word counts nothing.
  EXPECT_EQ(BytesRead(), recordStart + cut.size / 2 * 2);
  EXPECT_EQ(output_.progress, (std::vector<std::int64_t>{recordStart}));
  ExpectDrawn({{7, 1, 2, 3, 4}});
}

INSTANTIATE_TEST_SUITE_P(Records, CutRecordTest, ::testing::ValuesIn(CutRecords()),
                         [](const auto& testInfo) {
                           return "Kind" + std::to_string(testInfo.param.kind) + "Cut" +
                                  std::to_string(testInfo.param.size);
                         });

TEST_F(SlideReaderTest, BytesAfterTheEndRecordAreNeverRead) {
  const SlideBuilder slide =
      SlideBuilder(PixelHeader()).Vector(1, 2, 3, 4).End(0x55).Raw({0x00, 0xFB, 0x01});
  StartRecords(slide);
  ReadToEnd();
  const auto endOffset = static_cast<std::int64_t>(slide.Bytes().size() - 3);
  EXPECT_EQ(BytesRead(), endOffset);
  EXPECT_EQ(output_.progress, (std::vector<std::int64_t>{39, endOffset}));
  ExpectDrawn(slide.Vectors());
}

// ---- Fills.

void Vertices(SlideBuilder& slide, int count, std::int16_t y = 0) {
  for (int i = 0; i < count; ++i) slide.Fill(static_cast<std::int16_t>(i * 37 - 300), y);
}

struct FillCase {
  std::string name;
  std::function<void(SlideBuilder&)> records;
  bool tooComplex;  // the last record ends the run
  // The fills handed over: their vertex counts, each made by Vertices.
  std::vector<int> fillSizes;
  std::int16_t vertexY = 0;
};

void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

std::vector<FillCase> FillCases() {
  return {
      {"FifteenVertices",
       [](SlideBuilder& s) {
         Vertices(s.FillOpen(), 15);
         s.FillClose();
       },
       false,
       {15}},
      {"SixteenVertices", [](SlideBuilder& s) { Vertices(s.FillOpen(), 16); }, true, {}},
      {"TwoFillsOfFifteen",
       [](SlideBuilder& s) {
         Vertices(s.FillOpen(), 15);
         Vertices(s.FillClose().FillOpen(), 15);
         s.FillClose();
       },
       false,
       {15, 15}},
      {"VerticesAfterCloseKeepCounting",
       [](SlideBuilder& s) {
         Vertices(s.FillOpen(), 10);
         Vertices(s.FillClose(), 6);
       },
       true,
       {10}},
      {"VerticesAfterCloseWithinLimit",
       [](SlideBuilder& s) {
         Vertices(s.FillOpen(), 10);
         Vertices(s.FillClose(), 5);
       },
       false,
       {10}},
      {"SixteenVerticesBeforeAnyOpen", [](SlideBuilder& s) { Vertices(s, 16); }, false, {}},
      {"SeventeenVerticesBeforeAnyOpen", [](SlideBuilder& s) { Vertices(s, 17); }, true, {}},
      {"OpenAfterStrayVerticesCountsAfresh",
       [](SlideBuilder& s) {
         Vertices(s, 16);
         Vertices(s.FillOpen(), 15);
       },
       false,
       {}},
      {"HighYVerticesCount",
       [](SlideBuilder& s) { Vertices(s.FillOpen(), 16, 32767); },
       true,
       {},
       32767},
      {"MostNegativeYOpensAndCloses",
       [](SlideBuilder& s) {
         Vertices(s.Fill(5, -32768), 15);
         Vertices(s.Fill(5, -32768).Fill(5, -32768), 15);
       },
       false,
       {15}},
  };
}

class FillTest : public SlideReaderTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, CountsVerticesAndDrawsNothing) {
  SlideBuilder slide(PixelHeader());
  GetParam().records(slide);
  const auto lastRecordStart = static_cast<std::int64_t>(slide.Bytes().size() - 6);
  if (!GetParam().tooComplex) slide.End();
  StartRecords(slide);
  const std::string failure = FailureOf(RecordsToEnd());
  EXPECT_TRUE(output_.vectors.empty());
  EXPECT_EQ(BytesRead(), static_cast<std::int64_t>(slide.Bytes().size()));
  ASSERT_FALSE(output_.progress.empty());
  if (GetParam().tooComplex) {
    EXPECT_EQ(failure, kComplexSolid);
    EXPECT_EQ(output_.progress.back(), lastRecordStart);
  } else {
    EXPECT_EQ(failure, kNoFailure);
    EXPECT_EQ(output_.progress.back(), BytesRead());
  }
}

// Only a closed fill is handed over, with its own vertices alone, in order;
// vertices outside a fill count but belong to none.
TEST_P(FillTest, HandsOverEachClosedFill) {
  SlideBuilder slide(PixelHeader());
  GetParam().records(slide);
  if (!GetParam().tooComplex) slide.End();
  StartRecords(slide);
  RecordsToEnd();
  std::vector<RecordedFill> expected;
  for (int size : GetParam().fillSizes) {
    RecordedFill fill{{}, kStartColor};
    for (int i = 0; i < size; ++i) {
      fill.vertices.push_back({static_cast<std::int16_t>(i * 37 - 300), GetParam().vertexY});
    }
    expected.push_back(fill);
  }
  EXPECT_EQ(output_.fills, expected);
}

INSTANTIATE_TEST_SUITE_P(Fills, FillTest, ::testing::ValuesIn(FillCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

using Call = RecordingOutput::Call;

// In every form, since the vertices are words in the slide's byte order.
TEST_F(SlideReaderTest, FillComesAtItsCloseInTheColourOfItsOpening) {
  const SlideBuilder slide = SlideBuilder(PixelHeader())
                                 .Color(3)
                                 .FillOpen()
                                 .Fill(10, 20)
                                 .Color(5)
                                 .Fill(-7, 0)
                                 .Fill(-32768, 32767)
                                 .FillClose()
                                 .Vector(1, 2, 3, 4)
                                 .End();
  for (SlideForm form : kSlideForms) {
    SCOPED_TRACE(NameOf(form));
    output_.Clear();
    Use(InForm(slide, form));
    ReadSlideHeader();
    SetSlideColor(kStartColor);
    ReadToEnd();
    EXPECT_EQ(output_.fills,
              (std::vector<RecordedFill>{{{{10, 20}, {-7, 0}, {-32768, 32767}}, 3}}));
    ExpectDrawn({{5, 1, 2, 3, 4}});
    const std::vector<Call> expected = {Call::kHeader,   Call::kProgress, Call::kProgress,
                                        Call::kProgress, Call::kProgress, Call::kProgress,
                                        Call::kProgress, Call::kFill,     Call::kProgress,
                                        Call::kVector,   Call::kProgress, Call::kProgress};
    EXPECT_EQ(output_.calls, expected);
  }
}

// A fill with no vertices is still a fill, and one cut by the end of the
// slide is none.
TEST_F(SlideReaderTest, EmptyFillIsHandedOverAndAnOpenOneIsNot) {
  SlideBuilder slide(PixelHeader());
  slide.FillOpen().FillClose().FillOpen().Fill(1, 1).End();
  StartRecords(slide);
  ReadToEnd();
  EXPECT_EQ(output_.fills, (std::vector<RecordedFill>{{{}, kStartColor}}));
}

// ---- The header as the output is handed it.

struct HeaderCase {
  std::string name;
  SlideHeaderFields header;
  std::uint8_t level;  // in the current forms; the old form's is 1
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class HeaderFieldsTest : public SlideReaderTest,
                         public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderFieldsTest, AreThoseOfTheSlideInEveryForm) {
  const SlideHeaderFields& fields = GetParam().header;
  const SlideBuilder slide = SlideBuilder(fields).End();
  const DrawingScale scale = DrawingScaleOf(fields.highX, fields.highY, fields.aspect);
  for (SlideForm form : kSlideForms) {
    SCOPED_TRACE(NameOf(form));
    output_.Clear();
    Use(InForm(slide, form));
    ReadSlideHeader();
    ASSERT_EQ(output_.calls, (std::vector<Call>{Call::kHeader}));
    const SlideHeader& header = output_.headers[0];
    EXPECT_EQ(header.highX, fields.highX);
    EXPECT_EQ(header.highY, fields.highY);
    EXPECT_EQ(header.aspect, fields.aspect / kAspectDivisor);
    EXPECT_EQ(header.level, form == SlideForm::kOld ? kOldFormLevel : GetParam().level);
    EXPECT_EQ(header.highByteFirst, form == SlideForm::kHighByteFirst);
    EXPECT_EQ(header.scaleX, scale.x);
    EXPECT_EQ(header.scaleY, scale.y);
    const SlideHeader& kept = reader_.Header();
    EXPECT_EQ(kept.highX, header.highX);
    EXPECT_EQ(kept.highY, header.highY);
    EXPECT_EQ(kept.aspect, header.aspect);
    EXPECT_EQ(kept.level, header.level);
    EXPECT_EQ(kept.highByteFirst, header.highByteFirst);
    EXPECT_EQ(kept.scaleX, header.scaleX);
    EXPECT_EQ(kept.scaleY, header.scaleY);
  }
}

SlideHeaderFields WithLevel(SlideHeaderFields header, std::uint8_t level) {
  header.level = level;
  return header;
}

INSTANTIATE_TEST_SUITE_P(
    Headers, HeaderFieldsTest,
    ::testing::Values(
        HeaderCase{"FourByThree", Screen(639, 479, 13333333), 2},
        HeaderCase{"NegativeTallAnyLevel", WithLevel(Screen(-479, 639, 7500000), 0x80), 0x80},
        HeaderCase{"OneBytePerSide", WithLevel(Screen(0x12, 0x3400, 10000000), 0), 0}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- The slide from memory: exactly what the same bytes give from a file.

struct Reading {
  std::string failure;
  std::int64_t bytesRead = 0;
  std::vector<Call> calls;
  std::vector<DrawnLine> lines;
  std::vector<RecordedFill> fills;
  std::vector<std::int64_t> progress;
};

void ExpectSameReading(const Reading& fromMemory, const Reading& fromFile) {
  EXPECT_EQ(fromMemory.failure, fromFile.failure);
  EXPECT_EQ(fromMemory.bytesRead, fromFile.bytesRead);
  EXPECT_EQ(fromMemory.calls, fromFile.calls);
  EXPECT_EQ(fromMemory.lines, fromFile.lines);
  EXPECT_EQ(fromMemory.fills, fromFile.fills);
  EXPECT_EQ(fromMemory.progress, fromFile.progress);
}

struct MemoryCase {
  std::string name;
  std::string bytes;
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

SlideBuilder MixedSlide(std::uint32_t seed, int recordCount);

std::vector<MemoryCase> MemoryCases() {
  std::vector<MemoryCase> cases;
  for (const std::vector<HeaderRejection>& rejections :
       {HeaderRejections(), OtherFormRejections()}) {
    for (const HeaderRejection& rejection : rejections) {
      cases.push_back({rejection.name, rejection.bytes});
    }
  }
  // Far more than one read buffer, in every form, whole and cut in a record.
  const SlideBuilder mixed = MixedSlide(20240602, 30000);
  for (SlideForm form : kSlideForms) {
    const std::string bytes = InForm(mixed, form);
    const std::string name = form == SlideForm::kOld             ? "Old"
                             : form == SlideForm::kHighByteFirst ? "HighFirst"
                                                                 : "LowFirst";
    cases.push_back({"Mixed" + name, bytes});
    cases.push_back({"MixedCut" + name, bytes.substr(0, bytes.size() - 5)});
    cases.push_back({"MixedTail" + name, bytes + "\x01\x00"});
  }
  SlideBuilder complex(PixelHeader());
  Vertices(complex.Vector(1, 2, 3, 4).FillOpen(), 16);
  cases.push_back({"ComplexSolid", complex.Bytes()});
  return cases;
}

class MemoryTest : public SlideReaderTest, public ::testing::WithParamInterface<MemoryCase> {
 protected:
  Reading Taken(const SlideResult& result) {
    Reading reading{FailureOf(result), BytesRead(),   output_.calls,
                    DrawnLines(),      output_.fills, output_.progress};
    output_.Clear();
    return reading;
  }
};

// The file is read step by step as the programs do; the bytes through
// ReadSlide, which must do the same.
TEST_P(MemoryTest, GivesWhatTheFileGives) {
  const std::string& bytes = GetParam().bytes;
  Use(bytes);
  SlideResult result = reader_.ReadSlideHeader();
  if (!result.Failed()) {
    SetSlideColor(kStartColor);
    result = RecordsToEnd();
  }
  const Reading fromFile = Taken(result);
  UseBytes(bytes);
  const Reading fromMemory = Taken(reader_.ReadSlide());
  ExpectSameReading(fromMemory, fromFile);
}

// The verdict alone: the same result and bytes read as a full reading, and
// not one call of the output; a reading after it hands everything over again.
TEST_P(MemoryTest, CheckGivesTheSameVerdictAndHandsNothingOver) {
  const std::string& bytes = GetParam().bytes;
  UseBytes(bytes);
  const Reading read = Taken(reader_.ReadSlide());
  UseBytes(bytes);
  const Reading checked = Taken(reader_.CheckSlide());
  EXPECT_EQ(checked.failure, read.failure);
  EXPECT_EQ(checked.bytesRead, read.bytesRead);
  EXPECT_TRUE(checked.calls.empty());
  UseBytes(bytes);
  ExpectSameReading(Taken(reader_.ReadSlide()), read);
}

INSTANTIATE_TEST_SUITE_P(Slides, MemoryTest, ::testing::ValuesIn(MemoryCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// A random slide from a fixed seed, biased towards what can fail: fills and
// fill points outside fills around the vertex limit, a missing end record,
// records cut by the end of the bytes, corrupted bytes anywhere, the header
// included. withRuns: stretches of up to 400 records whose forms come in
// runs of up to 300, as drawings hold them, between stretches where each
// record's form is drawn anew; else every form drawn anew. Each value is
// drawn in its own statement so that every compiler builds the same slide.
std::string RandomCheckedSlide(std::mt19937& generator, int recordCount, bool withRuns) {
  auto word = [&generator] { return static_cast<std::int16_t>(generator() & 0xFFFF); };
  auto offset = [&generator] { return static_cast<std::int8_t>(generator() & 0xFF); };
  SlideBuilder slide(PixelHeader());
  std::uint32_t form = 0;
  std::uint32_t runLeft = 0;
  bool inRuns = false;
  std::uint32_t stretchLeft = 0;
  for (int i = 0; i < recordCount; ++i) {
    if (withRuns && stretchLeft == 0) {
      inRuns = !inRuns;
      stretchLeft = 1 + static_cast<std::uint32_t>(generator() % 400);
    }
    if (withRuns) --stretchLeft;
    if (runLeft == 0) {
      form = static_cast<std::uint32_t>(generator() % 12);
      runLeft = inRuns ? 1 + static_cast<std::uint32_t>(generator() % 300) : 1;
    }
    --runLeft;
    const std::int16_t a = word();
    const std::int16_t b = word();
    const auto byte = static_cast<std::uint8_t>(generator());
    const std::int8_t dx = offset();
    const std::int8_t dy = offset();
    switch (form) {
      case 0: slide.Vector(static_cast<std::int16_t>(a & 0x7FFF), b, a, b); break;
      case 1: slide.OffsetVector(dx, dy, dy, dx); break;
      case 2: slide.CommonEndpoint(dx, dy); break;
      case 3: slide.Color(byte); break;
      case 4: slide.Ignored(static_cast<std::uint8_t>(0x80 + byte % 123), byte); break;
      case 5: slide.Fill(a, b); break;
      case 6:
        Vertices(slide.FillOpen(), byte % 17, static_cast<std::int16_t>(b & 0x7FFF));
        break;
      default: slide.OffsetVector(dx, dy, dx, dy);
    }
  }
  const auto ending = static_cast<std::uint32_t>(generator() % 8);
  if (ending != 0) slide.End(static_cast<std::uint8_t>(generator()));
  const auto slideForm = kSlideForms[generator() % std::size(kSlideForms)];
  std::string bytes = InForm(slide, slideForm);
  if (generator() % 5 == 0) bytes.resize(generator() % (bytes.size() + 1));
  const auto corruptionCount = static_cast<std::uint32_t>(generator() % 6 / 3);
  for (std::uint32_t i = 0; i < corruptionCount && !bytes.empty(); ++i) {
    const std::size_t at = generator() % bytes.size();
    bytes[at] = static_cast<char>(generator());
  }
  return bytes;
}

struct Verdict {
  std::string failure;
  std::int64_t bytesRead = 0;
  int kind = 0;
  bool operator==(const Verdict& other) const {
    return failure == other.failure && bytesRead == other.bytesRead && kind == other.kind;
  }
};

void PrintTo(const Verdict& verdict, std::ostream* out) {
  *out << '"' << verdict.failure << "\" after " << verdict.bytesRead << " bytes, kind "
       << verdict.kind;
}

// The check steps over the records its own way, following runs of one kind
// where they pay: thousands of random slides, records in runs and not, from
// memory and from files (some far longer than the read buffer, some bounded
// by an extent), must give the verdict, the bytes read and the last kind of a
// full reading.
TEST_F(SlideReaderTest, CheckAgreesWithReadingOnRandomSlides) {
  std::mt19937 generator(20261224);
  const auto verdictOf = [this](const SlideResult& result) {
    return Verdict{FailureOf(result), BytesRead(), RecordKind()};
  };
  std::map<std::string, int> verdictCounts;
  for (int i = 0; i < 4000; ++i) {
    SCOPED_TRACE("slide " + std::to_string(i));
    const int recordCount = i % 100 == 0 ? 40000 : static_cast<int>(generator() % 80);
    const std::string bytes = RandomCheckedSlide(generator, recordCount, i % 3 == 1);
    UseBytes(bytes);
    const Verdict read = verdictOf(reader_.ReadSlide());
    output_.Clear();
    UseBytes(bytes);
    ASSERT_EQ(verdictOf(reader_.CheckSlide()), read);
    ASSERT_TRUE(output_.calls.empty());
    ++verdictCounts[read.failure];
    if (i % 10 != 0) continue;
    const std::int64_t extentSize =
        i % 20 == 0 ? kWholeFile : static_cast<std::int64_t>(generator() % (bytes.size() + 1));
    Use(bytes, extentSize);
    const Verdict fileRead = verdictOf(reader_.ReadSlide());
    Use(bytes, extentSize);
    ASSERT_EQ(verdictOf(reader_.CheckSlide()), fileRead);
    output_.Clear();
  }
  // Every verdict of the records is common, so that none goes untested.
  for (const std::string& failure : {kNoFailure, kReadError, kComplexSolid}) {
    EXPECT_GT(verdictCounts[failure], 500) << failure;
  }
}

TEST_F(SlideReaderTest, ReadSlideStopsAtTheEndRecord) {
  const std::string slide = SlideBuilder(PixelHeader()).Vector(1, 2, 3, 4).End().Bytes();
  UseBytes(slide + slide);
  EXPECT_EQ(FailureOf(reader_.ReadSlide()), kNoFailure);
  EXPECT_EQ(BytesRead(), static_cast<std::int64_t>(slide.size()));
  ExpectDrawn({{7, 1, 2, 3, 4}});
}

// ---- The slide file and the record state across slides.

TEST_F(SlideReaderTest, HeaderStartsTheRecordStateAfresh) {
  SlideBuilder first(PixelHeader());
  first.Vector(100, 200, 0, 0);
  Vertices(first.FillOpen(), 15);
  first.End();
  StartRecords(first);
  ReadToEnd();
  output_.Clear();

  // Left over, the last point would move the probe, the count would stop the
  // vertices and the open fill would make the opening record a close.
  SlideBuilder second(PixelHeader());
  second.CommonEndpoint(0, 0);
  Vertices(second, 16);
  Vertices(second.FillOpen(), 15);
  second.End();
  StartRecords(second);
  EXPECT_EQ(BytesRead(), kHeaderSize);
  EXPECT_EQ(FailureOf(RecordsToEnd()), kNoFailure);
  ExpectDrawn({{7, 0, 0, 0, 0}});
}

TEST_F(SlideReaderTest, NewSlideFileIsReadFromItsStart) {
  StartRecords(SlideBuilder().Vector(1, 2, 3, 4).Vector(5, 6, 7, 8).End());
  ReadSlideRecord();
  output_.Clear();
  StartRecords(SlideBuilder(PixelHeader()).Vector(9, 10, 11, 12).End());
  EXPECT_EQ(BytesRead(), kHeaderSize);
  ReadToEnd();
  ExpectDrawn({{7, 9, 10, 11, 12}});
}

// ---- A slide bounded by its extent, as in a library: the bytes after it
// belong to the next slide and are never read.

struct ExtentCase {
  std::string name;
  int vectorCount;
  std::int64_t extentSize;
};

void PrintTo(const ExtentCase& extentCase, std::ostream* out) { *out << extentCase.name; }

class ExtentTest : public SlideReaderTest, public ::testing::WithParamInterface<ExtentCase> {};

// The slide's own records are followed by another slide, whose first word is
// a vector's: a reader that ran on would draw it.
TEST_P(ExtentTest, RecordsPastTheExtentAreAReadError) {
  SlideBuilder slide(PixelHeader());
  for (int i = 0; i < GetParam().vectorCount; ++i) {
    slide.Vector(static_cast<std::int16_t>(i % 100), 1, 2, 3);
  }
  const std::string neighbour = SlideBuilder(PixelHeader()).Vector(9, 9, 9, 9).End().Bytes();
  Use(slide.Bytes() + neighbour, GetParam().extentSize);
  ReadSlideHeader();
  SetSlideColor(7);
  EXPECT_EQ(FailureOf(RecordsToEnd()), kReadError);
  // The words of the cut record that lie within the extent are consumed.
  const std::int64_t recordBytes = GetParam().extentSize - kHeaderSize;
  const std::int64_t wholeRecords = recordBytes / 8;
  EXPECT_EQ(BytesRead(), kHeaderSize + recordBytes / 2 * 2);
  EXPECT_EQ(static_cast<std::int64_t>(DrawnLines().size()), wholeRecords);
  EXPECT_EQ(FilePosition(file_), GetParam().extentSize) << "read past the extent";
}

// Ends within a record, at a record's end, and within a refill of a long slide.
INSTANTIATE_TEST_SUITE_P(
    Extents, ExtentTest,
    ::testing::Values(ExtentCase{"WithinTheSecondRecord", 2, kHeaderSize + 8 + 3},
                      ExtentCase{"AtTheEndOfTheLastRecord", 2, kHeaderSize + 16},
                      ExtentCase{"AtTheHeader", 0, kHeaderSize},
                      ExtentCase{"AfterTheFirstBuffer", 10000, 70001}),
    [](const auto& testInfo) { return testInfo.param.name; });

TEST_F(SlideReaderTest, SlideEndingWithinItsExtentReadsNoFurther) {
  const std::string slide = SlideBuilder(PixelHeader()).Vector(1, 2, 3, 4).End().Bytes();
  Use(slide + "tail" + slide, static_cast<std::int64_t>(slide.size()) + 4);
  ReadSlideHeader();
  SetSlideColor(7);
  EXPECT_EQ(FailureOf(RecordsToEnd()), kNoFailure);
  ExpectDrawn({{7, 1, 2, 3, 4}});
  EXPECT_LE(FilePosition(file_), static_cast<std::int64_t>(slide.size()) + 4);
}

// Long slides cross refills of any read buffer; shifting the records by 3
// bytes at a time puts a refill inside a word for some shift whatever the
// buffer size.
class LongSlideTest : public SlideReaderTest, public ::testing::WithParamInterface<int> {};

TEST_P(LongSlideTest, MatchesItsVectors) {
  SlideBuilder slide(PixelHeader());
  for (int i = 0; i < GetParam(); ++i) slide.CommonEndpoint(1, -1);
  for (int i = 0; i < 40000; ++i) {
    const auto x = static_cast<std::int16_t>(i % 32768);
    slide.Vector(x, static_cast<std::int16_t>(-i), static_cast<std::int16_t>(i * 3),
                 static_cast<std::int16_t>(i * 7));
  }
  slide.End();
  StartRecords(slide);
  ReadToEnd();
  EXPECT_EQ(BytesRead(), static_cast<std::int64_t>(slide.Bytes().size()));
  EXPECT_EQ(output_.progress.size(), static_cast<std::size_t>(GetParam() + 40000 + 1));
  ExpectDrawn(slide.Vectors());
}

INSTANTIATE_TEST_SUITE_P(Records, LongSlideTest, ::testing::Range(0, 8));

// A mixed slide from a fixed seed: every record form, in the reader's order.
// Each value is drawn in its own statement so that every compiler builds the
// same slide.
SlideBuilder MixedSlide(std::uint32_t seed, int recordCount) {
  std::mt19937 generator(seed);
  auto word = [&generator] { return static_cast<std::int16_t>(generator() & 0xFFFF); };
  auto offset = [&generator] { return static_cast<std::int8_t>(generator() & 0xFF); };
  SlideBuilder slide(PixelHeader());
  for (int i = 0; i < recordCount; ++i) {
    const auto form = static_cast<std::uint32_t>(generator() % 6);
    const std::int16_t a = word();
    const std::int16_t b = word();
    const std::int16_t c = word();
    const std::int16_t d = word();
    const std::int8_t dx0 = offset();
    const std::int8_t dy0 = offset();
    const std::int8_t dx1 = offset();
    const std::int8_t dy1 = offset();
    const auto byte = static_cast<std::uint8_t>(generator());
    switch (form) {
      case 0: slide.Vector(static_cast<std::int16_t>(a & 0x7FFF), b, c, d); break;
      case 1: slide.OffsetVector(dx0, dy0, dx1, dy1); break;
      case 2: slide.CommonEndpoint(dx0, dy0); break;
      case 3: slide.Color(byte); break;
      case 4: slide.Ignored(static_cast<std::uint8_t>(0x80 + byte % 123), byte); break;
      default: Vertices(slide.FillOpen(), byte % 16); slide.FillClose();
    }
  }
  return slide.End();
}

TEST_F(SlideReaderTest, MixedSlideMatchesItsVectorsInEveryForm) {
  const SlideBuilder slide = MixedSlide(20240601, 60000);
  for (SlideForm form : kSlideForms) {
    SCOPED_TRACE(NameOf(form));
    output_.Clear();
    const std::string bytes = InForm(slide, form);
    Use(bytes);
    ReadSlideHeader();
    SetSlideColor(7);
    EXPECT_EQ(FailureOf(RecordsToEnd()), kNoFailure);
    EXPECT_EQ(BytesRead(), static_cast<std::int64_t>(bytes.size()));
    ExpectDrawn(slide.Vectors());
  }
}

// ---- The builder itself, as far as other tests rely on it.

TEST(SlideBuilderTest, WritesTheDefaultHeader) {
  const std::string expected =
      std::string("AutoCAD Slide\r\n\x1a\x00\x56\x02", 19) +
      std::string("\x7F\x02\xDF\x01\x55\x73\xCB\x00\x00\x00\x34\x12", 12);
  EXPECT_EQ(SlideBuilder().Bytes(), expected);
}

TEST(SlideBuilderTest, WritesEachRecordForm) {
  const SlideBuilder slide = SlideBuilder()
                                 .Vector(10, 20, 30, 40)
                                 .OffsetVector(5, -2, 10, -10)
                                 .CommonEndpoint(3, 4)
                                 .Color(1)
                                 .Fill(-2, 300)
                                 .Ignored(0x9A, 0x33)
                                 .End();
  const std::string records(
      "\x0A\x00\x14\x00\x1E\x00\x28\x00"
      "\x05\xFB\xFE\x0A\xF6"
      "\x03\xFE\x04"
      "\x01\xFF"
      "\x00\xFD\xFE\xFF\x2C\x01"
      "\x33\x9A"
      "\x00\xFC",
      28);
  EXPECT_EQ(slide.Bytes().substr(kSlideHeaderSize), records);
  EXPECT_EQ(slide.Vectors(), (std::vector<PixelVector>{{7, 10, 20, 30, 40},
                                                       {7, 15, 18, 20, 10},
                                                       {7, 15, 18, 18, 22}}));
}

TEST(SlideBuilderTest, WritesTheOtherForms) {
  const SlideBuilder slide = SlideBuilder()
                                 .Vector(10, 20, 30, 40)
                                 .OffsetVector(5, -2, 10, -10)
                                 .Color(1)
                                 .Fill(-2, 300)
                                 .Raw({0x01, 0x02})
                                 .End();
  const std::string identification("AutoCAD Slide\r\n\x1a\x00\x56", 18);
  const std::string records(
      "\x0A\x00\x14\x00\x1E\x00\x28\x00"
      "\x05\xFB\xFE\x0A\xF6"
      "\x01\xFF"
      "\x00\xFD\xFE\xFF\x2C\x01"
      "\x01\x02"
      "\x00\xFC",
      25);
  const std::string highFirstRecords(
      "\x00\x0A\x00\x14\x00\x1E\x00\x28"
      "\xFB\x05\xFE\x0A\xF6"
      "\xFF\x01"
      "\xFD\x00\xFF\xFE\x01\x2C"
      "\x01\x02"
      "\xFC\x00",
      25);
  EXPECT_EQ(slide.HighByteFirstBytes(),
            identification +
                std::string("\x02\x02\x7F\x01\xDF\x55\x73\xCB\x00\x00\x00\x12\x34", 13) +
                highFirstRecords);
  // 13333333 / 10^7 as a double, low byte first.
  EXPECT_EQ(slide.OldFormBytes(),
            identification + std::string("\x01\x7F\x02\xDF\x01", 5) +
                std::string("\x22\xAF\x62\x4C\x55\x55\xF5\x3F\x00\x00\x00", 11) + records);
}

TEST(SlideBuilderTest, CutDropsVectorsWhoseRecordsAreCut) {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).CommonEndpoint(1, 1);
  slide.CutTo(slide.Bytes().size() - 1);
  EXPECT_EQ(slide.Vectors(), (std::vector<PixelVector>{{7, 1, 2, 3, 4}}));
  slide.CutTo(kSlideHeaderSize + 7);
  EXPECT_TRUE(slide.Vectors().empty());
}

TEST(SlideBuilderTest, RefusesRecordsItCannotWrite) {
  SlideBuilder slide;
  EXPECT_THROW(slide.Vector(-1, 0, 0, 0), std::invalid_argument);
  EXPECT_THROW(slide.Ignored(0xFB), std::invalid_argument);
  EXPECT_THROW(slide.Ignored(0x7F), std::invalid_argument);
}

}  // namespace
