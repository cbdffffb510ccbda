// SPDX-License-Identifier: MIT
// sld2svg when its files cannot be written: a file-size limit, a full device,
// the break key in the middle of a library, folders that cannot be written
// or read. Whatever ends a slide, no partial or temporary file is left, the
// previous picture of that name stays, and the pictures drawn before stay.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/expected_pictures.h"
#include "tests/cli/refused_run.h"
#include "tests/cli/run_program.h"
#include "tests/faults/fault_codes.h"
#include "tests/faults/full_device.h"
#include "tests/faults/large_library.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr int kTimeoutSeconds = 60;
const std::string kOld = "the previous picture";

struct LibrarySlide {
  std::string name;
  SlideBuilder slide;
};

// Vectors that no two in a row share an end, so that each takes a move and
// a line in the picture: about 16 bytes a vector.
LibrarySlide SlideOfLines(std::string name, int lineCount) {
  SlideBuilder slide;
  for (int index = 0; index < lineCount; ++index) {
    const auto x = static_cast<std::int16_t>(index * 37 % 640);
    const auto y = static_cast<std::int16_t>(index * 11 % 480);
    slide.Vector(x, y, static_cast<std::int16_t>(639 - x), 5);
  }
  slide.End();
  return {std::move(name), slide};
}

std::string LibraryOf(const std::vector<LibrarySlide>& slides) {
  LibraryBuilder library;
  for (const LibrarySlide& slide : slides) library.Slide(slide.name, slide.slide.Bytes());
  return library.Bytes();
}

std::vector<Placed> LibraryWithPreviousPictures(const std::vector<LibrarySlide>& slides) {
  std::vector<Placed> placed = {File("LIB.SLB", LibraryOf(slides))};
  for (const LibrarySlide& slide : slides)
    placed.push_back(File("LIB/" + slide.name + ".svg", kOld));
  return placed;
}

// Every file of the folder LIB: the pictures drawn so far, the others as
// they were; nothing else.
void ExpectFolder(const FileTree& files, const std::vector<LibrarySlide>& slides,
                  std::size_t drawnCount) {
  std::size_t inFolder = 0;
  for (const auto& [path, entry] : files) {
    if (path.rfind("LIB/", 0) == 0) ++inFolder;
  }
  EXPECT_EQ(inFolder, slides.size()) << "a file too many or too few in LIB/";
  for (std::size_t index = 0; index < slides.size(); ++index) {
    const auto found = files.find("LIB/" + slides[index].name + ".svg");
    ASSERT_NE(found, files.end()) << slides[index].name;
    if (index < drawnCount) {
      ExpectPicture(found->second.content, PictureOfVectors(slides[index].slide.Vectors()));
    } else {
      EXPECT_EQ(found->second, RegularFile(kOld)) << slides[index].name;
    }
  }
}

ProgramResult RunPictureProgram(const ScratchDirectory& scratch,
                                std::vector<std::string> arguments,
                                long long fileSizeLimit = -1) {
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.fileSizeLimit = fileSizeLimit;
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

// The report on a failed write of the picture of the slide.
bool EndsWithWriteReport(const std::string& output, const std::string& slideName) {
  const std::string report = "\r\n\aChyba pri zapisu do souboru LIB/" + slideName + ".svg! @";
  return EndsWith(output, report + std::to_string(EFBIG) + "\r\n\r\n") ||
         EndsWith(output, report + std::to_string(kShortWrite) + "\r\n\r\n");
}

// ---- A file-size limit: the first picture that cannot be stored whole ends
// the run at the block that crosses the limit, leaving no part of it.

TEST(PicturesUnderFileSizeLimit, EndAtTheFirstPictureThatCrossesItLeavingNoPart) {
  const std::vector<LibrarySlide> slides = {SlideOfLines("SMALL", 1),
                                            SlideOfLines("BLOCKS", 15000),
                                            SlideOfLines("LAST", 1)};
  std::vector<std::size_t> sizes;
  {
    ScratchDirectory scratch;
    scratch.Place(File("LIB.SLB", LibraryOf(slides)));
    ASSERT_EQ(RunPictureProgram(scratch, {"LIB"}).exitCode, 0);
    const FileTree files = scratch.Snapshot();
    for (const LibrarySlide& slide : slides) {
      sizes.push_back(files.at("LIB/" + slide.name + ".svg").content.size());
    }
  }
  constexpr std::size_t kBlockSize = std::size_t{64} * 1024;
  ASSERT_GT(sizes[1], 3 * kBlockSize);
  std::vector<std::size_t> limits = {0, 1, sizes[0] - 1, sizes[0], sizes[1] - 1, sizes[1]};
  for (std::size_t boundary = kBlockSize - 512; boundary < sizes[1]; boundary += kBlockSize) {
    limits.push_back(boundary);
    limits.push_back(boundary + 512);
  }
  for (std::size_t limit : limits) {
    SCOPED_TRACE("file size limit " + std::to_string(limit));
    ScratchDirectory scratch;
    for (const Placed& placed : LibraryWithPreviousPictures(slides)) scratch.Place(placed);
    const ProgramResult result =
        RunPictureProgram(scratch, {"LIB"}, static_cast<long long>(limit));
    ASSERT_FALSE(result.timedOut);
    EXPECT_EQ(result.endSignal, 0) << "SIGXFSZ must not end the program";
    EXPECT_EQ(result.errors, "");
    std::size_t failing = 0;
    while (failing < slides.size() && sizes[failing] <= limit) ++failing;
    if (failing == slides.size()) {
      EXPECT_EQ(result.exitCode, 0);
      ExpectFolder(scratch.Snapshot(), slides, slides.size());
      continue;
    }
    EXPECT_EQ(result.exitCode, kWriteFailedExitCode);
    EXPECT_TRUE(EndsWithWriteReport(result.output, slides[failing].name)) << result.output;
    ExpectFolder(scratch.Snapshot(), slides, failing);
    if (HasFailure()) break;
  }
}

// ---- A full device: a small memory file system as the folder. Mounting
// needs root; elsewhere the size limit above stands in for it.

class FullDevice : public FullDeviceTest {
 protected:
  void SetUp() override { MountDevice("LIB", "256k"); }
};

TEST_F(FullDevice, EndsAtThePictureThatDoesNotFitLeavingTheOthers) {
  // About 110 KB each: two fit into 256 KiB, the third does not.
  const std::vector<LibrarySlide> slides = {SlideOfLines("ONE", 7000),
                                            SlideOfLines("TWO", 7000),
                                            SlideOfLines("THREE", 7000)};
  scratch_.Place(File("LIB.SLB", LibraryOf(slides)));
  const ProgramResult result = RunPictureProgram(scratch_, {"LIB"});
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, kWriteFailedExitCode);
  const std::string report = "\r\n\aChyba pri zapisu do souboru LIB/THREE.svg! @";
  EXPECT_TRUE(EndsWith(result.output, report + std::to_string(kShortWrite) + "\r\n\r\n") ||
              EndsWith(result.output, report + std::to_string(ENOSPC) + "\r\n\r\n"))
      << result.output;
  const FileTree files = scratch_.Snapshot();
  EXPECT_EQ(files.count("LIB/THREE.svg"), 0u);
  ExpectPicture(files.at("LIB/ONE.svg").content, PictureOfVectors(slides[0].slide.Vectors()));
  ExpectPicture(files.at("LIB/TWO.svg").content, PictureOfVectors(slides[1].slide.Vectors()));
  EXPECT_EQ(files.size(), 4u) << "a temporary file was left";
}

// ---- The break key, SIGTERM or SIGHUP while a slide in the middle of the
// library is drawn: the run ends at once, its files removed.

class BreakInTheMiddleOfALibrary : public testing::TestWithParam<ConsoleAction> {};

TEST_P(BreakInTheMiddleOfALibrary, LeavesThePicturesBeforeAndNothingOfTheOne) {
  const std::vector<LibrarySlide> slides = {SlideOfLines("FIRST", 3), SlideOfLines("SECOND", 3),
                                            SlideOfLines("LONG", 3000000),
                                            SlideOfLines("AFTER", 3)};
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousPictures(slides)) scratch.Place(placed);
  for (bool gallery : {false, true}) {
    SCOPED_TRACE(gallery ? "with the gallery" : "without the gallery");
    ProgramRun run;
    run.workingDirectory = scratch.WorkingDirectory();
    run.arguments = {"LIB"};
    if (gallery) run.arguments.push_back("/H");
    run.action = GetParam();
    run.actionTrigger = DrawingLine("LIB.SLB(LONG)", "LIB/LONG.svg");
    run.timeoutSeconds = kTimeoutSeconds;
    const ProgramResult result = RunProgram(run);
    ASSERT_FALSE(result.timedOut);
    ASSERT_TRUE(result.actionTaken);
    EXPECT_EQ(result.errors, "");
    if (GetParam() == ConsoleAction::kInterrupt) {
      EXPECT_EQ(result.exitCode, kBreakExitCode);
      EXPECT_TRUE(EndsWith(result.output, run.actionTrigger + std::string(kBreakShown)))
          << "the long slide was finished before the break: " << result.output;
    } else {
      EXPECT_EQ(result.endSignal, GetParam() == ConsoleAction::kTerminate ? SIGTERM : SIGHUP);
      EXPECT_TRUE(EndsWith(result.output, run.actionTrigger))
          << "the long slide was finished before the signal: " << result.output;
    }
    const FileTree files = scratch.Snapshot();
    ExpectFolder(files, slides, 2);
    for (const auto& [path, entry] : files) {
      EXPECT_FALSE(EndsWith(path, "-tmp")) << path << " was left";
    }
    EXPECT_EQ(files.count("index.html"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(EndingActions, BreakInTheMiddleOfALibrary,
                         testing::Values(ConsoleAction::kInterrupt, ConsoleAction::kTerminate,
                                         ConsoleAction::kHangUp),
                         [](const testing::TestParamInfo<ConsoleAction>& testInfo) {
                           switch (testInfo.param) {
                             case ConsoleAction::kInterrupt: return std::string("Break");
                             case ConsoleAction::kTerminate: return std::string("Terminate");
                             default: return std::string("HangUp");
                           }
                         });

// ---- A picture that another run is writing: its lock is held (here by the
// test itself), so it is refused and kept, and the run goes on.

TEST(PictureHeldByAnotherRun, IsRefusedAndKeptAndTheOthersAreDrawn) {
  const std::vector<LibrarySlide> slides = {SlideOfLines("HELD", 3), SlideOfLines("FREE", 3)};
  ScratchDirectory scratch;
  for (const Placed& placed : LibraryWithPreviousPictures(slides)) scratch.Place(placed);
  const int held = open(scratch.PathOf("LIB/HELD.svg").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
  const ProgramResult result = RunPictureProgram(scratch, {"LIB"});
  close(held);
  ASSERT_FALSE(result.timedOut);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output,
            std::string(kPictureBanner) + DrawingLine("LIB.SLB(HELD)", "LIB/HELD.svg") +
                "\r\n\aSoubor LIB/HELD.svg nelze nahradit! @" + std::to_string(EWOULDBLOCK) +
                "\r\n" + Drawn("LIB.SLB(FREE)", "LIB/FREE.svg") + PictureSummary(1, 1));
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(files.at("LIB/HELD.svg"), RegularFile(kOld));
  ExpectPicture(files.at("LIB/FREE.svg").content, PictureOfVectors(slides[1].slide.Vectors()));
  EXPECT_EQ(files.size(), 4u) << "a temporary file was left";
}

// ---- Out of memory: a library of a million entries, each address a byte
// after the last, under an address-space limit in which its directory does
// not fit.

class OutOfMemory : public testing::TestWithParam<bool> {};

// The gallery's file, already being written, goes too.
TEST_P(OutOfMemory, EndsWithAReportAndNothingWritten) {
  if (SLD2DXF_SANITIZED)
    GTEST_SKIP() << "the sanitizers need more address space than the limit";
  std::vector<std::string> arguments = {"BIG"};
  if (GetParam()) arguments.push_back("/H");
  ExpectOutOfMemoryEnd(arguments, kPictureBanner);
}

INSTANTIATE_TEST_SUITE_P(Runs, OutOfMemory, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& testInfo) {
                           return std::string(testInfo.param ? "WithGallery" : "Pictures");
                         });

// ---- Folders that cannot take the pictures, or cannot be read.

struct FolderCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string console;  // after the banner
  int exitCode;
  std::map<std::string, mode_t> modes;
};

void PrintTo(const FolderCase& folderCase, std::ostream* out) { *out << folderCase.name; }

class FolderRefused : public testing::TestWithParam<FolderCase> {};

TEST_P(FolderRefused, EndsOrGoesOnTouchingNothing) {
  const FolderCase& folderCase = GetParam();
  if (const std::string problem = UnprivilegedRunUnavailable(); !problem.empty()) {
    GTEST_SKIP() << problem;
  }
  ScratchDirectory scratch;
  for (const Placed& placed : folderCase.placed) scratch.Place(placed);
  for (const auto& [path, mode] : folderCase.modes) scratch.SetMode(path, mode);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = folderCase.arguments;
  run.unprivileged = true;
  run.timeoutSeconds = kTimeoutSeconds;
  ExpectRunTouchingNothing(scratch, run, folderCase.exitCode,
                           std::string(kPictureBanner) + folderCase.console);
}

std::vector<FolderCase> FolderCases() {
  const LibrarySlide slide = SlideOfLines("ONE", 1);
  const Placed library = File("LIB.SLB", LibraryOf({slide}));
  return {
      {"FolderNotWritable",
       {library, Directory("LIB")},
       {"LIB"},
       DrawingLine("LIB.SLB(ONE)", "LIB/ONE.svg") +
           "\r\n\aSoubor LIB/ONE.svg nelze otevrit! @" + std::to_string(EACCES) + "\r\n\r\n",
       kNotCreatedExitCode,
       {{"LIB", 0555}}},
      {"GalleryFolderNotWritable",
       {library, Directory("out")},
       {"LIB", "/H", "/D", "out"},
       "\r\n\aSoubor out/index.html nelze otevrit! @" + std::to_string(EACCES) + "\r\n\r\n",
       kNotCreatedExitCode,
       {{"out", 0555}}},
      {"FolderCannotBeMade",
       {library, Directory("ro")},
       {"LIB", "/D", "ro/out"},
       "\aAdresar ro/out nelze vytvorit! @" + std::to_string(EACCES) + "\r\n",
       kNotCreatedExitCode,
       {{"ro", 0555}}},
      // A folder named to be drawn that cannot be read: reported, the others drawn.
      {"FolderNotReadable",
       {File("dwg/A.SLD", SlideOfLines("A", 1).slide.Bytes()), Directory("none")},
       {"dwg", "none"},
       "\aAdresar dwg nelze cist! @" + std::to_string(EACCES) + "\r\n" +
           "\aAdresar none nelze cist! @" + std::to_string(EACCES) + "\r\n" +
           PictureSummary(0, 0),
       1,
       {{"dwg", 0333}, {"none", 0311}}},
  };
}

INSTANTIATE_TEST_SUITE_P(Folders, FolderRefused, testing::ValuesIn(FolderCases()),
                         [](const testing::TestParamInfo<FolderCase>& testInfo) {
                           return testInfo.param.name;
                         });

}  // namespace
