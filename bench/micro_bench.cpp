// SPDX-License-Identifier: MIT
// Microbenchmarks of the hot pieces: real text, real groups, whole conversions.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_slide.h"
#include "dxf/number_text.h"
#include "platform/arguments.h"
#include "programs/common/dxf_file.h"
#include "programs/sld2dxf/run.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "tests/support/process_ended.h"

namespace {

constexpr std::size_t kCoordinateCount = 4096;  // a power of two, for the index mask
constexpr std::int16_t kStartPointCode = 10;
constexpr std::size_t kConversionSlideSize = 1000000;
constexpr std::uint64_t kConversionSeed = 1;

// Drawing coordinates as a 640 x 480 screen with a 4:3 aspect gives them.
const std::vector<double>& DrawingCoordinates() {
  static const std::vector<double> coordinates = [] {
    const double scaleX = 1.0 / 639;
    const double scaleY = 1.0 / (479 * 1.3333333);
    std::vector<double> values;
    for (std::size_t i = 0; i < kCoordinateCount; ++i) {
      const int pixel = static_cast<int>((i * 7919) % 640);
      values.push_back(i % 2 == 0 ? pixel * scaleX : (pixel % 480) * scaleY);
    }
    return values;
  }();
  return coordinates;
}

void BM_FixedText(benchmark::State& state) {
  const std::vector<double>& values = DrawingCoordinates();
  char text[kFixedTextCapacity];
  std::size_t index = 0;
  for (auto _ : state) {
    const std::size_t length = DXFfixedText(values[index++ % kCoordinateCount], text);
    benchmark::DoNotOptimize(length);
    benchmark::DoNotOptimize(text);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FixedText);

// One real group after another through the 128-byte buffer into /dev/null.
void BM_RealGroup(benchmark::State& state, bool binary) {
  const std::vector<double>& values = DrawingCoordinates();
  const auto dxf = std::make_unique<DxfFile>();
  dxf->DXFmode(kTwoDimensionalMode);
  if (binary) dxf->DXFbinary();
  dxf->DXFopen("/dev/null");
  std::size_t index = 0;
  for (auto _ : state) dxf->DXFreal(kStartPointCode, values[index++ % kCoordinateCount]);
  dxf->DXFclose();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_RealGroup, ascii, false);
BENCHMARK_CAPTURE(BM_RealGroup, binary, true);

// tmpfs where there is one, so that the conversion meets no disk.
std::string ScratchDirectory() { return access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : "/tmp/"; }

// A whole conversion of a 1 MB slide on tmpfs, console on /dev/null: reading,
// decoding, scaling, encoding and the system calls of the output.
void BM_Conversion(benchmark::State& state, bool ascii) {
  const std::string prefix = ScratchDirectory() + "sld2dxf-micro-" + std::to_string(getpid());
  std::string slideName = prefix + ".sld";
  std::string dxfArgument = prefix;
  std::string asciiSwitch = "/A";
  BenchSlideCounts counts;
  MakeBenchSlide(kConversionSlideSize, kConversionSeed, &counts).WriteTo(slideName);
  char program[] = "sld2dxf";
  char* arguments[] = {program, slideName.data(), dxfArgument.data(), asciiSwitch.data(),
                       nullptr};
  const int argumentCount = ascii ? 4 : 3;

  InterceptProcessEnd();
  std::fflush(stdout);
  const int console = dup(1);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  dup2(null, 1);
  int exitCode = 0;
  for (auto _ : state) {
    // A fresh run each time, as a process starts with; it lets go of its
    // slide when it goes.
    const auto run = std::make_unique<ConversionRun>();
    KeepArguments(argumentCount, arguments);
    try {
      run->RunConversion();
    } catch (const ProcessEnded& ended) {
      exitCode = ended.exitCode;
    }
    if (exitCode != 0) break;
  }
  dup2(console, 1);
  close(console);
  close(null);
  unlink(slideName.c_str());
  unlink((prefix + ".DXF").c_str());
  if (exitCode != 0) {
    state.SkipWithError("the conversion failed");
    return;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(counts.recordCount));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kConversionSlideSize));
}
BENCHMARK_CAPTURE(BM_Conversion, ascii, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Conversion, binary, false)->Unit(benchmark::kMillisecond);

constexpr std::size_t kCheckedSlideCount = 1000;
constexpr std::size_t kCheckedSlideSize = 7800;

// sld2slb's check of the slides of its benchmark (the same seeds), in memory:
// drawings, whose kinds come in runs, and the random mix.
void BM_CheckSlides(benchmark::State& state, bool drawing) {
  std::vector<std::string> slides;
  std::size_t recordCount = 0;
  for (std::uint64_t index = 0; index < kCheckedSlideCount; ++index) {
    BenchSlideCounts counts;
    const std::uint64_t seed = kConversionSeed + index;
    slides.push_back(drawing ? MakeDrawingSlide(kCheckedSlideSize, seed, &counts).Bytes()
                             : MakeBenchSlide(kCheckedSlideSize, seed, &counts).Bytes());
    recordCount += counts.recordCount;
  }
  NoSlideOutput output;
  SlideReader reader(output);
  for (auto _ : state) {
    for (const std::string& slide : slides) {
      reader.UseSlideBytes(reinterpret_cast<const std::uint8_t*>(slide.data()), slide.size());
      if (reader.CheckSlide().Failed()) {
        state.SkipWithError("a generated slide failed its check");
        return;
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(recordCount));
}
BENCHMARK_CAPTURE(BM_CheckSlides, drawing, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckSlides, mixed, false)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
