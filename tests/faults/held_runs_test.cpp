// SPDX-License-Identifier: MIT
// Runs held by the harness at one system call while something happens: at
// the lock it takes while another run (or the test) puts its own file at the
// name, at the console write of " Hotovo." or the summary while a signal
// comes. Whatever a run that exits 0 wrote is in place at the end, a run that
// cannot keep the other's work refuses and says so, and what the screen
// shows done is done.
#include <gtest/gtest.h>

#include <sys/syscall.h>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/faults/fault_codes.h"
#include "tests/faults/library_slides.h"

namespace {

constexpr int kTimeoutSeconds = 60;
// The code of a rename refused because the name was taken.
constexpr int kNameTakenCode = 102;

// True when a file of the run's own is left beside the targets.
bool LeavesTemporaryFile(const FileTree& files) {
  for (const auto& [path, entry] : files) {
    if (path.find(".sld2dxf-tmp") != std::string::npos) return true;
  }
  return false;
}

// The slides of a library by name, each its extent's bytes.
std::map<std::string, std::string> SlidesIn(const std::string& library) {
  constexpr std::size_t kHeaderSize = 32;
  constexpr std::size_t kEntrySize = 36;
  constexpr std::size_t kNameSize = 32;
  std::map<std::string, std::uint32_t> addresses;
  for (std::size_t at = kHeaderSize; at + kEntrySize <= library.size() && library[at] != '\0';
       at += kEntrySize) {
    std::uint32_t address = 0;
    for (std::size_t byte = 4; byte-- > 0;) {
      address = address << 8 | static_cast<std::uint8_t>(library[at + kNameSize + byte]);
    }
    addresses[std::string(library.c_str() + at)] = address;
  }
  std::map<std::string, std::string> slides;
  for (const auto& [name, address] : addresses) {
    std::size_t end = library.size();
    for (const auto& [other, otherAddress] : addresses) {
      if (otherAddress > address && otherAddress < end) end = otherAddress;
    }
    slides[name] = address <= end ? library.substr(address, end - address) : std::string();
  }
  return slides;
}

std::map<std::string, std::string> SlidesOf(const std::vector<LibrarySlide>& slides) {
  std::map<std::string, std::string> byName;
  for (const LibrarySlide& slide : slides) byName[slide.name] = slide.bytes;
  return byName;
}

ProgramRun RunOf(const ScratchDirectory& scratch, std::string program,
                 std::vector<std::string> arguments) {
  ProgramRun run;
  run.program = std::move(program);
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.timeoutSeconds = kTimeoutSeconds;
  return run;
}

// The run held as it enters its callCount-th call of systemCall, while
// meanwhile runs.
ProgramRun HeldAt(ProgramRun run, long systemCall, int callCount,
                  std::function<void(int)> meanwhile) {
  run.stopAtSystemCall = systemCall;
  run.stopAtCallCount = callCount;
  run.action = ConsoleAction::kCall;
  run.whenTriggered = std::move(meanwhile);
  return run;
}

ProgramRun HeldAtLock(ProgramRun run, int callCount, std::function<void(int)> meanwhile) {
  return HeldAt(std::move(run), SYS_flock, callCount, std::move(meanwhile));
}

const LibrarySlide& Old() {
  static const LibrarySlide slide = SlideOfLines("OLD", 4);
  return slide;
}
const LibrarySlide& Held() {
  static const LibrarySlide slide = SlideOfLines("HELD", 7);
  return slide;
}
const LibrarySlide& Quick() {
  static const LibrarySlide slide = SlideOfLines("QUICK", 5);
  return slide;
}

void PlaceSlideFiles(const ScratchDirectory& scratch) {
  scratch.Place(File("HELD.SLD", Held().bytes));
  scratch.Place(File("QUICK.SLD", Quick().bytes));
}

// ---- Two updates of one library: the run that opened the library before the
// other put its new one in place takes up the new one, not the old file it
// had opened.

TEST(TwoUpdatesOfOneLibrary, KeepEachOthersSlide) {
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", LibraryOf({Old()})));
  PlaceSlideFiles(scratch);
  ProgramResult quick;
  const ProgramResult held =
      RunProgram(HeldAtLock(RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", "HELD"}), 1, [&](int) {
        quick = RunProgram(RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", "QUICK"}));
      }));
  ASSERT_TRUE(held.actionTaken);
  EXPECT_EQ(quick.exitCode, 0) << quick.output;
  EXPECT_EQ(held.exitCode, 0) << held.output;
  EXPECT_NE(held.output.find("V knihovne slidu: 3, pridano: 1,"), std::string::npos)
      << held.output;
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(SlidesIn(EntryAt(files, "LIB.SLB").content), SlidesOf({Old(), Held(), Quick()}));
  EXPECT_FALSE(LeavesTemporaryFile(files));
}

// ---- A new library: it goes in place only while no file has its name; a
// file that appeared there meanwhile, another run's library or anything
// else, stays.

struct AppearedCase {
  const char* name;
  // Puts the file at LIB.SLB while the new library is written; gives what
  // must stay there.
  std::string (*place)(const ScratchDirectory& scratch);
};

void PrintTo(const AppearedCase& appeared, std::ostream* out) { *out << appeared.name; }

class FileAppearedAtANewLibrary : public testing::TestWithParam<AppearedCase> {};

TEST_P(FileAppearedAtANewLibrary, StaysAndTheRunSaysSo) {
  ScratchDirectory scratch;
  PlaceSlideFiles(scratch);
  std::string appeared;
  // The first lock of the run is that of its temporary file: it has found no
  // library by then.
  const ProgramResult held =
      RunProgram(HeldAtLock(RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", "HELD"}), 1,
                            [&](int) { appeared = GetParam().place(scratch); }));
  ASSERT_TRUE(held.actionTaken);
  EXPECT_EQ(held.exitCode, kCloseFailedExitCode);
  EXPECT_TRUE(EndsWith(held.output,
                       "Pridavam Slide HELD.SLD do LIB.SLB(HELD) ... Hotovo.\r\n"
                       "\r\n\aSoubor LIB.SLB nelze nahradit! @" +
                           std::to_string(kNameTakenCode) + "\r\n\r\n"))
      << held.output;
  EXPECT_EQ(held.output.find("V knihovne slidu:"), std::string::npos) << held.output;
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(EntryAt(files, "LIB.SLB"), RegularFile(appeared));
  EXPECT_FALSE(LeavesTemporaryFile(files));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FileAppearedAtANewLibrary,
    testing::Values(AppearedCase{"AnotherRunsLibrary",
                                 [](const ScratchDirectory& scratch) {
                                   const ProgramResult quick = RunProgram(
                                       RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", "QUICK"}));
                                   EXPECT_EQ(quick.exitCode, 0) << quick.output;
                                   return LibraryOf({Quick()});
                                 }},
                    AppearedCase{"AnyFile",
                                 [](const ScratchDirectory& scratch) {
                                   scratch.Place(File("LIB.SLB", "notes\n"));
                                   return std::string("notes\n");
                                 }}),
    [](const testing::TestParamInfo<AppearedCase>& param) { return param.param.name; });

// ---- sld2dxf and slb2dxf writing one drawing: sld2dxf, which opened the
// name before slb2dxf put its file there, writes into the file now at the
// name, not into the one it had opened.

TEST(ConverterOpeningADrawingThatIsReplaced, WritesTheFileAtTheName) {
  ScratchDirectory scratch;
  const LibrarySlide drawing = SlideOfLines("PLAN", 30);
  scratch.Place(File("PLAN.SLD", drawing.bytes));
  scratch.Place(File("out/PLAN.DXF", kPreviousFile));
  scratch.Place(File("LIB.SLB", LibraryOf({SlideOfLines("PLAN", 3)})));
  ProgramResult library;
  const ProgramResult converter = RunProgram(
      HeldAtLock(RunOf(scratch, SLD2DXF_CONVERTER, {"PLAN", "out/PLAN", "/A"}), 1, [&](int) {
        library = RunProgram(RunOf(scratch, SLB2DXF_PROGRAM, {"LIB", "/D", "out"}));
      }));
  ASSERT_TRUE(converter.actionTaken);
  EXPECT_EQ(library.exitCode, 0) << library.output;
  EXPECT_EQ(converter.exitCode, 0) << converter.output;
  EXPECT_TRUE(EndsWith(converter.output, " Hotovo.\r\n")) << converter.output;
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(EntryAt(files, "out/PLAN.DXF"), RegularFile(drawing.asciiDxf));
  EXPECT_FALSE(LeavesTemporaryFile(files));
}

// ---- A slide too large to be read whole, rewritten in place at the same
// size between its check and its copy: the bytes copied are compared with
// those checked, and the slide is refused.

TEST(LargeSlideRewrittenBeforeItsCopy, IsRefused) {
  ScratchDirectory scratch;
  // Larger than sld2slb reads whole at once.
  const LibrarySlide large = SlideOfLines("LARGE", 40000);
  scratch.Place(File("LARGE.SLD", large.bytes));
  std::string rewritten = large.bytes;
  rewritten[rewritten.size() / 2] = '\x7f';
  rewritten.replace(0, 6, "No sli");
  // The first seek of a run that makes a new library is the one back to the
  // slide's start after its check.
  const ProgramResult result =
      RunProgram(HeldAt(RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", "LARGE"}), SYS_lseek, 1,
                        [&](int) { scratch.Place(File("LARGE.SLD", rewritten)); }));
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_TRUE(EndsWith(result.output, "Soubor LARGE.SLD se zmenil!\r\n\r\n")) << result.output;
  const FileTree files = scratch.Snapshot();
  EXPECT_EQ(files.count("LIB.SLB"), 0u);
  EXPECT_FALSE(LeavesTemporaryFile(files));
}

// ---- Many runs adding to one library at once, each retried while it is
// refused: every slide whose run exited 0 is in the library at the end,
// byte for byte.

TEST(ManyRunsAddingToOneLibrary, KeepEverySlideWhoseRunSucceeded) {
  constexpr int kLoopCount = 6;
  constexpr int kSlidesPerLoop = 120;
  constexpr int kMostAttempts = 200;
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", LibraryOf({Old()})));
  std::vector<LibrarySlide> slides;
  for (int loop = 0; loop < kLoopCount; ++loop) {
    for (int index = 0; index < kSlidesPerLoop; ++index) {
      slides.push_back(SlideOfLines("S" + std::to_string(loop) + "_" + std::to_string(index),
                                    1 + loop + index % 5));
      scratch.Place(File(slides.back().name + ".SLD", slides.back().bytes));
    }
  }
  std::vector<std::vector<LibrarySlide>> stored(kLoopCount);
  std::atomic<int> unexpectedCount{0};
  std::vector<std::thread> loops;
  for (int loop = 0; loop < kLoopCount; ++loop) {
    loops.emplace_back([&, loop] {
      for (int index = 0; index < kSlidesPerLoop; ++index) {
        const LibrarySlide& slide =
            slides[static_cast<std::size_t>(loop * kSlidesPerLoop + index)];
        for (int attempt = 0; attempt < kMostAttempts; ++attempt) {
          const ProgramResult result =
              RunProgram(RunOf(scratch, SLD2SLB_PROGRAM, {"LIB", slide.name}));
          if (result.exitCode == 0) {
            stored[static_cast<std::size_t>(loop)].push_back(slide);
            break;
          }
          // Refused because another run holds the library, or put its own
          // in place first: tried again.
          if (result.exitCode != kNotCreatedExitCode && result.exitCode != kCloseFailedExitCode)
            ++unexpectedCount;
        }
      }
    });
  }
  for (std::thread& thread : loops) thread.join();
  EXPECT_EQ(unexpectedCount.load(), 0);
  std::vector<LibrarySlide> kept = {Old()};
  for (const std::vector<LibrarySlide>& loopStored : stored) {
    kept.insert(kept.end(), loopStored.begin(), loopStored.end());
  }
  const std::map<std::string, std::string> inLibrary =
      SlidesIn(EntryAt(scratch.Snapshot(), "LIB.SLB").content);
  for (const LibrarySlide& slide : kept) {
    const auto found = inLibrary.find(slide.name);
    EXPECT_TRUE(found != inLibrary.end() && found->second == slide.bytes)
        << slide.name << " was stored by a run that exited 0 and is lost";
  }
  EXPECT_EQ(inLibrary.size(), kept.size());
}

// ---- An ending signal that comes while " Hotovo." or the summary is being
// written: the signal ends the run once the text is on the screen, and the
// file that the text announces is in place by then.

struct SignalAtDoneCase {
  const char* name;
  std::string program;
  std::vector<std::string> arguments;
  std::string text;  // the console write that the signal comes in
  std::string file;
  // What the file must hold, given the scratch directory's files.
  std::string (*expected)(const FileTree& files);
};

void PrintTo(const SignalAtDoneCase& signalCase, std::ostream* out) { *out << signalCase.name; }

class SignalWhileDoneIsShown : public testing::TestWithParam<SignalAtDoneCase> {};

TEST_P(SignalWhileDoneIsShown, FindsTheFileInPlace) {
  const SignalAtDoneCase& signalCase = GetParam();
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", LibraryOf({Old()})));
  PlaceSlideFiles(scratch);
  ProgramRun run = RunOf(scratch, signalCase.program, signalCase.arguments);
  run.stopAtSystemCall = SYS_write;
  run.stopAtConsoleText = signalCase.text;
  run.action = ConsoleAction::kCall;
  run.whenTriggered = [](int processNumber) { kill(processNumber, SIGTERM); };
  const ProgramResult result = RunProgram(run);
  ASSERT_TRUE(result.actionTaken);
  EXPECT_EQ(result.endSignal, SIGTERM);
  EXPECT_NE(result.output.find(signalCase.text), std::string::npos) << result.output;
  const FileTree files = scratch.Snapshot();
  const FileEntry written = EntryAt(files, signalCase.file);
  EXPECT_EQ(written, RegularFile(signalCase.expected(files)));
  EXPECT_FALSE(LeavesTemporaryFile(files));
}

INSTANTIATE_TEST_SUITE_P(
    Programs, SignalWhileDoneIsShown,
    testing::Values(SignalAtDoneCase{"Sld2slbSummary",
                                     SLD2SLB_PROGRAM,
                                     {"LIB", "HELD"},
                                     "V knihovne slidu: 2, pridano: 1,",
                                     "LIB.SLB",
                                     [](const FileTree&) {
                                       return LibraryOf({Old(), Held()});
                                     }},
                    SignalAtDoneCase{"Slb2dxfDone",
                                     SLB2DXF_PROGRAM,
                                     {"LIB", "/D", "out"},
                                     " Hotovo.",
                                     "out/OLD.DXF",
                                     [](const FileTree&) { return Old().binaryDxf; }},
                    SignalAtDoneCase{"Sld2svgDone",
                                     SLD2SVG_PROGRAM,
                                     {"HELD"},
                                     " Hotovo.",
                                     "HELD.svg",
                                     [](const FileTree& files) {
                                       // Any picture: its being there is the point.
                                       const FileEntry picture = EntryAt(files, "HELD.svg");
                                       return picture.content.find("</svg>") !=
                                                      std::string::npos
                                                  ? picture.content
                                                  : std::string("a whole picture");
                                     }}),
    [](const testing::TestParamInfo<SignalAtDoneCase>& param) { return param.param.name; });

}  // namespace
