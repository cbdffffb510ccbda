// SPDX-License-Identifier: MIT
// Random, cut and corrupted slides, thousands in-process and hundreds through
// the program: every run ends as an independent reading of the bytes says,
// with one of the documented exit codes and reports, and nothing accumulates.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/faults/dxf_pieces.h"
#include "tests/faults/slide_model.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_conversion.h"
#include "tests/support/slide_format_facts.h"

#if defined(__SANITIZE_ADDRESS__)
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Form = ExpectedDxf::Form;

constexpr std::size_t kFieldSize = 8;
constexpr int kInProcessSlideCount = 3000;
constexpr int kProgramSlideCount = 200;
constexpr int kWarmUpSlideCount = 200;
constexpr std::size_t kHeapSlack = 64 * 1024;

// ---- The slides: well-formed ones of every record kind, then cut, changed,
// grown, shrunk or replaced by noise. The raw engine output is used (not a
// distribution), so the sequence is the same everywhere.

// Screens whose scale is a power of two: every coordinate has an exact
// six-decimal text to compare with.
const std::vector<SlideHeaderFields> kExactScreens = {
    Screen(1024, 512, 20000000),    Screen(512, 1024, 5000000),   Screen(1, 1, 10000000),
    Screen(16384, 16384, 10000000), Screen(-1024, 512, 20000000), Screen(2, -4, 5000000)};
const std::vector<SlideHeaderFields> kOtherScreens = {Screen(639, 479, 13333333),
                                                      Screen(479, 639, 7500000),
                                                      Screen(32767, 32767, 2147483647),
                                                      Screen(1, 32767, 1000000),
                                                      Screen(-32768, -32768, 10000001)};

class SlideSource {
 public:
  explicit SlideSource(std::uint32_t seed) : random_(seed) {}

  std::string Next() {
    std::string slide = WellFormed();
    switch (Below(12)) {
      case 0: slide.resize(Below(static_cast<std::uint32_t>(slide.size()) + 1)); break;
      case 1:
        for (std::uint32_t flips = 1 + Below(4); flips > 0; --flips) {
          slide[Below(static_cast<std::uint32_t>(slide.size()))] ^=
              static_cast<char>(1 + Below(255));
        }
        break;
      case 2: {
        static constexpr unsigned char kTellingBytes[] = {0x00, 0x7F, 0x80, 0xFA, 0xFB,
                                                          0xFC, 0xFD, 0xFE, 0xFF};
        slide[Below(static_cast<std::uint32_t>(slide.size()))] =
            static_cast<char>(kTellingBytes[Below(sizeof kTellingBytes)]);
        break;
      }
      case 3:
        slide.insert(slide.begin() + Below(static_cast<std::uint32_t>(slide.size()) + 1),
                     static_cast<char>(random_()));
        break;
      case 4:
        slide.erase(slide.begin() + Below(static_cast<std::uint32_t>(slide.size())));
        break;
      case 5: {
        // Noise, behind the signature half of the time.
        std::string noise = Below(2) != 0 ? SlideHeaderFields().signature : std::string();
        for (std::uint32_t length = Below(120); length > 0; --length) {
          noise += static_cast<char>(random_());
        }
        slide = noise;
        break;
      }
      default: break;
    }
    return slide;
  }

 private:
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>(random_()) % bound;
  }
  std::int16_t Coordinate() { return static_cast<std::int16_t>(random_()); }
  std::int8_t Offset() { return static_cast<std::int8_t>(random_()); }

  SlideHeaderFields RandomHeader() {
    switch (Below(4)) {
      case 0:
      case 1: return kExactScreens[Below(static_cast<std::uint32_t>(kExactScreens.size()))];
      case 2: return kOtherScreens[Below(static_cast<std::uint32_t>(kOtherScreens.size()))];
      default: {
        SlideHeaderFields header =
            Screen(Coordinate(), Coordinate(), static_cast<std::int32_t>(random_()));
        header.fillWord = static_cast<std::uint16_t>(random_());
        header.testWord = static_cast<std::uint16_t>(random_());
        return header;
      }
    }
  }

  std::string WellFormed() {
    SlideBuilder slide(RandomHeader());
    for (std::uint32_t records = Below(80); records > 0; --records) {
      switch (Below(14)) {
        case 0:
        case 1:
        case 2:
          slide.Vector(static_cast<std::int16_t>(random_() & 0x7FFF), Coordinate(),
                       Coordinate(), Coordinate());
          break;
        case 3:
        case 4: slide.OffsetVector(Offset(), Offset(), Offset(), Offset()); break;
        case 5:
        case 6: slide.CommonEndpoint(Offset(), Offset()); break;
        case 7: slide.Color(static_cast<std::uint8_t>(random_())); break;
        case 8:
          slide.Ignored(static_cast<std::uint8_t>(
                            kFirstIgnoredKind +
                            Below(kLastIgnoredKind - kFirstIgnoredKind + 1)),
                        static_cast<std::uint8_t>(random_()));
          break;
        case 9: slide.Fill(Coordinate(), Coordinate()); break;
        case 10: {
          // Near the limit of 15 vertices, on both sides of it.
          slide.FillOpen();
          for (std::uint32_t vertices = Below(18); vertices > 0; --vertices) {
            slide.Fill(Coordinate(), static_cast<std::int16_t>(random_() & 0x7FFF));
          }
          slide.FillClose();
          break;
        }
        case 11:
          slide.Vector(32767, 32767, 0, 0).CommonEndpoint(1, 1).OffsetVector(-1, -1, 127, -128);
          break;
        default:
          slide.Raw(
              {static_cast<std::uint8_t>(random_()), static_cast<std::uint8_t>(random_())});
          break;
      }
    }
    if (Below(10) != 0) slide.End(static_cast<std::uint8_t>(random_()));
    if (Below(4) == 0) slide.Raw({0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00});
    return slide.Bytes();
  }

  std::mt19937 random_;
};

// ---- The judgement of one run against the model.

// The drawing as the model reads it, finished or as far as the run got; throws
// std::invalid_argument for an ASCII file whose coordinates have no exact
// six-decimal text here.
std::string ExpectedDrawing(const ModelConversion& model, Form form) {
  ExpectedDxf dxf(form);
  for (const PixelVector& v : model.vectors) {
    // A zero is written without a sign, whatever the sign of the scale.
    dxf.Line(v.color, v.x0 * model.scaleX + 0.0, v.y0 * model.scaleY + 0.0,
             v.x1 * model.scaleX + 0.0, v.y1 * model.scaleY + 0.0);
  }
  if (!model.message.empty()) return dxf.WholeBlocks();
  return dxf.End().Bytes();
}

// The percentage of one field, halves up; at an exact half a floating-point
// percentage may land on either side, so both are accepted there.
bool FieldShows(std::string_view field, std::size_t bytesRead, std::size_t slideSize) {
  const std::size_t twiceHundredfold = 200 * bytesRead;
  const std::size_t halfUp = (twiceHundredfold + slideSize) / (2 * slideSize);
  const bool exactHalf =
      twiceHundredfold % slideSize == 0 && (twiceHundredfold / slideSize) % 2 == 1;
  for (std::size_t percent : {halfUp, exactHalf ? halfUp - 1 : halfUp}) {
    const std::string digits = std::to_string(percent);
    if (field == "\b\b\b\b" + std::string(3 - digits.size(), ' ') + digits + "%") return true;
  }
  return false;
}

struct FinishedRun {
  int exitCode;
  std::string console;
  bool dxfExists;
  std::string dxf;
};

// Empty when the run is what the model says; otherwise what differs.
std::string Judge(const std::string& slide, Form form, const FinishedRun& run,
                  const std::string& slideName, const std::string& dxfName) {
  const ModelConversion model = ModelConvert(slide);
  const int exitCode = model.message.empty() ? 0 : 1;
  if (run.exitCode != exitCode) {
    return "exit code " + std::to_string(run.exitCode) + ", expected " +
           std::to_string(exitCode);
  }

  std::string expectedEnd =
      model.message.empty() ? std::string(kDone) : SlideErrorReport(model.message);
  std::string start = std::string(kBanner);
  if (model.headerAccepted) start += ConversionLine(slideName, dxfName);
  const std::size_t fieldsSize = kFieldSize * model.recordEnds.size();
  if (run.console.size() != start.size() + fieldsSize + expectedEnd.size() ||
      run.console.compare(0, start.size(), start) != 0 ||
      run.console.compare(start.size() + fieldsSize, std::string::npos, expectedEnd) != 0) {
    return "console shows another run: expected the end " + expectedEnd;
  }
  for (std::size_t index = 0; index < model.recordEnds.size(); ++index) {
    if (!FieldShows(
            std::string_view(run.console).substr(start.size() + kFieldSize * index, kFieldSize),
            model.recordEnds[index], slide.size())) {
      return "percentage field " + std::to_string(index) + " is wrong";
    }
  }

  // The DXF file is made only once the header has passed.
  if (!model.headerAccepted) return run.dxfExists ? "a DXF file for a rejected header" : "";
  if (!run.dxfExists) return "no DXF file";
  try {
    if (run.dxf != ExpectedDrawing(model, form)) {
      return "DXF file of " + std::to_string(run.dxf.size()) + " bytes differs";
    }
  } catch (const std::invalid_argument&) {
    // Inexact texts: the file's frame and its LINE count, or its whole blocks.
    if (!model.message.empty()) {
      if (run.dxf.size() % kDxfBlockSize != 0) return "a partial block after the slide report";
      return {};
    }
    if (run.dxf.size() < kAsciiDxfEnd.size() ||
        run.dxf.compare(run.dxf.size() - kAsciiDxfEnd.size(), kAsciiDxfEnd.size(),
                        kAsciiDxfEnd) != 0) {
      return "the ASCII file does not end with EOF";
    }
    std::size_t lineCount = 0;
    int last = kFileStart;
    for (const DxfPiece& piece : SplitDxfPieces(run.dxf, form)) {
      if (piece.entity >= 0 && piece.entity != last) ++lineCount;
      last = piece.entity;
    }
    if (lineCount != model.vectors.size()) return "another number of LINEs";
  }
  return {};
}

std::string Printable(const std::string& bytes) {
  static const char kHexDigits[] = "0123456789ABCDEF";
  std::string text;
  for (char character : bytes) {
    const auto byte = static_cast<unsigned char>(character);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 15];
  }
  return text;
}

std::string ReadFile(const std::string& path, bool* exists) {
  std::ifstream file(path, std::ios::binary);
  *exists = static_cast<bool>(file);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// ---- In-process, through the fuzz target's harness: the real run, with the
// console on a memory file while it runs.

std::size_t OpenDescriptorCount() {
  DIR* listing = opendir("/proc/self/fd");
  std::size_t count = 0;
  while (readdir(listing) != nullptr) ++count;
  closedir(listing);
  return count;
}

std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

class InProcessConversions : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    PrepareSlideConversions();
    console_ = memfd_create("sld2dxf-console", MFD_CLOEXEC);
  }

  static FinishedRun Convert(const std::string& slide, Form form) {
    std::fflush(stdout);
    const int savedOutput = dup(STDOUT_FILENO);
    ftruncate(console_, 0);
    lseek(console_, 0, SEEK_SET);
    dup2(console_, STDOUT_FILENO);
    FinishedRun run{};
    run.exitCode =
        ConvertSlide(slide, form == Form::kAscii ? DxfForm::kAscii : DxfForm::kBinary);
    dup2(savedOutput, STDOUT_FILENO);
    close(savedOutput);
    const off_t size = lseek(console_, 0, SEEK_END);
    run.console.resize(static_cast<std::size_t>(size));
    pread(console_, run.console.data(), run.console.size(), 0);
    run.dxf = ReadFile(ConvertedDxfPath(), &run.dxfExists);
    return run;
  }

  // Converts the next slides in both forms; false after the first that the
  // model does not agree with, reported as a test failure.
  static bool ConvertAndJudge(SlideSource& source, int slideCount) {
    for (int index = 0; index < slideCount; ++index) {
      const std::string slide = source.Next();
      for (Form form : {Form::kBinary, Form::kAscii}) {
        const std::string verdict =
            Judge(slide, form, Convert(slide, form), ConvertedSlidePath(), ConvertedDxfPath());
        if (!verdict.empty()) {
          ADD_FAILURE() << (form == Form::kAscii ? "ASCII" : "binary")
                        << " conversion of slide " << Printable(slide) << ": " << verdict;
          return false;
        }
      }
    }
    return true;
  }

  static int console_;
};

int InProcessConversions::console_ = -1;

TEST_F(InProcessConversions, EndAsTheSlideSaysWithNothingLeftBehind) {
  ASSERT_GE(console_, 0);
  SlideSource source(4242);
  ASSERT_TRUE(ConvertAndJudge(source, kWarmUpSlideCount));
  const std::size_t descriptors = OpenDescriptorCount();
  const std::size_t heapBytes = LiveHeapBytes();
  ASSERT_TRUE(ConvertAndJudge(source, kInProcessSlideCount));
  EXPECT_EQ(OpenDescriptorCount(), descriptors) << "a run leaves a file open";
  EXPECT_LE(LiveHeapBytes(), heapBytes + kHeapSlack) << "memory grows from run to run";
}

// ---- The program itself, a few hundred times: exit codes, console, and the
// files in its directory.

TEST(ProgramRuns, EndAsTheSlideSaysLeavingTheSlideAlone) {
  SlideSource source(777);
  for (int index = 0; index < kProgramSlideCount; ++index) {
    const std::string slide = source.Next();
    for (Form form : {Form::kBinary, Form::kAscii}) {
      ScratchDirectory scratch;
      scratch.Place(File("PLAN.SLD", slide));
      ProgramRun program;
      program.workingDirectory = scratch.WorkingDirectory();
      program.arguments = {"PLAN"};
      if (form == Form::kAscii) program.arguments.push_back("/A");
      program.timeoutSeconds = 10;
      const ProgramResult result = RunProgram(program);
      FileTree files = scratch.Snapshot();
      const bool dxfExists = files.count("PLAN.DXF") != 0;
      FinishedRun run{result.exitCode, result.output, dxfExists,
                      dxfExists ? files["PLAN.DXF"].content : std::string()};
      std::string verdict = Judge(slide, form, run, "PLAN.SLD", "PLAN.DXF");
      if (result.timedOut) verdict = "the run did not end";
      if (result.endSignal != 0)
        verdict = "ended by signal " + std::to_string(result.endSignal);
      if (!result.errors.empty()) verdict = "wrote to standard error: " + result.errors;
      if (!(files["PLAN.SLD"] == RegularFile(slide))) verdict = "the slide changed";
      if (files.size() != (dxfExists ? 2u : 1u)) verdict = "other files were made";
      ASSERT_EQ(verdict, "") << (form == Form::kAscii ? "ASCII" : "binary")
                             << " conversion of slide " << Printable(slide);
    }
  }
}

}  // namespace
