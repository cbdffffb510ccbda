// SPDX-License-Identifier: MIT
// End-to-end runs of slb2dxf: the console bytes, the exit code and the files
// left behind, and every slide of the test libraries against sld2dxf.
#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/library_table_run.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

constexpr double kPixel = 1.0 / 1024;

// ---- Two small slides on the exact screen, and what becomes of them.

// A line from (0, 0) to (1, 0.5) in colour 7; records end at 39 and 41.
const std::string kDoorSlide =
    SlideBuilder(ExactScreen()).Vector(0, 0, 1024, 512).End().Bytes();
// A line from (0.5, 0.25) to (0, 0) in colour 1; records end at 33, 41 and 43.
const std::string kWindowSlide =
    SlideBuilder(ExactScreen()).Color(1).Vector(512, 256, 0, 0).End().Bytes();

std::string DoorDxf(ExpectedDxf::Form form) {
  return ExpectedDxf(form).Line(7, 0, 0, 1, 0.5).End().Bytes();
}
std::string WindowDxf(ExpectedDxf::Form form) {
  return ExpectedDxf(form).Line(1, 0.5, 0.25, 0, 0).End().Bytes();
}

constexpr auto kBinary = ExpectedDxf::Form::kBinary;
constexpr auto kAscii = ExpectedDxf::Form::kAscii;

// The library DOOR.SLB: DOOR, then WINDOW.
LibraryBuilder DoorLibrary() {
  return LibraryBuilder().Slide("DOOR", kDoorSlide).Slide("WINDOW", kWindowSlide);
}

std::string Converted(const std::string& slide, const std::string& dxfPath,
                      const std::string& fields) {
  return ConversionLine(slide, dxfPath) + fields + std::string(kDone);
}
std::string DoorConverted(const std::string& dxfPath, std::size_t extentSize = 41) {
  return Converted("DOOR.SLB(DOOR)", dxfPath, ChangedProgressFields(extentSize, {39, 41}));
}
std::string WindowConverted(const std::string& dxfPath, std::size_t extentSize = 43) {
  return Converted("DOOR.SLB(WINDOW)", dxfPath,
                   ChangedProgressFields(extentSize, {33, 41, 43}));
}

std::string Copied(const std::string& slide, const std::string& path) {
  return "Vybiram Slide " + slide + " do souboru " + path + " ..." + std::string(kDone);
}

std::string Summary(int writtenCount, int notWrittenCount) {
  return "Zapsano slidu: " + std::to_string(writtenCount) +
         ", nezapsano: " + std::to_string(notWrittenCount) + "\r\n";
}

std::string UnknownName(const std::string& name) {
  return "\aSlide DOOR.SLB(" + name + ") nenalezen!\r\n";
}
std::string UnsafeName(const std::string& shownName) {
  return "\aSlide DOOR.SLB(" + shownName +
         ") vynechan: jmeno nelze pouzit jako jmeno souboru!\r\n";
}
std::string SameName(const std::string& name, const std::string& first) {
  return "\aSlide DOOR.SLB(" + name + ") vynechan: stejne jmeno jako " + first + "!\r\n";
}

const std::string kUsage =
    "\aPouziti: slb2dxf KNIHOVNA [JMENO ...] [/A] [/F] [/L] [/Q] [/S] [/D ADRESAR]\r\n";
// What /? shows: the usage line without the BEL, then a line for each argument.
const std::string kHelp =
    "Pouziti: slb2dxf KNIHOVNA [JMENO ...] [/A] [/F] [/L] [/Q] [/S] [/D ADRESAR]\r\n"
    "  KNIHOVNA    knihovna slidu (.SLB)\r\n"
    "  JMENO       jen slidy techto jmen; bez nich vsechny\r\n"
    "  /A          DXF v ASCII misto binarniho\r\n"
    "  /F          vyplne take jako entity SOLID\r\n"
    "  /L          jen vypis slidu, nic se nezapise\r\n"
    "  /Q          potichu: bez uvodu a bez procent, jen radky o slidech\r\n"
    "  /S          slidy jako soubory .SLD misto DXF\r\n"
    "  /D ADRESAR  adresar pro soubory; bez nej adresar vedle knihovny\r\n"
    "  /C STRANKA  kodova stranka jmen slidu v knihovne (1250, 852, 65001 ...);\r\n"
    "              bez ni kodova stranka systemu\r\n"
    "  /?          tato napoveda (take -h, --help)\r\n"
    "  --version   verze programu\r\n";

const FileEntry kNewDirectory{FileEntry::Kind::kDirectory, ""};

struct LibraryCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  // Standard output after the banner.
  std::string console;
  int exitCode;
  // Paths that the run creates, rewrites or removes; every other path must be
  // left as placed.
  std::map<std::string, FileEntry> written;
};

void PrintTo(const LibraryCase& libraryCase, std::ostream* out) { *out << libraryCase.name; }

std::string CaseName(const testing::TestParamInfo<LibraryCase>& testInfo) {
  return testInfo.param.name;
}

class LibraryRun : public testing::TestWithParam<LibraryCase> {};

TEST_P(LibraryRun, ShowsConsoleEndsWithCodeAndLeavesFiles) {
  const LibraryCase& libraryCase = GetParam();
  ExpectTableRun(libraryCase.placed, libraryCase.arguments, "", libraryCase.console,
                 libraryCase.exitCode, libraryCase.written);
}

// ---- Converting, listing and extracting a good library.

// clang-format off
std::vector<LibraryCase> GoodLibraryCases() {
  const Placed door = File("DOOR.SLB", DoorLibrary().Bytes());
  const std::string listingHead =
      "Jmeno                               Adresa  Velikost\r\n";
  // The directory: header, two entries and the end entry, 140 bytes.
  const std::string listing = listingHead +
                              "DOOR                                   140        41\r\n"
                              "WINDOW                                 181        43\r\n";
  return {
      {"EverySlideBinary", {door}, {"DOOR"},
       DoorConverted("DOOR/DOOR.DXF") + WindowConverted("DOOR/WINDOW.DXF") + Summary(2, 0), 0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
        {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
      {"EverySlideAscii", {door}, {"DOOR", "/A"},
       DoorConverted("DOOR/DOOR.DXF") + WindowConverted("DOOR/WINDOW.DXF") + Summary(2, 0), 0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.DXF", RegularFile(DoorDxf(kAscii))},
        {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kAscii))}}},
      // Switches anywhere after the library, in either case; names ignoring case.
      {"SelectedNameIgnoringCase", {door}, {"DOOR", "/a", "window"},
       WindowConverted("DOOR/WINDOW.DXF") + Summary(1, 0), 0,
       {{"DOOR", kNewDirectory}, {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kAscii))}}},
      // Directory order, each slide once, whatever the order of the names.
      {"SelectedInDirectoryOrder", {door}, {"DOOR", "WINDOW", "Door", "DOOR"},
       DoorConverted("DOOR/DOOR.DXF") + WindowConverted("DOOR/WINDOW.DXF") + Summary(2, 0), 0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
        {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
      // Reported once before any slide; the others are still converted.
      {"UnknownNames", {door}, {"DOOR", "GATE", "window", "gate", "x\ty"},
       UnknownName("GATE") + UnknownName("x\\x09y") + WindowConverted("DOOR/WINDOW.DXF") +
           Summary(1, 0),
       1, {{"DOOR", kNewDirectory}, {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
      {"Listing", {door}, {"DOOR", "/L"}, listing + "Pocet slidu: 2\r\n", 0, {}},
      {"ListingSelectedWithUnknown", {door}, {"DOOR", "/l", "window", "GATE"},
       UnknownName("GATE") + listingHead +
           "WINDOW                                 181        43\r\nPocet slidu: 1\r\n",
       1, {}},
      {"ListingWinsOverExtraction", {door}, {"DOOR", "/S", "/L"}, listing + "Pocet slidu: 2\r\n",
       0, {}},
      {"Extraction", {door}, {"DOOR", "/s"},
       Copied("DOOR.SLB(DOOR)", "DOOR/DOOR.SLD") + Copied("DOOR.SLB(WINDOW)", "DOOR/WINDOW.SLD") +
           Summary(2, 0),
       0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.SLD", RegularFile(kDoorSlide)},
        {"DOOR/WINDOW.SLD", RegularFile(kWindowSlide)}}},
      {"FolderGiven", {door}, {"DOOR", "/D", "out", "door"},
       DoorConverted("out/DOOR.DXF") + Summary(1, 0), 0,
       {{"out", kNewDirectory}, {"out/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"FolderGivenEndingInSlash", {door, Directory("out")}, {"DOOR", "door", "/d", "out/"},
       DoorConverted("out/DOOR.DXF") + Summary(1, 0), 0,
       {{"out/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      // The folder beside the library, named up to the first dot of its file name.
      {"DefaultFolderBesideTheLibrary", {File("sub/DOOR.V2.SLB", DoorLibrary().Bytes())},
       {"sub/DOOR.V2.SLB", "DOOR"},
       Converted("DOOR.V2.SLB(DOOR)", "sub/DOOR/DOOR.DXF",
                 ChangedProgressFields(41, {39, 41})) + Summary(1, 0),
       0, {{"sub/DOOR", kNewDirectory}, {"sub/DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"LowerCaseExtensionTried", {File("door.slb", DoorLibrary().Bytes())}, {"door", "DOOR"},
       Converted("door.slb(DOOR)", "door/DOOR.DXF", ChangedProgressFields(41, {39, 41})) +
           Summary(1, 0),
       0, {{"door", kNewDirectory}, {"door/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      // An existing folder is used; files of other names in it stay.
      {"ExistingFolderAndFiles",
       {door, File("DOOR/OTHER.DXF", "other"), File("DOOR/DOOR.DXF", "old")}, {"DOOR", "DOOR"},
       DoorConverted("DOOR/DOOR.DXF") + Summary(1, 0), 0,
       {{"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      // A leftover temporary file of a killed run does not block the slide.
      {"LeftoverTemporaryFile", {door, File("DOOR/DOOR.DXF.4242-7-aa0c2309.sld2dxf-tmp", "partial")},
       {"DOOR", "DOOR"}, DoorConverted("DOOR/DOOR.DXF") + Summary(1, 0), 0,
       {{"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
        {"DOOR/DOOR.DXF.4242-7-aa0c2309.sld2dxf-tmp", kRemoved}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(GoodLibrary, LibraryRun, testing::ValuesIn(GoodLibraryCases()),
                         CaseName);

// ---- Extents that are not what real libraries hold: still read right.

// clang-format off
std::vector<LibraryCase> ExtentCases() {
  // Slides stored WINDOW first, a gap before DOOR (part of WINDOW's extent),
  // and bytes after DOOR (part of its own).
  LibraryBuilder unordered = DoorLibrary();
  unordered.StoreInOrder({1, 0}).GapBefore(0, "gap").Trailing("tail");
  const Placed unorderedLibrary = File("DOOR.SLB", unordered.Bytes());
  // DOOR without its end record, WINDOW right after: DOOR's records must not
  // run on into WINDOW's bytes, which start with a word of a vector's kind.
  const std::string doorWithoutEnd = SlideBuilder(ExactScreen()).Vector(0, 0, 1024, 512).Bytes();
  const Placed runOn =
      File("DOOR.SLB", LibraryBuilder().Slide("DOOR", doorWithoutEnd).Slide("WINDOW", kWindowSlide).Bytes());
  return {
      {"UnorderedWithGapAndTail", {unorderedLibrary}, {"DOOR"},
       DoorConverted("DOOR/DOOR.DXF", 45) + WindowConverted("DOOR/WINDOW.DXF", 46) +
           Summary(2, 0),
       0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
        {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
      // Extraction writes the extent exactly, gap and tail included.
      {"ExtractionOfWholeExtents", {unorderedLibrary}, {"DOOR", "/S"},
       Copied("DOOR.SLB(DOOR)", "DOOR/DOOR.SLD") + Copied("DOOR.SLB(WINDOW)", "DOOR/WINDOW.SLD") +
           Summary(2, 0),
       0,
       {{"DOOR", kNewDirectory},
        {"DOOR/DOOR.SLD", RegularFile(kDoorSlide + "tail")},
        {"DOOR/WINDOW.SLD", RegularFile(kWindowSlide + "gap")}}},
      {"RecordsRunningPastTheExtent", {runOn}, {"DOOR"},
       ConversionLine("DOOR.SLB(DOOR)", "DOOR/DOOR.DXF") + ChangedProgressFields(39, {39}) +
           SlideErrorReport("Read error") + WindowConverted("DOOR/WINDOW.DXF") + Summary(1, 1),
       1, {{"DOOR", kNewDirectory}, {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Extents, LibraryRun, testing::ValuesIn(ExtentCases()), CaseName);

// ---- Damaged slides in a good library: reported, no file, the others written.

// clang-format off
std::vector<LibraryCase> DamagedSlideCases() {
  SlideHeaderFields lowerCase = ExactScreen();
  lowerCase.signature = "AutoCAD slide\r\n\x1a";
  const std::string notASlide = SlideBuilder(lowerCase).Vector(0, 0, 1, 1).End().Bytes();
  const std::string cut = SlideBuilder(ExactScreen()).Color(2).Vector(1, 2, 3, 4).End().CutTo(36).Bytes();
  const auto library = [&](const std::string& middle) {
    return File("DOOR.SLB", LibraryBuilder()
                                .Slide("DOOR", kDoorSlide)
                                .Slide("BAD", middle)
                                .Slide("WINDOW", kWindowSlide)
                                .Bytes());
  };
  const std::string doorThenWindow =
      Converted("DOOR.SLB(DOOR)", "DOOR/DOOR.DXF", ChangedProgressFields(41, {39, 41}));
  const std::string windowAfter =
      Converted("DOOR.SLB(WINDOW)", "DOOR/WINDOW.DXF", ChangedProgressFields(43, {33, 41, 43}));
  const std::map<std::string, FileEntry> goodOnes = {
      {"DOOR", kNewDirectory},
      {"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
      {"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}};
  return {
      {"RejectedHeader", {library(notASlide)}, {"DOOR"},
       doorThenWindow + ConversionLine("DOOR.SLB(BAD)", "DOOR/BAD.DXF") +
           SlideErrorReport("Soubor neni AutoCAD-slide!") + windowAfter + Summary(2, 1),
       1, goodOnes},
      {"CutInARecord", {library(cut)}, {"DOOR"},
       doorThenWindow + ConversionLine("DOOR.SLB(BAD)", "DOOR/BAD.DXF") +
           ChangedProgressFields(36, {33}) + SlideErrorReport("Read error") + windowAfter +
           Summary(2, 1),
       1, goodOnes},
      // The previous file of that name stays as it was.
      {"PreviousFileUntouched", {library(cut), File("DOOR/BAD.DXF", "previous")}, {"DOOR", "bad"},
       ConversionLine("DOOR.SLB(BAD)", "DOOR/BAD.DXF") + ChangedProgressFields(36, {33}) +
           SlideErrorReport("Read error") + Summary(0, 1),
       1, {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(DamagedSlide, LibraryRun, testing::ValuesIn(DamagedSlideCases()),
                         CaseName);

// ---- Names that cannot become files: reported and skipped.

// clang-format off
std::vector<LibraryCase> NameCases() {
  const auto library = [](std::vector<std::string> names) {
    LibraryBuilder builder;
    for (const std::string& name : names) builder.Slide(name, kDoorSlide);
    return File("DOOR.SLB", builder.Bytes());
  };
  const auto converted = [](const std::string& name) {
    return Converted("DOOR.SLB(" + name + ")", "DOOR/" + name + ".DXF",
                     ChangedProgressFields(41, {39, 41}));
  };
  return {
      {"UnsafeNames",
       {library({"../UP", "CON", "com1.x", "A:B", "BELL\a", "\xC4", "OK"})}, {"DOOR"},
       UnsafeName("../UP") + UnsafeName("CON") + UnsafeName("com1.x") + UnsafeName("A:B") +
           UnsafeName("BELL\\x07") + UnsafeName("\\xC4") + converted("OK") + Summary(1, 6),
       1, {{"DOOR", kNewDirectory}, {"DOOR/OK.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"WindowsDeviceNames", {library({"COM0", "lpt0.x", "CONIN$", "Conout$", "OK"})}, {"DOOR"},
       UnsafeName("COM0") + UnsafeName("lpt0.x") + UnsafeName("CONIN$") + UnsafeName("Conout$") +
           converted("OK") + Summary(1, 4),
       1, {{"DOOR", kNewDirectory}, {"DOOR/OK.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"OnlyUnsafeNamesMakeNoFolder", {library({"/ROOT"})}, {"DOOR"},
       UnsafeName("/ROOT") + Summary(0, 1), 1, {}},
      {"SameNameIgnoringCase", {library({"Door", "DOOR", "door"})}, {"DOOR"},
       converted("Door") + SameName("DOOR", "Door") + SameName("door", "Door") + Summary(1, 2), 1,
       {{"DOOR", kNewDirectory}, {"DOOR/Door.DXF", RegularFile(DoorDxf(kBinary))}}},
      // A link at a target name is replaced, never followed.
      {"SymbolicLinkAtTarget",
       {library({"OK"}), File("../victim", "keep"), SymbolicLink("DOOR/OK.DXF", "../../victim")},
       {"DOOR"}, converted("OK") + Summary(1, 0), 0,
       {{"DOOR/OK.DXF", RegularFile(DoorDxf(kBinary))}}},
      // A target that is the library itself, by its name or a link: refused,
      // the library stays, the others are written.
      {"TargetIsTheLibrary", {File("DOOR.SLB", DoorLibrary().Slide("X", kDoorSlide).Bytes()),
                              HardLink("DOOR/X.DXF", "DOOR.SLB")},
       {"DOOR", "window", "x"},
       WindowConverted("DOOR/WINDOW.DXF") + "\aSoubor DOOR/X.DXF je zdrojova knihovna!\r\n" +
           Summary(1, 1),
       1, {{"DOOR/WINDOW.DXF", RegularFile(WindowDxf(kBinary))}}},
      {"ExtractionOntoTheLibrary", {File("DOOR.SLD", DoorLibrary().Bytes())},
       {"DOOR.SLD", "/S", "/D", "."},
       "\aSoubor ./DOOR.SLD je zdrojova knihovna!\r\n" +
           Copied("DOOR.SLD(WINDOW)", "./WINDOW.SLD") + Summary(1, 1),
       1, {{"WINDOW.SLD", RegularFile(kWindowSlide)}}},
      // A folder at a target name: that slide is not written, the others are.
      {"FolderAtTarget", {library({"OK", "SUB"}), Directory("DOOR/SUB.DXF")}, {"DOOR"},
       converted("OK") + ConversionLine("DOOR.SLB(SUB)", "DOOR/SUB.DXF") +
           ChangedProgressFields(41, {39, 41}) + "\r\n\aSoubor DOOR/SUB.DXF nelze nahradit! @" +
           std::to_string(EISDIR) + "\r\n" + Summary(1, 1),
       1, {{"DOOR/OK.DXF", RegularFile(DoorDxf(kBinary))}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Names, LibraryRun, testing::ValuesIn(NameCases()), CaseName);

// ---- What the run may remove, and where it writes: never the library, only
// leftovers of its own kind; the folder as opened, never through a link;
// a folder of its own for a library whose name gives none.

// clang-format off
std::vector<LibraryCase> FolderCases() {
  const Placed door = File("DOOR.SLB", DoorLibrary().Bytes());
  const std::string weld = LibraryBuilder().Slide("WELD1", kDoorSlide).Slide("W2", kWindowSlide).Bytes();
  const auto weldConverted = [](const std::string& library) {
    return Converted(library + "(WELD1)", "./WELD1.DXF", ChangedProgressFields(41, {39, 41})) +
           Converted(library + "(W2)", "./W2.DXF", ChangedProgressFields(43, {33, 41, 43})) +
           Summary(2, 0);
  };
  const std::map<std::string, FileEntry> weldWritten = {
      {"WELD1.DXF", RegularFile(DoorDxf(kBinary))}, {"W2.DXF", RegularFile(WindowDxf(kBinary))}};
  const Placed elsewhere = Directory("ELSEWHERE");
  const Placed link = SymbolicLink("lnk", "ELSEWHERE");
  const auto linkRefused = [](const std::string& spelled) {
    return "\aAdresar " + spelled + " nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n";
  };
  const auto doorInto = [](const std::string& library, const std::string& folder) {
    return Converted(library + "(DOOR)", folder + "/DOOR.DXF",
                     ChangedProgressFields(41, {39, 41})) +
           Summary(1, 0);
  };
  return {
      // A library named as a temporary file of the old form or of the new one
      // is the input, and stays.
      {"LibraryNamedAsAnOldTemporaryFile", {File("WELD1.DXF.slb2dxf-tmp", weld)},
       {"WELD1.DXF.slb2dxf-tmp", "/D", "."}, weldConverted("WELD1.DXF.slb2dxf-tmp"), 0,
       weldWritten},
      {"LibraryNamedAsATemporaryFile", {File("WELD1.DXF.12-1-f29ccf47.sld2dxf-tmp", weld)},
       {"WELD1.DXF.12-1-f29ccf47.sld2dxf-tmp", "/D", "."}, weldConverted("WELD1.DXF.12-1-f29ccf47.sld2dxf-tmp"),
       0, weldWritten},
      // A killed run's leftover goes whatever slide this run writes; a file of
      // another kind stays.
      {"LeftoverOfAnotherSlide",
       {door, File("DOOR/WINDOW.DXF.12-1-032295e4.sld2dxf-tmp", "partial"),
        File("DOOR/WINDOW.DXF.slb2dxf-tmp", "not this module's")},
       {"DOOR", "door"}, DoorConverted("DOOR/DOOR.DXF") + Summary(1, 0), 0,
       {{"DOOR/DOOR.DXF", RegularFile(DoorDxf(kBinary))},
        {"DOOR/WINDOW.DXF.12-1-032295e4.sld2dxf-tmp", kRemoved}}},
      // A link at the folder's name is refused however the name is spelt.
      {"FolderLinkWithASlash", {door, elsewhere, link}, {"DOOR", "/D", "lnk/"},
       linkRefused("lnk/"), 81, {}},
      {"FolderLinkWithTwoSlashes", {door, elsewhere, link}, {"DOOR", "/D", "lnk//"},
       linkRefused("lnk//"), 81, {}},
      {"FolderLinkWithADot", {door, elsewhere, link}, {"DOOR", "/D", "lnk/."},
       linkRefused("lnk/."), 81, {}},
      {"FolderLinkWithADotAndASlash", {door, elsewhere, link}, {"DOOR", "/D", "lnk/./"},
       linkRefused("lnk/./"), 81, {}},
      // The folder's name without the leading dots, up to the next dot.
      {"LibraryNamedOnlyAnExtension", {File(".slb", DoorLibrary().Bytes())}, {".slb", "door"},
       doorInto(".slb", "slb"), 0,
       {{"slb", kNewDirectory}, {"slb/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"HiddenLibrary", {File("sub/.hidden.SLB", DoorLibrary().Bytes())},
       {"sub/.hidden.SLB", "door"}, doorInto(".hidden.SLB", "sub/hidden"), 0,
       {{"sub/hidden", kNewDirectory}, {"sub/hidden/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"LibraryNamedOnlyDots", {File("...", DoorLibrary().Bytes())}, {"...", "door"},
       doorInto("...", "SLIDES"), 0,
       {{"SLIDES", kNewDirectory}, {"SLIDES/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Folders, LibraryRun, testing::ValuesIn(FolderCases()), CaseName);

// ---- Every name shown through one escaping: a backslash doubled, bytes
// outside 32 to 126 as \xHH, in slide, library and folder names alike.

// clang-format off
std::vector<LibraryCase> ShownNameCases() {
  LibraryBuilder backslashes;
  for (const std::string name : {"A\\B", "A\\x80", "A\x80"}) backslashes.Slide(name, kDoorSlide);
  const Placed door = File("DOOR.SLB", DoorLibrary().Bytes());
  const std::string doorFields = ChangedProgressFields(41, {39, 41});
  // A listed slide of 41 bytes: the name in 32 columns, the address in 10.
  const auto row = [](const std::string& shown, int address) {
    return shown + std::string(32 - shown.size(), ' ') + "       " + std::to_string(address) +
           "        41\r\n";
  };
  return {
      {"Backslashes", {File("DOOR.SLB", backslashes.Bytes())}, {"DOOR", "x\\y", "Q\\x80", "a\\b"},
       UnknownName("x\\\\y") + UnknownName("Q\\\\x80") + UnsafeName("A\\\\B") + Summary(0, 1), 1, {}},
      {"BackslashesListed", {File("DOOR.SLB", backslashes.Bytes())}, {"DOOR", "/L"},
       "Jmeno                               Adresa  Velikost\r\n" + row("A\\\\B", 176) +
           row("A\\\\x80", 217) + row("A\\x80", 258) + "Pocet slidu: 3\r\n", 0, {}},
      {"ControlBytesInLibraryAndFolder", {File("E\x1bX.SLB", DoorLibrary().Bytes())},
       {"E\x1bX", "door", "/D", "o\aut"},
       Converted("E\\x1BX.SLB(DOOR)", "o\\x07ut/DOOR.DXF", doorFields) + Summary(1, 0), 0,
       {{"o\aut", kNewDirectory}, {"o\aut/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"BackslashInFolder", {door}, {"DOOR", "door", "/D", "a\\b"},
       Converted("DOOR.SLB(DOOR)", "a\\\\b/DOOR.DXF", doorFields) + Summary(1, 0), 0,
       {{"a\\b", kNewDirectory}, {"a\\b/DOOR.DXF", RegularFile(DoorDxf(kBinary))}}},
      {"MissingLibrary", {}, {"NO\x1b[2J"}, "\aSoubor NO\\x1B[2J.SLB nenalezen!\r\n", 1, {}},
      {"NoLibrary", {File("B\x1b.SLB", "AutoCAD Slide Library 1.0\r\n")}, {"B\x1b"},
       "\aSoubor B\\x1B.SLB neni knihovna slidu!\r\n", 1, {}},
      {"FolderCannotBeMade", {door, File("o\tut", "a file")}, {"DOOR", "/D", "o\tut"},
       "\aAdresar o\\x09ut nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n", 81, {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(ShownNames, LibraryRun, testing::ValuesIn(ShownNameCases()), CaseName);

// ---- Libraries that cannot be read: one report, nothing written.

std::string LibraryReport(const std::string& text) {
  return "\aKnihovna DOOR.SLB: " + text + "\r\n";
}

// clang-format off
std::vector<LibraryCase> BadLibraryCases() {
  const auto placed = [](const LibraryBuilder& builder) {
    return std::vector<Placed>{File("DOOR.SLB", builder.Bytes())};
  };
  LibraryBuilder withoutEnd = DoorLibrary();
  withoutEnd.CutTo(LibraryBuilder::kHeaderSize + 2 * LibraryBuilder::kEntrySize + 35);
  LibraryBuilder noNul = DoorLibrary();
  noNul.NameField(1, std::string(32, 'W'));
  LibraryBuilder bytesAfterNul = DoorLibrary();
  bytesAfterNul.NameField(0, std::string("DOOR\0X", 6) + std::string(26, '\0'));
  LibraryBuilder pastEnd = DoorLibrary();
  pastEnd.Address(1, static_cast<std::uint32_t>(DoorLibrary().Bytes().size()));
  LibraryBuilder inDirectory = DoorLibrary();
  inDirectory.Address(0, 139);
  LibraryBuilder shared = DoorLibrary();
  shared.Address(1, shared.StoredAddress(0));
  return {
      {"Missing", {}, {"DOOR"}, "\aSoubor DOOR.SLB nenalezen!\r\n", 1, {}},
      {"FolderAtLibraryName", {Directory("DOOR.SLB")}, {"DOOR"},
       "\aSoubor DOOR.SLB nenalezen!\r\n", 1, {}},
      {"NoArguments", {}, {}, kUsage, 1, {}},
      {"HelpRequest", placed(DoorLibrary()), {"/?", "DOOR", "/D"}, kHelp, 0, {}},
      // After the library, "/?" is a slide's name like any other.
      {"HelpRequestOnlyFirst", placed(DoorLibrary()), {"DOOR", "/?"},
       "\aSlide DOOR.SLB(/?) nenalezen!\r\n" + Summary(0, 0), 1, {}},
      {"FolderSwitchWithoutFolder", placed(DoorLibrary()), {"DOOR", "/D"}, kUsage, 1, {}},
      {"EmptyFolder", placed(DoorLibrary()), {"DOOR", "/D", ""}, kUsage, 1, {}},
      {"ASlideIsNoLibrary", {File("DOOR.SLB", kDoorSlide)}, {"DOOR"},
       "\aSoubor DOOR.SLB neni knihovna slidu!\r\n", 1, {}},
      {"ShorterThanTheHeader", {File("DOOR.SLB", "AutoCAD Slide Library 1.0\r\n")}, {"DOOR"},
       "\aSoubor DOOR.SLB neni knihovna slidu!\r\n", 1, {}},
      {"NoCompleteEndEntry", placed(withoutEnd), {"DOOR"},
       LibraryReport("adresar bez koncove polozky!"), 1, {}},
      {"NameWithoutNul", placed(noNul), {"DOOR"}, LibraryReport("jmeno bez NUL v polozce 2!"), 1,
       {}},
      {"BytesAfterTheNul", placed(bytesAfterNul), {"DOOR"},
       LibraryReport("za NUL jmena dalsi znaky v polozce 1!"), 1, {}},
      {"AddressPastTheEnd", placed(pastEnd), {"DOOR"},
       LibraryReport("adresa za koncem souboru v polozce 2!"), 1, {}},
      {"AddressInTheDirectory", placed(inDirectory), {"DOOR"},
       LibraryReport("adresa uvnitr adresare v polozce 1!"), 1, {}},
      {"SharedAddress", placed(shared), {"DOOR", "/L"},
       LibraryReport("polozky 1 a 2 maji stejnou adresu!"), 1, {}},
      // The folder cannot be made: the run ends before any slide.
      {"FolderIsAFile", {File("DOOR.SLB", DoorLibrary().Bytes()), File("DOOR", "file")}, {"DOOR"},
       "\aAdresar DOOR nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n", 81, {}},
      // A link at the folder's name is not followed, even to a folder.
      {"FolderIsALink",
       {File("DOOR.SLB", DoorLibrary().Bytes()), Directory("ELSEWHERE"),
        SymbolicLink("DOOR", "ELSEWHERE")},
       {"DOOR"}, "\aAdresar DOOR nelze vytvorit! @" + std::to_string(ENOTDIR) + "\r\n", 81, {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(BadLibrary, LibraryRun, testing::ValuesIn(BadLibraryCases()),
                         CaseName);

// ---- A listing's columns stay apart however wide their numbers are: a
// slide whose extent runs to the end of a file past 4 GiB (sparse here).

TEST(ListingOfALargeLibrary, KeepsItsColumnsApart) {
  ScratchDirectory scratch;
  const std::string door = DoorLibrary().Bytes().substr(140, 41);
  scratch.Place(File("BIG.SLB", LibraryBuilder().Slide("A", door).Slide("B", door).Bytes()));
  constexpr off_t kBigExtentSize = 4294967125;
  ASSERT_EQ(truncate(scratch.PathOf("BIG.SLB").c_str(), 181 + kBigExtentSize), 0);
  ProgramRun run;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = {"BIG", "/L"};
  const ProgramResult result = RunProgram(run);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, std::string(kBanner) +
                               "Jmeno                               Adresa  Velikost\r\n"
                               "A                                      140        41\r\n"
                               "B                                      181 4294967125\r\n"
                               "Pocet slidu: 2\r\n");
}

}  // namespace
