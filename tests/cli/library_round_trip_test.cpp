// SPDX-License-Identifier: MIT
// sld2slb against the readers: the slides slb2dxf takes out of a library
// without gaps make that library again, byte for byte; an update changes no
// other slide; slb2dxf and Netpbm's sldtoppm read what sld2slb writes.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// RunTool hands this limit to each run it starts, the ones that read or write the library with
// 40000 vectors included.
constexpr int kTimeoutSeconds = 60;

// A file that cannot be opened reads as an empty string, so against non-empty expected bytes a
// missing file shows up as a difference in content.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // The empty braces make a default iterator, which stands for the end of the stream; with the
  // binary mode above, NUL and CR LF come through unchanged.
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program is a parameter because one test here runs up to three of them on the same scratch
// directory, each reading what the one before left there.
ProgramResult RunTool(const ScratchDirectory& scratch, const std::string& program,
                      std::vector<std::string> arguments, std::string input = {}) {
  ProgramRun run;
  run.program = program;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.input = std::move(input);
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

// The names of the library's slides in directory order, as slb2dxf lists them.
std::vector<std::string> ListedNames(const ScratchDirectory& scratch,
                                     const std::string& library) {
  const ProgramResult listing = RunTool(scratch, SLB2DXF_PROGRAM, {library, "/L"});
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  std::vector<std::string> names;
  // The column heading ends the part before the names; without it the list stays empty, and
  // callers must be ready for that.
  std::size_t start = listing.output.find("Velikost\r\n");
  if (start == std::string::npos) return names;
  // Ten is the length of the heading searched for: eight letters, CR and LF.
  start += 10;
  while (true) {
    const std::size_t end = listing.output.find("\r\n", start);
    // With no line end left, end is npos and the line is the rest of the output; start is at most
    // the output's size, so substr does not throw.
    const std::string line = listing.output.substr(start, end - start);
    // The line with the slide count closes the table. The check comes before push_back so that
    // neither that line nor an unfinished one is taken for a name.
    if (end == std::string::npos || line.rfind("Pocet slidu: ", 0) == 0) break;
    // The name ends at the first space, so a slide name with a space in it would come back cut;
    // the names in the cases below have none.
    names.push_back(line.substr(0, line.find(' ')));
    start = end + 2;
  }
  return names;
}

// Every slide of the library as a file out/NAME.SLD, by slb2dxf.
void Extract(const ScratchDirectory& scratch, const std::string& library) {
  const ProgramResult extraction =
      RunTool(scratch, SLB2DXF_PROGRAM, {library, "/S", "/D", "out"});
  // A fatal failure leaves only this helper: the calling test is marked as failed but runs on. The
  // ASSERT macros also need a function that returns void.
  ASSERT_EQ(extraction.exitCode, 0) << extraction.output;
}

std::string ExamplesFile(const std::string& name) {
  return ReadFile(std::string(SLD2DXF_EXAMPLES) + "/" + name);
}

std::string FuzzSeed(const std::string& name) {
  return ReadFile(std::string(SLD2DXF_FUZZ_SEEDS) + "/" + name);
}

struct LibraryCase {
  std::string name;
  std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// report would show the raw bytes of the struct.
void PrintTo(const LibraryCase& libraryCase, std::ostream* out) { *out << libraryCase.name; }

// Libraries whose slides lie in directory order, each right after the one
// before, the first right after the directory: every library seen in use.
std::vector<LibraryCase> LibrariesWithoutGaps() {
  SlideBuilder large(ExactScreen());
  for (int index = 0; index < 40000; ++index)
    large.Vector(1, 2, 3, static_cast<std::int16_t>(index % 99));
  const std::string line = SlideBuilder().Vector(0, 0, 639, 479).End().Bytes();
  return {
      {"BundledExample", ExamplesFile("symbols.slb")},
      {"FuzzSeed", FuzzSeed("two_slides.slb")},
      {"EveryFormAndName",
       LibraryBuilder()
           .Slide("OLD", SlideBuilder().Vector(1, 2, 3, 4).End().OldFormBytes())
           .Slide("HIGHBYTE_FIRST",
                  SlideBuilder().Color(2).CommonEndpoint(3, 3).End().HighByteFirstBytes())
           .Slide("WITH-DASH", line)
           .Slide(std::string(31, 'N'), line)
           .Slide("TAIL", line + "bytes after the end record")
           .Bytes()},
      {"LargeSlide", LibraryBuilder()
                         .Slide("A", line)
                         .Slide("LARGE", large.End().Bytes())
                         .Slide("B", line)
                         .Bytes()},
  };
}

class LibraryWithoutGaps : public testing::TestWithParam<LibraryCase> {};

// Builds the library twice from the extracted files, once with their names as arguments and once
// with the same names on standard input, and compares both results with the original bytes. The
// order of the names matters, because sld2slb stores new slides in the order given.
TEST_P(LibraryWithoutGaps, IsMadeAgainFromItsSlidesInDirectoryOrder) {
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", GetParam().bytes));
  const std::vector<std::string> names = ListedNames(scratch, "LIB");
  // Without names the first command would be just NEW /N, which makes an empty library and ends
  // with code 0.
  ASSERT_FALSE(names.empty());
  Extract(scratch, "LIB");
  std::vector<std::string> arguments = {"NEW", "/N"};
  std::string lines;
  for (const std::string& name : names) {
    arguments.push_back("out/" + name + ".SLD");
    // The same path as a line of input; sld2slb drops the CR before the LF.
    lines += "out/" + name + ".SLD\r\n";
  }
  const ProgramResult fromArguments = RunTool(scratch, SLD2SLB_PROGRAM, arguments);
  ASSERT_EQ(fromArguments.exitCode, 0) << fromArguments.output;
  EXPECT_EQ(ReadFile(scratch.PathOf("NEW.SLB")), GetParam().bytes);
  // No slide stands among the arguments here, which is what makes sld2slb read the names from
  // standard input.
  const ProgramResult fromInput = RunTool(scratch, SLD2SLB_PROGRAM, {"PIPED", "/N"}, lines);
  ASSERT_EQ(fromInput.exitCode, 0) << fromInput.output;
  EXPECT_EQ(ReadFile(scratch.PathOf("PIPED.SLB")), GetParam().bytes);
}

// Every slide that an update does not name comes out of the new library as
// it came out of the old one.
TEST_P(LibraryWithoutGaps, KeepsEverySlideAnUpdateDoesNotName) {
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", GetParam().bytes));
  const std::vector<std::string> names = ListedNames(scratch, "LIB");
  Extract(scratch, "LIB");
  const std::string added = SlideBuilder().Color(4).Vector(5, 5, 50, 50).End().Bytes();
  scratch.Place(File("ADDED.SLD", added));
  // The bytes after the end record tell this slide from ADDED and must come back with it.
  scratch.Place(File("new/" + names.front() + ".SLD", added + "replaced"));
  std::vector<std::string> arguments = {"LIB", "ADDED", "new/" + names.front()};
  // The last slide is deleted only from three names up, so that one in between stays untouched: of
  // A, LARGE and B, A is replaced, B deleted and LARGE must not change. With two names the second
  // is the untouched one.
  if (names.size() > 2) arguments.insert(arguments.end(), {"/X", names.back()});
  const ProgramResult update = RunTool(scratch, SLD2SLB_PROGRAM, arguments);
  ASSERT_EQ(update.exitCode, 0) << update.output;

  // A replaced slide keeps its place and an added one goes to the end, so A, LARGE, B becomes A,
  // LARGE, ADDED.
  std::vector<std::string> expectedNames = names;
  if (names.size() > 2) expectedNames.pop_back();
  expectedNames.push_back("ADDED");
  EXPECT_EQ(ListedNames(scratch, "LIB"), expectedNames);
  // A folder of its own, since out still holds the slides as they were before the update, to
  // compare with.
  const ProgramResult extraction =
      RunTool(scratch, SLB2DXF_PROGRAM, {"LIB", "/S", "/D", "after"});
  ASSERT_EQ(extraction.exitCode, 0) << extraction.output;
  EXPECT_EQ(ReadFile(scratch.PathOf("after/" + names.front() + ".SLD")), added + "replaced");
  EXPECT_EQ(ReadFile(scratch.PathOf("after/ADDED.SLD")), added);
  // Leaves out the first name, which was replaced, and the last, which is ADDED. Five expected
  // names give the indexes 1 to 3.
  for (std::size_t index = 1; index + 1 < expectedNames.size(); ++index) {
    const std::string slide = expectedNames[index] + ".SLD";
    EXPECT_EQ(ReadFile(scratch.PathOf("after/" + slide)),
              ReadFile(scratch.PathOf("out/" + slide)))
        << slide;
  }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Libraries, LibraryWithoutGaps,
                         testing::ValuesIn(LibrariesWithoutGaps()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// ---- Names with Czech letters: a folder of slides into a library and back
// out under their names in upper case, as UTF-8 without a code page named and in
// code page 1250 (as a CAD program on a Czech Windows writes them) with /C.

const std::vector<std::string> kCzechNames = {
    "\xC4\x8D\x65rven\xC3\xBD",  // c-caron, y-acute
    "\xC5\x99\x65z_A",           // r-caron
    "d\xC5\xAFm",                // u-ring
    "\xC5\xBDLUT\xC3\x9D",       // Z-caron, Y-acute
};
// As the library holds them: every letter in upper case, the Czech ones too.
const std::vector<std::string> kCzechLibraryNames = {
    "\xC4\x8C"
    "ERVEN\xC3\x9D",
    "\xC5\x98"
    "EZ_A",
    "D\xC5\xAEM",
    "\xC5\xBDLUT\xC3\x9D",
};

class CzechNames : public testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CzechNames, GoIntoALibraryAndComeOutUnderTheSameNames) {
  const std::vector<std::string> codePage = GetParam();
  ScratchDirectory scratch;
  std::vector<std::string> arguments = {"CZ"};
  for (std::size_t index = 0; index < kCzechNames.size(); ++index) {
    const std::string slide = SlideBuilder()
                                  .Color(static_cast<std::uint8_t>(index + 1))
                                  .Vector(1, 2, 30, static_cast<std::int16_t>(40 + index))
                                  .End()
                                  .Bytes();
    scratch.Place(File("dwg/" + kCzechNames[index] + ".sld", slide));
    arguments.push_back("dwg/" + kCzechNames[index] + ".sld");
  }
  arguments.insert(arguments.end(), codePage.begin(), codePage.end());
  const ProgramResult made = RunTool(scratch, SLD2SLB_PROGRAM, arguments);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  // Shown as typed, as the file names are.
  EXPECT_NE(made.output.find("CZ.SLB(" + kCzechLibraryNames[1] + ")"), std::string::npos)
      << made.output;

  const std::string library = ReadFile(scratch.PathOf("CZ.SLB"));
  const std::string storedFirst = codePage.empty() ? kCzechLibraryNames[0]
                                                   : "\xC8"
                                                     "ERVEN\xDD";
  EXPECT_EQ(library.substr(32, storedFirst.size() + 1), storedFirst + '\0');

  std::vector<std::string> extract = {"CZ", "/S", "/D", "out"};
  extract.insert(extract.end(), codePage.begin(), codePage.end());
  const ProgramResult extraction = RunTool(scratch, SLB2DXF_PROGRAM, extract);
  ASSERT_EQ(extraction.exitCode, 0) << extraction.output;
  for (std::size_t index = 0; index < kCzechNames.size(); ++index) {
    EXPECT_EQ(ReadFile(scratch.PathOf("out/" + kCzechLibraryNames[index] + ".SLD")),
              ReadFile(scratch.PathOf("dwg/" + kCzechNames[index] + ".sld")))
        << kCzechNames[index];
  }
  // The letters' case follows the letters: y-acute and Y-acute are one file
  // where case is ignored.
  std::vector<std::string> selected = {"CZ", "\xC5\xBElut\xC3\xBD", "/L"};
  selected.insert(selected.end(), codePage.begin(), codePage.end());
  const ProgramResult listing = RunTool(scratch, SLB2DXF_PROGRAM, selected);
  EXPECT_EQ(listing.exitCode, 0) << listing.output;
  EXPECT_NE(listing.output.find("\xC5\xBDLUT\xC3\x9D" + std::string(32 - 5, ' ')),
            std::string::npos)
      << listing.output;
}

INSTANTIATE_TEST_SUITE_P(CodePages, CzechNames,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"/C", "1250"}),
                         [](const auto& testInfo) {
                           return testInfo.param.empty() ? std::string("AsUtf8")
                                                         : "CodePage" + testInfo.param[1];
                         });

// A name in code page 1250 is no UTF-8: without /C it cannot be a file name
// and is skipped; with /C 1250 it is one.
TEST(CzechNames, InACodePageNeedItNamed) {
  ScratchDirectory scratch;
  const std::string slide = SlideBuilder().Vector(1, 2, 3, 4).End().Bytes();
  scratch.Place(File("CAD.SLB", LibraryBuilder().Slide("d\xF8or", slide).Bytes()));
  const ProgramResult unnamed = RunTool(scratch, SLB2DXF_PROGRAM, {"CAD", "/S"});
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_NE(unnamed.output.find("CAD.SLB(d\\xF8or) vynechan"), std::string::npos)
      << unnamed.output;
  const ProgramResult named = RunTool(scratch, SLB2DXF_PROGRAM, {"CAD", "/S", "/C", "1250"});
  EXPECT_EQ(named.exitCode, 0) << named.output;
  EXPECT_EQ(ReadFile(scratch.PathOf("CAD/d\xC5\x99or.SLD")), slide);
}

// ---- Netpbm's sldtoppm, a reader of its own: its directory listing names
// every slide, and each slide it draws from the library is the picture it
// draws from the slide file.

TEST(Sldtoppm, ReadsTheDirectoryAndEverySlide) {
  if (std::string(SLDTOPPM_PROGRAM).empty())
    GTEST_SKIP() << "sldtoppm (Netpbm) is not installed";
  ScratchDirectory scratch;
  scratch.Place(File("LIB.SLB", ExamplesFile("symbols.slb")));
  const std::vector<std::string> names = ListedNames(scratch, "LIB");
  Extract(scratch, "LIB");
  const std::string mixed = SlideBuilder().Color(1).Vector(10, 10, 600, 400).End().Bytes();
  scratch.Place(File("Mixed.sld", mixed));
  std::vector<std::string> arguments = {"NEW", "Mixed.sld"};
  for (const std::string& name : names) arguments.push_back("out/" + name + ".SLD");
  ASSERT_EQ(RunTool(scratch, SLD2SLB_PROGRAM, arguments).exitCode, 0);

  const ProgramResult listing = RunTool(scratch, SLDTOPPM_PROGRAM, {"-dir", "NEW.SLB"});
  EXPECT_EQ(listing.exitCode, 0) << listing.errors;
  std::string expectedListing = "sldtoppm: Slides in library:\n";
  // Stored in upper case, where sldtoppm looks a name up.
  expectedListing += "sldtoppm:   MIXED\n";
  for (const std::string& name : names) expectedListing += "sldtoppm:   " + name + "\n";
  EXPECT_EQ(listing.errors, expectedListing);

  std::vector<std::pair<std::string, std::string>> slides = {{"MIXED", "Mixed.sld"}};
  for (const std::string& name : names) slides.push_back({name, "out/" + name + ".SLD"});
  for (const auto& [name, file] : slides) {
    const ProgramResult fromLibrary =
        RunTool(scratch, SLDTOPPM_PROGRAM, {"-Lib", name, "NEW.SLB"});
    const ProgramResult fromFile = RunTool(scratch, SLDTOPPM_PROGRAM, {file});
    EXPECT_EQ(fromLibrary.exitCode, 0) << name << ": " << fromLibrary.errors;
    ASSERT_EQ(fromFile.exitCode, 0) << name << ": " << fromFile.errors;
    EXPECT_EQ(fromLibrary.output.substr(0, 2), "P6") << name;
    EXPECT_EQ(fromLibrary.output, fromFile.output) << name;
  }
}

}  // namespace
