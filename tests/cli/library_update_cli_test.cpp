// SPDX-License-Identifier: MIT
// End-to-end runs of sld2slb: the console bytes, the exit code and the files
// left behind, for new libraries, updates and everything refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/cli/expected_output.h"
#include "tests/cli/library_table_run.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// ---- Slides of every form, and what becomes of them.

const std::string kDoor = SlideBuilder(ExactScreen()).Vector(0, 0, 1024, 512).End().Bytes();
const std::string kWindow =
    SlideBuilder(ExactScreen()).Color(1).Vector(512, 256, 0, 0).End().Bytes();
// The old 34-byte header, and a slide written high byte first.
const std::string kStair =
    SlideBuilder().Vector(1, 2, 3, 4).CommonEndpoint(5, 5).End().OldFormBytes();
const std::string kNorth =
    SlideBuilder().Color(3).OffsetVector(1, 1, -1, -1).End().HighByteFirstBytes();
// Larger than sld2slb reads whole at once (256 KiB): checked where it is stored.
std::string LargeSlide() {
  SlideBuilder slide(ExactScreen());
  for (int index = 0; index < 40000; ++index) {
    slide.Vector(static_cast<std::int16_t>(index % 1024), 7, 3,
                 static_cast<std::int16_t>(index % 512));
  }
  return slide.End().Bytes();
}
const std::string kLarge = LargeSlide();
// With an extension of four bytes, the longest name a file may have here.
const std::string kLongestStem(251, 'L');
// A new door, to replace the old.
const std::string kNewDoor = SlideBuilder(ExactScreen()).Vector(9, 9, 99, 99).End().Bytes();

std::string Added(const std::string& file, const std::string& slide) {
  return "Pridavam Slide " + file + " do " + slide + " ..." + std::string(kDone);
}
std::string Replaced(const std::string& slide, const std::string& file) {
  return "Nahrazuji Slide " + slide + " souborem " + file + " ..." + std::string(kDone);
}
std::string Deleted(const std::string& slide) {
  return "Mazu Slide " + slide + " ..." + std::string(kDone);
}
std::string Summary(int slideCount, int addedCount, int replacedCount, int deletedCount) {
  return "V knihovne slidu: " + std::to_string(slideCount) +
         ", pridano: " + std::to_string(addedCount) +
         ", nahrazeno: " + std::to_string(replacedCount) +
         ", smazano: " + std::to_string(deletedCount) + "\r\n";
}

const std::string kUsage =
    "\aPouziti: sld2slb KNIHOVNA [SLIDE[=JMENO] ...] [/X JMENO ...] [/N] [/K] [/Q]\r\n";
const std::string kHelp =
    "Pouziti: sld2slb KNIHOVNA [SLIDE[=JMENO] ...] [/X JMENO ...] [/N] [/K] [/Q]\r\n"
    "  KNIHOVNA    knihovna slidu (.SLB); chybi-li, vytvori se\r\n"
    "  SLIDE       slide (.SLD) k pridani nebo k nahrazeni slidu stejneho jmena;\r\n"
    "              bez nich a bez /X jmena souboru ze standardniho vstupu\r\n"
    "  =JMENO      jmeno slidu v knihovne; bez nej jmeno souboru (velkymi pismeny)\r\n"
    "  /X JMENO    smazat slidy techto jmen\r\n"
    "  /N          nova knihovna jen z uvedenych slidu\r\n"
    "  /K          slidy s nepouzitelnym jmenem vynechat, ostatni zapsat\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n"
    "  /C STRANKA  kodova stranka jmen slidu v knihovne (1250, 852, 65001 ...);\r\n"
    "              bez ni kodova stranka systemu\r\n"
    "  /?          tato napoveda (take -h, --help)\r\n"
    "  --version   verze programu\r\n";

// ICONS.SLB with DOOR, WINDOW and STAIR, as another tool would have made it.
LibraryBuilder Icons() {
  return LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kWindow).Slide("STAIR", kStair);
}

const Placed kSlides[] = {File("DOOR.SLD", kDoor), File("WINDOW.SLD", kWindow),
                          File("STAIR.SLD", kStair), File("NORTH.SLD", kNorth)};

std::vector<Placed> WithSlides(std::vector<Placed> placed) {
  placed.insert(placed.end(), std::begin(kSlides), std::end(kSlides));
  return placed;
}

// The mark, then the ASCII text as UTF-16 of the byte order given.
std::string Utf16FromAscii(std::string_view mark, std::string_view text, bool lowByteFirst) {
  std::string bytes(mark);
  for (char character : text) {
    bytes += lowByteFirst ? std::string{character, '\0'} : std::string{'\0', character};
  }
  return bytes;
}

struct UpdateCase {
  std::string name;
  std::vector<Placed> placed;
  std::vector<std::string> arguments;
  std::string input;
  // Standard output after the banner.
  std::string console;
  int exitCode;
  // Paths that the run creates, rewrites or removes; every other path must be
  // left as placed.
  std::map<std::string, FileEntry> written;
};

void PrintTo(const UpdateCase& updateCase, std::ostream* out) { *out << updateCase.name; }

std::string CaseName(const testing::TestParamInfo<UpdateCase>& testInfo) {
  return testInfo.param.name;
}

class UpdateRun : public testing::TestWithParam<UpdateCase> {};

TEST_P(UpdateRun, ShowsConsoleEndsWithCodeAndLeavesFiles) {
  const UpdateCase& updateCase = GetParam();
  ExpectTableRun(updateCase.placed, updateCase.arguments, updateCase.input, updateCase.console,
                 updateCase.exitCode, updateCase.written);
}

// ---- New libraries.

// clang-format off
std::vector<UpdateCase> NewLibraryCases() {
  const FileEntry doorAndWindow =
      RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kWindow).Bytes());
  const std::string doorAndWindowShown = Added("DOOR.SLD", "ICONS.SLB(DOOR)") +
                                         Added("WINDOW.SLD", "ICONS.SLB(WINDOW)") +
                                         Summary(2, 2, 0, 0);
  return {
      {"FromArguments", WithSlides({}), {"ICONS", "DOOR", "WINDOW.SLD"}, "",
       doorAndWindowShown, 0, {{"ICONS.SLB", doorAndWindow}}},
      // Blank lines skipped, a CR before the LF dropped, the last line without one.
      {"FromStandardInput", WithSlides({}), {"ICONS"}, "DOOR.SLD\r\n\r\n\nWINDOW", doorAndWindowShown,
       0, {{"ICONS.SLB", doorAndWindow}}},
      // As Windows editors write a list: after a byte-order mark, which is
      // dropped, in UTF-8 or in UTF-16 of either byte order.
      {"FromUtf8ListWithMark", WithSlides({}), {"ICONS"}, "\xEF\xBB\xBF" "DOOR.SLD\r\nWINDOW\r\n",
       doorAndWindowShown, 0, {{"ICONS.SLB", doorAndWindow}}},
      {"FromUtf16LittleEndianList", WithSlides({}), {"ICONS"},
       Utf16FromAscii("\xFF\xFE", "DOOR.SLD\r\nWINDOW\r\n", true), doorAndWindowShown, 0,
       {{"ICONS.SLB", doorAndWindow}}},
      {"FromUtf16BigEndianList", WithSlides({}), {"ICONS"},
       Utf16FromAscii("\xFE\xFF", "DOOR.SLD\nWINDOW", false), doorAndWindowShown, 0,
       {{"ICONS.SLB", doorAndWindow}}},
      // Stored byte for byte in every form, the old header and high byte first included.
      {"EveryForm", WithSlides({}), {"ICONS", "STAIR", "NORTH"}, "",
       Added("STAIR.SLD", "ICONS.SLB(STAIR)") + Added("NORTH.SLD", "ICONS.SLB(NORTH)") +
           Summary(2, 2, 0, 0),
       0, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("STAIR", kStair).Slide("NORTH", kNorth).Bytes())}}},
      // The name as the file gives it, up to the first dot, in upper case as
      // libraries store names; bytes after the end record belong to the slide.
      {"NamesInUpperCaseAndBytesAfterTheEnd", {File("sub/Door.v2.sld", kDoor + "tail")},
       {"lib.x", "sub/Door.v2.sld"}, "",
       Added("sub/Door.v2.sld", "lib.x(DOOR)") + Summary(1, 1, 0, 0), 0,
       {{"lib.x", RegularFile(LibraryBuilder().Slide("DOOR", kDoor + "tail").Bytes())}}},
      {"LowerCaseExtensionTried", {File("door.sld", kDoor)}, {"ICONS", "door"}, "",
       Added("door.sld", "ICONS.SLB(DOOR)") + Summary(1, 1, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Bytes())}}},
      // FILE=NAME names a slide whatever its file is called, also on standard
      // input; a file whose own name holds "=" is named as given.
      {"NamedOnTheCommandLine",
       {File("a_name_longer_than_a_library_holds.sld", kDoor), File("x=y.sld", kWindow),
        File("NORTH.SLD", kNorth)},
       {"ICONS", "a_name_longer_than_a_library_holds.sld=Door_1", "x=y.sld"}, "NORTH=n2\n",
       Added("a_name_longer_than_a_library_holds.sld", "ICONS.SLB(DOOR_1)") +
           Added("x=y.sld", "ICONS.SLB(X=Y)") + Summary(2, 2, 0, 0),
       0, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR_1", kDoor).Slide("X=Y", kWindow).Bytes())}}},
      {"NamedOnStandardInput", WithSlides({}), {"ICONS"}, "DOOR.SLD=d1\nWINDOW=w1\n",
       Added("DOOR.SLD", "ICONS.SLB(D1)") + Added("WINDOW.SLD", "ICONS.SLB(W1)") +
           Summary(2, 2, 0, 0),
       0, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("D1", kDoor).Slide("W1", kWindow).Bytes())}}},
      // /K leaves out, with a report, the slides whose names cannot stand or
      // clash, writes the others and ends with 1; /Q shows no banner.
      {"KeepGoingPastNamesThatCannotStand",
       WithSlides({File(std::string(32, 'L') + ".SLD", kDoor), File("CON.sld", kDoor),
                   File("sub/door.sld", kNewDoor)}),
       {"ICONS", "/K", std::string(32, 'L'), "DOOR", "CON.sld", "sub/door.sld", "WINDOW"}, "",
       "\aSoubor " + std::string(32, 'L') + ".SLD vynechan: jmeno slidu je delsi nez 31 znaku!\r\n"
       "\aSoubor CON.sld vynechan: jmeno slidu nelze pouzit!\r\n"
       "\aSoubor sub/door.sld vynechan: stejne jmeno slidu jako DOOR.SLD!\r\n" +
           Added("DOOR.SLD", "ICONS.SLB(DOOR)") + Added("WINDOW.SLD", "ICONS.SLB(WINDOW)") +
           "V knihovne slidu: 2, pridano: 2, nahrazeno: 0, smazano: 0, vynechano: 3\r\n",
       1, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kWindow).Bytes())}}},
      {"LargeSlideBetweenSmallOnes", WithSlides({File("LARGE.SLD", kLarge)}),
       {"ICONS", "DOOR", "LARGE", "WINDOW"}, "",
       Added("DOOR.SLD", "ICONS.SLB(DOOR)") + Added("LARGE.SLD", "ICONS.SLB(LARGE)") +
           Added("WINDOW.SLD", "ICONS.SLB(WINDOW)") + Summary(3, 3, 0, 0),
       0, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Slide("LARGE", kLarge)
                                         .Slide("WINDOW", kWindow).Bytes())}}},
      // The longest name that a file may have: the temporary name is cut, never it.
      {"LongestLibraryName", {File("door.sld", kDoor)}, {kLongestStem + ".SLB", "door"}, "",
       Added("door.sld", kLongestStem + ".SLB(DOOR)") + Summary(1, 1, 0, 0), 0,
       {{kLongestStem + ".SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Bytes())}}},
      // Slides named like temporary files are inputs, never a killed run's
      // leftovers, with a temporary name's check code or without.
      {"SlidesNamedAsTemporaryFiles",
       {File("x.7-7.sld2dxf-tmp", kDoor), File("y.7-7-7e0766af.sld2dxf-tmp", kWindow)},
       {"ICONS", "x.7-7.sld2dxf-tmp", "y.7-7-7e0766af.sld2dxf-tmp"}, "",
       Added("x.7-7.sld2dxf-tmp", "ICONS.SLB(X)") +
           Added("y.7-7-7e0766af.sld2dxf-tmp", "ICONS.SLB(Y)") + Summary(2, 2, 0, 0),
       0, {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("X", kDoor).Slide("Y", kWindow).Bytes())}}},
      {"EmptyNewLibrary", {}, {"ICONS", "/N"}, "", Summary(0, 0, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Bytes())}}},
      // The old slides go, a damaged directory with them.
      {"NewLibraryReplacesAnOldOne",
       WithSlides({File("ICONS.SLB", Icons().Address(1, 0).Bytes())}), {"ICONS", "/n", "NORTH"}, "",
       Added("NORTH.SLD", "ICONS.SLB(NORTH)") + Summary(1, 1, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("NORTH", kNorth).Bytes())}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(NewLibrary, UpdateRun, testing::ValuesIn(NewLibraryCases()), CaseName);

// ---- Updates: every other slide stays byte for byte, in its order.

// clang-format off
std::vector<UpdateCase> UpdateCases() {
  const Placed icons = File("ICONS.SLB", Icons().Bytes());
  // WINDOW stored first with a gap after it, then DOOR, then STAIR with bytes
  // after it: each in its slide's extent, so they travel with it.
  LibraryBuilder unordered = Icons();
  unordered.StoreInOrder({1, 0, 2}).GapBefore(0, "gap").Trailing("tail");
  return {
      {"Added", WithSlides({icons}), {"ICONS", "NORTH"}, "",
       Added("NORTH.SLD", "ICONS.SLB(NORTH)") + Summary(4, 1, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(Icons().Slide("NORTH", kNorth).Bytes())}}},
      // In its place, under the name the file gives it.
      {"ReplacedInPlace", {icons, File("new/window.sld", kNewDoor)}, {"ICONS", "new/window.sld"},
       "", Replaced("ICONS.SLB(WINDOW)", "new/window.sld") + Summary(3, 0, 1, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor).Slide("WINDOW", kNewDoor)
                                      .Slide("STAIR", kStair).Bytes())}}},
      {"Deleted", {icons}, {"ICONS", "/X", "window", "door"}, "",
       Deleted("ICONS.SLB(DOOR)") + Deleted("ICONS.SLB(WINDOW)") + Summary(1, 0, 0, 2), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("STAIR", kStair).Bytes())}}},
      {"DeletedToNothing", {File("ICONS.SLB", LibraryBuilder().Slide("DOOR", kDoor).Bytes())},
       {"ICONS", "/X", "DOOR"}, "", Deleted("ICONS.SLB(DOOR)") + Summary(0, 0, 0, 1), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Bytes())}}},
      {"EveryStep", {icons, File("DOOR.SLD", kNewDoor), File("NORTH.SLD", kNorth)},
       {"ICONS", "NORTH", "DOOR", "/X", "STAIR"}, "",
       Replaced("ICONS.SLB(DOOR)", "DOOR.SLD") + Deleted("ICONS.SLB(STAIR)") +
           Added("NORTH.SLD", "ICONS.SLB(NORTH)") + Summary(3, 1, 1, 1),
       0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kNewDoor).Slide("WINDOW", kWindow)
                                      .Slide("NORTH", kNorth).Bytes())}}},
      // Gaps and trailing bytes belong to the extents they lie in, which are
      // kept as they stand; the new library stores them in directory order.
      {"ExtentsKeptAsTheyStand", WithSlides({File("ICONS.SLB", unordered.Bytes())}),
       {"ICONS", "NORTH"}, "", Added("NORTH.SLD", "ICONS.SLB(NORTH)") + Summary(4, 1, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kDoor)
                                      .Slide("WINDOW", kWindow + "gap").Slide("STAIR", kStair + "tail")
                                      .Slide("NORTH", kNorth).Bytes())}}},
      // The later entries of a replaced name go with it.
      {"ReplacedOverDuplicateNames",
       {File("ICONS.SLB", LibraryBuilder().Slide("Door", kDoor).Slide("X", kWindow)
                              .Slide("DOOR", kStair).Bytes()),
        File("door.sld", kNewDoor)},
       {"ICONS", "door.sld"}, "",
       Replaced("ICONS.SLB(Door)", "door.sld") + Deleted("ICONS.SLB(DOOR)") + Summary(2, 0, 1, 1),
       0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("DOOR", kNewDoor).Slide("X", kWindow)
                                      .Bytes())}}},
      // A leftover of a killed run goes; no run holds it.
      {"LeftoverOfAKilledRun", WithSlides({icons, File("ICONS.SLB.4242-1-889fbc7c.sld2dxf-tmp", "partial")}),
       {"ICONS", "NORTH"}, "", Added("NORTH.SLD", "ICONS.SLB(NORTH)") + Summary(4, 1, 0, 0), 0,
       {{"ICONS.SLB", RegularFile(Icons().Slide("NORTH", kNorth).Bytes())},
        {"ICONS.SLB.4242-1-889fbc7c.sld2dxf-tmp", kRemoved}}},
      {"LowerCaseLibraryFound", WithSlides({File("icons.slb", Icons().Bytes())}),
       {"icons", "NORTH"}, "", Added("NORTH.SLD", "icons.slb(NORTH)") + Summary(4, 1, 0, 0), 0,
       {{"icons.slb", RegularFile(Icons().Slide("NORTH", kNorth).Bytes())}}},
      // Names that another tool wrote in lower case stay so; a slide given
      // replaces one whatever its case, under its own upper-case name.
      {"KeptNamesKeepTheirCase",
       {File("ICONS.SLB", LibraryBuilder().Slide("door", kDoor).Slide("Stair", kStair).Bytes()),
        File("STAIR.SLD", kNewDoor)},
       {"ICONS", "STAIR"}, "", Replaced("ICONS.SLB(Stair)", "STAIR.SLD") + Summary(2, 0, 1, 0), 0,
       {{"ICONS.SLB", RegularFile(LibraryBuilder().Slide("door", kDoor).Slide("STAIR", kNewDoor).Bytes())}}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Update, UpdateRun, testing::ValuesIn(UpdateCases()), CaseName);

// ---- Refused: one report or more, nothing written, the old library as it was.

std::string NotFound(const std::string& name) { return NotFoundReport(name); }

// clang-format off
std::vector<UpdateCase> RefusedCases() {
  const Placed icons = File("ICONS.SLB", Icons().Bytes());
  SlideHeaderFields lowerCase = ExactScreen();
  lowerCase.signature = "AutoCAD slide\r\n\x1a";
  const std::string notASlide = SlideBuilder(lowerCase).Vector(1, 1, 2, 2).End().Bytes();
  const std::string cut = SlideBuilder(ExactScreen()).Vector(1, 2, 3, 4).End().CutTo(36).Bytes();
  return {
      {"NoArguments", {}, {}, "", kUsage, 1, {}},
      // A library name that names no file, which would make a hidden ".SLB".
      {"EmptyLibraryName", WithSlides({}), {"", "DOOR"}, "", kUsage, 1, {}},
      {"LibraryNameOfAFolder", WithSlides({Directory("dir")}), {"dir/", "DOOR"}, "", kUsage, 1, {}},
      // The usage asked for, whatever follows: nothing read, nothing written.
      {"HelpRequest", {icons}, {"/?", "ICONS", "DOOR"}, "DOOR.SLD\n", kHelp, 0, {}},
      {"DeletionWithoutName", {icons}, {"ICONS", "NORTH", "/X"}, "", kUsage, 1, {}},
      {"DeletionInANewLibrary", {icons}, {"ICONS", "/N", "/X", "DOOR"}, "", kUsage, 1, {}},
      {"NothingToDo", {icons}, {"ICONS"}, "\n\r\n", "\aNeni zadan zadny slide!\r\n", 1, {}},
      {"MissingSlides", WithSlides({icons}), {"ICONS", "NORTH", "GATE", "dir/x.sld"}, "",
       NotFound("GATE.SLD") + NotFound("dir/x.sld"), 1, {}},
      {"SlideIsAFolder", {icons, Directory("GATE.SLD")}, {"ICONS", "GATE"}, "",
       NotFound("GATE.SLD"), 1, {}},
      // A NUL cannot reach the system's open: it would name another file.
      {"NulInAName", {icons, File("x.s", kDoor)}, {"ICONS"}, std::string("x.s\0d\n", 6),
       NotFound("x.s\\x00d"), 1, {}},
      {"NamesThatCannotStand",
       {icons, File(".hidden.sld", kDoor), File("CON.sld", kDoor), File("A:B.SLD", kDoor),
        File(std::string(32, 'L') + ".SLD", kDoor)},
       {"ICONS", ".hidden.sld", "CON.sld", "A:B", std::string(32, 'L')}, "",
       "\aSoubor .hidden.sld: jmeno slidu nelze pouzit!\r\n"
       "\aSoubor CON.sld: jmeno slidu nelze pouzit!\r\n"
       "\aSoubor A:B.SLD: jmeno slidu nelze pouzit!\r\n"
       "\aSoubor " + std::string(32, 'L') + ".SLD: jmeno slidu je delsi nez 31 znaku!\r\n",
       1, {}},
      {"SameNameTwice", WithSlides({icons, File("sub/door.sld", kNewDoor)}),
       {"ICONS", "DOOR", "NORTH", "sub/door.sld", "DOOR.SLD"}, "",
       "\aSoubor sub/door.sld: stejne jmeno slidu jako DOOR.SLD!\r\n"
       "\aSoubor DOOR.SLD: stejne jmeno slidu jako DOOR.SLD!\r\n",
       1, {}},
      {"UnknownDeletions", {icons}, {"ICONS", "/X", "GATE", "door", "gate", "x\ty"}, "",
       "\aSlide ICONS.SLB(GATE) nenalezen!\r\n\aSlide ICONS.SLB(x\\x09y) nenalezen!\r\n", 1, {}},
      {"DeletionOfAGivenSlide", WithSlides({icons}), {"ICONS", "DOOR", "/X", "door"}, "",
       "\aSlide ICONS.SLB(door) se ma pridat i smazat!\r\n", 1, {}},
      {"DeletionFromNoLibrary", {}, {"ICONS", "/X", "DOOR"}, "", NotFound("ICONS.SLB"), 1, {}},
      // A mistyped library name must not cost a slide or a drawing.
      {"NotALibrary", WithSlides({}), {"DOOR.SLD", "WINDOW"}, "",
       "\aSoubor DOOR.SLD neni knihovna slidu!\r\n", 1, {}},
      {"NotALibraryForANewOne", WithSlides({}), {"DOOR.SLD", "/N", "WINDOW"}, "",
       "\aSoubor DOOR.SLD neni knihovna slidu!\r\n", 1, {}},
      {"MalformedDirectory", WithSlides({File("ICONS.SLB", Icons().Address(2, 0).Bytes())}),
       {"ICONS", "NORTH"}, "", "\aKnihovna ICONS.SLB: adresa uvnitr adresare v polozce 3!\r\n", 1,
       {}},
      {"RejectedSlide", WithSlides({icons, File("BAD.SLD", notASlide)}), {"ICONS", "NORTH", "BAD"},
       "",
       Added("NORTH.SLD", "ICONS.SLB(NORTH)") + "Pridavam Slide BAD.SLD do ICONS.SLB(BAD) ..." +
           SlideErrorReport("Soubor neni AutoCAD-slide!"),
       1, {}},
      {"CutSlide", {icons, File("DOOR.SLD", cut)}, {"ICONS", "DOOR"}, "",
       "Nahrazuji Slide ICONS.SLB(DOOR) souborem DOOR.SLD ..." + SlideErrorReport("Read error"), 1,
       {}},
      {"LargeSlideCut", {icons, File("LARGE.SLD", kLarge.substr(0, kLarge.size() - 3))},
       {"ICONS", "LARGE"}, "",
       "Pridavam Slide LARGE.SLD do ICONS.SLB(LARGE) ..." + SlideErrorReport("Read error"), 1, {}},
      {"EmptySlide", {icons, File("NONE.SLD", "")}, {"ICONS", "NONE"}, "",
       "Pridavam Slide NONE.SLD do ICONS.SLB(NONE) ..." + SlideErrorReport("Read error"), 1, {}},
      {"SlideIsTheLibrary", {icons}, {"ICONS", "ICONS.SLB"}, "",
       "\aSoubor ICONS.SLB je zapisovana knihovna!\r\n", 1, {}},
      {"SlideIsALinkToTheLibrary", {icons, HardLink("LINK.SLD", "ICONS.SLB")}, {"ICONS", "LINK"},
       "", "\aSoubor LINK.SLD je zapisovana knihovna!\r\n", 1, {}},
      // Never followed to write anywhere else.
      {"LibraryIsASymbolicLink", WithSlides({File("../real.slb", Icons().Bytes()),
                                             SymbolicLink("ICONS.SLB", "../real.slb")}),
       {"ICONS", "NORTH"}, "", "\aSoubor ICONS.SLB neni obycejny soubor!\r\n",
       81, {}},
      {"LibraryIsAFolder", WithSlides({Directory("ICONS.SLB")}), {"ICONS", "NORTH"}, "",
       "\aSoubor ICONS.SLB nelze otevrit! @" + std::to_string(EISDIR) + "\r\n", 81, {}},
  };
}
// clang-format on

INSTANTIATE_TEST_SUITE_P(Refused, UpdateRun, testing::ValuesIn(RefusedCases()), CaseName);

// ---- What the file system keeps beside the bytes.

TEST(LibraryFile, KeepsItsPermissionBits) {
  ScratchDirectory scratch;
  scratch.Place(File("ICONS.SLB", Icons().Bytes()));
  scratch.Place(File("NORTH.SLD", kNorth));
  const std::string library = scratch.PathOf("ICONS.SLB");
  ASSERT_EQ(chmod(library.c_str(), 0604), 0);
  const ProgramResult result = RunIn(scratch, {"ICONS", "NORTH"});
  EXPECT_EQ(result.exitCode, 0) << result.output;
  struct stat status {};
  ASSERT_EQ(stat(library.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
}

// Sizes found before anything is written decide: a slide that would take the
// library past its 32-bit addresses is refused at once (a sparse file of 4 GiB
// here, never read: the snapshot would read it, so the folder is listed).
TEST(LibrarySize, PastTheAddressesIsRefusedBeforeAnythingIsRead) {
  ScratchDirectory scratch;
  const std::string icons = Icons().Bytes();
  scratch.Place(File("ICONS.SLB", icons));
  scratch.Place(File("HUGE.SLD", kDoor));
  const std::string huge = scratch.PathOf("HUGE.SLD");
  if (truncate(huge.c_str(), static_cast<off_t>(1) << 32) != 0) {
    GTEST_SKIP() << "no sparse file of 4 GiB here: " << std::strerror(errno);
  }
  const ProgramResult result = RunIn(scratch, {"ICONS", "HUGE"});
  EXPECT_EQ(result.output,
            std::string(kLibraryBanner) + "\aKnihovna ICONS.SLB by presahla 4 GiB!\r\n");
  EXPECT_EQ(result.exitCode, 1);
  std::ifstream library(scratch.PathOf("ICONS.SLB"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(library), {}), icons);
  // No temporary file beside them.
  std::vector<std::string> names;
  DIR* folder = opendir(scratch.WorkingDirectory().c_str());
  ASSERT_NE(folder, nullptr);
  while (dirent* entry = readdir(folder)) names.push_back(entry->d_name);
  closedir(folder);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", "HUGE.SLD", "ICONS.SLB"}));
}

}  // namespace
