// SPDX-License-Identifier: MIT
// sld2svg run inside the test process, as its tests may run it, against the
// program itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "programs/sld2svg/svg_program.h"
#include "tests/cli/run_program.h"
#include "tests/support/in_process_run.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"
#include "tests/support/test_system.h"

namespace {

// Makes a two-slide library, lets the real program draw it once, and keeps its console text and
// SVG bytes as the reference. RunSvgPictures then draws the same library twice within this
// process, each time into the same folder, and is held to that reference byte for byte.
constexpr int kTimeoutSeconds = 60;

std::string SlideOfLines(int lineCount) {
  SlideBuilder slide;
  for (int index = 0; index < lineCount; ++index) {
    // Stays within 0 to 639: index 4 gives 148, index 18 gives 666 % 640 = 26. The colour cycles
    // through 1 to 9 and is never 0.
    const auto x = static_cast<std::int16_t>(index * 37 % 640);
    slide.Color(static_cast<std::uint8_t>(1 + index % 9)).Vector(x, 20, 5, 470);
  }
  slide.End();
  return slide.Bytes();
}

// A file that cannot be opened reads as an empty string, not as an error.
std::string BytesOf(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The same console, exit code and pictures as the program gives, and a
// second run in the same process the same again: each run starts afresh.
TEST(PicturesInProcess, AreTheProgramsRunAfterRun) {
  const std::string library =
      LibraryBuilder().Slide("ONE", SlideOfLines(3)).Slide("TWO", SlideOfLines(5)).Bytes();
  InProcessProgram inProcess("sld2svg", "sld2svg-in-process", "LIB.SLB");
  const std::string folder = inProcess.Directory() + "/out";
  const std::vector<std::string> pictures = {folder + "/LIB/ONE.svg", folder + "/LIB/TWO.svg"};
  WriteRunInput(inProcess.InputPath(), library);
  ProgramRun run;
  run.workingDirectory = inProcess.Directory();
  run.arguments = {inProcess.InputPath(), "/D", folder};
  run.timeoutSeconds = kTimeoutSeconds;
  const ProgramResult program = RunProgram(run);
  ASSERT_EQ(program.exitCode, 0) << program.output;
  std::vector<std::string> drawn;
  for (const std::string& picture : pictures) drawn.push_back(BytesOf(picture));
  // Missing pictures read as empty too, so without this check nothing drawn would equal nothing
  // drawn.
  ASSERT_FALSE(drawn[0].empty());
  // The program's own pictures must go first, or an in-process run that wrote none would still
  // match.
  std::filesystem::remove_all(folder);

  for (int runNumber = 1; runNumber <= 2; ++runNumber) {
    int exitCode = -1;
    const std::string console = CaptureConsole([&] {
      exitCode = inProcess.Run(library, {"/D", folder}, RunSvgPictures);
    });
    // EXPECT, not ASSERT, so a mismatch still lets the second run and the final removal happen.
    EXPECT_EQ(exitCode, 0) << "run " << runNumber;
    EXPECT_EQ(console, program.output) << "run " << runNumber;
    for (std::size_t index = 0; index < pictures.size(); ++index) {
      EXPECT_EQ(BytesOf(pictures[index]), drawn[index]) << pictures[index];
    }
  }
  std::filesystem::remove_all(inProcess.Directory());
}

}  // namespace
