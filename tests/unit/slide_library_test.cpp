// SPDX-License-Identifier: MIT
// slb2dxf's own pieces: the library directory and its checks, the name rules,
// the command line and the folder it derives.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "programs/common/entry_names.h"
#include "programs/common/file_names.h"
#include "programs/common/library_report.h"
#include "programs/slb2dxf/library_command.h"
#include "slide_library/library_directory.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"
#include "tests/support/test_system.h"

namespace {

// Three slides with different content: one vector, one colour, and nothing but the end. The tests
// below use them as stored bytes and as sizes to compare extents with; the first also stands for a
// file that is a slide and no library.
const std::string kSlideA = SlideBuilder().Vector(1, 2, 3, 4).End().Bytes();
const std::string kSlideB = SlideBuilder().Color(3).End().Bytes();
const std::string kSlideC = SlideBuilder().End().Bytes();

// Three slides, A B C, stored in directory order right after the directory.
LibraryBuilder ThreeSlides() {
  return LibraryBuilder().Slide("A", kSlideA).Slide("BB", kSlideB).Slide("CCC", kSlideC);
}

// The same bytes in memory must give what the file gives, entries included.
void ExpectSameFromMemory(const std::string& bytes, const DirectoryCheck& fromFile,
                          const std::vector<LibraryEntry>& fileEntries) {
  // The vector starts with a stale entry. A reader that appended without clearing would return one
  // entry too many and fail the size comparison below.
  std::vector<LibraryEntry> entries{{"left over", 1, 1}};
  // The pointer and byte count select the in-memory overload; ReadDirectoryOf calls the one that
  // takes a file handle.
  const DirectoryCheck check =
      ReadLibraryDirectory(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                           entries);
  EXPECT_EQ(check.fault, fromFile.fault) << "from memory";
  EXPECT_EQ(check.entryNumber, fromFile.entryNumber) << "from memory";
  EXPECT_EQ(check.otherEntryNumber, fromFile.otherEntryNumber) << "from memory";
  EXPECT_EQ(check.ioCode, fromFile.ioCode) << "from memory";
  // ASSERT, because the loop indexes both vectors by the same number. It leaves only this helper,
  // so the calling test still goes on to its own checks.
  ASSERT_EQ(entries.size(), fileEntries.size()) << "from memory";
  for (std::size_t index = 0; index < entries.size(); ++index) {
    EXPECT_EQ(entries[index].name, fileEntries[index].name) << "from memory";
    EXPECT_EQ(entries[index].address, fileEntries[index].address) << "from memory";
    EXPECT_EQ(entries[index].extentSize, fileEntries[index].extentSize) << "from memory";
  }
}

// Reads the directory of the bytes as a library file, and checks that the
// bytes in memory give the same.
DirectoryCheck ReadDirectoryOf(const std::string& bytes, std::vector<LibraryEntry>& entries) {
  // Each call writes its library into a scratch directory and removes that directory again before
  // the memory comparison, so cases do not see each other's files.
  const std::string directory = MakeScratchDirectory("slide_library_test");
  const std::string path = directory + "/LIBRARY.SLB";
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the file is opened for reading. Binary mode keeps the header's \r\n and the address bytes
  // unchanged on every system.
  std::ofstream(path, std::ios::binary) << bytes;
  FileHandle file = kNoFile;
  // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(OpenForReading(path, &file), kFileOk);
  const DirectoryCheck check =
      ReadLibraryDirectory(file, static_cast<std::int64_t>(bytes.size()), entries);
  // Closed before the directory is removed, because Windows does not normally delete a file that
  // is still open.
  CloseFile(file);
  std::filesystem::remove_all(directory);
  // Run here so that every library in these tests, malformed or not, goes through both overloads
  // without each test asking for it.
  ExpectSameFromMemory(bytes, check, entries);
  return check;
}

// ---- Malformed directories: the fault, the entries it names, the report.

struct MalformedCase {
  std::string name;
  std::string bytes;
  DirectoryFault fault;
  // Entry numbers count from 1 as in the report text, while the builder's calls count from 0; 0
  // here means that the fault names no entry.
  std::size_t entryNumber;
  // Nonzero only for a shared address, where two entries are at fault.
  std::size_t otherEntryNumber;
  std::string report;
};

// GoogleTest finds this overload when it prints a parameter. It shows the case name in place of a
// struct full of binary library bytes.
void PrintTo(const MalformedCase& malformed, std::ostream* out) { *out << malformed.name; }

class MalformedDirectory : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedDirectory, IsFoundAndReported) {
  std::vector<LibraryEntry> entries;
  const DirectoryCheck check = ReadDirectoryOf(GetParam().bytes, entries);
  EXPECT_EQ(check.fault, GetParam().fault);
  EXPECT_EQ(check.entryNumber, GetParam().entryNumber);
  EXPECT_EQ(check.otherEntryNumber, GetParam().otherEntryNumber);
  // The report gets a fixed name and not the scratch path, so the expected texts do not depend on
  // where the file was written.
  EXPECT_EQ(DirectoryReport(check, "LIB.SLB"), GetParam().report);
}

// The frame shared by reports about a library whose header was accepted: a bell, the library's
// name, the text, and a CR LF end. A file that is no library gets a different sentence,
// notALibrary below.
std::string Report(const std::string& text) { return "\aKnihovna LIB.SLB: " + text + "\r\n"; }

std::vector<MalformedCase> MalformedCases() {
  const std::string notALibrary = "\aSoubor LIB.SLB neni knihovna slidu!\r\n";
  // Header, three entries and the end entry: 32 + 4 * 36 = 176 bytes. Byte 175 is thus the last
  // one of the end entry, which the cut and the address cases below rely on.
  const std::size_t directorySize = ThreeSlides().DirectorySize();
  std::string header = ThreeSlides().Bytes().substr(0, LibraryBuilder::kHeaderSize);
  // The cases sit on the edges of the rules. A header of 31 bytes is one short, and a directory
  // cut to 175 bytes lacks one byte of its end entry. An address equal to the file size is already
  // past the end, and one inside the end entry still counts as inside the directory. In
  // BytesAfterTheNul the field is "BB" with its NUL (3 bytes), 28 more NULs and an "x", which
  // fills exactly 32 bytes and puts the stray byte last.
  std::vector<MalformedCase> cases = {
      {"Empty", "", DirectoryFault::kNotALibrary, 0, 0, notALibrary},
      {"Slide", kSlideA, DirectoryFault::kNotALibrary, 0, 0, notALibrary},
      {"HeaderCut", header.substr(0, 31), DirectoryFault::kNotALibrary, 0, 0, notALibrary},
      {"NoEntries", header, DirectoryFault::kNoEndEntry, 0, 0,
       Report("adresar bez koncove polozky!")},
      {"EndEntryCut", ThreeSlides().CutTo(directorySize - 1).Bytes(),
       DirectoryFault::kNoEndEntry, 0, 0, Report("adresar bez koncove polozky!")},
      // The first slide's signature is read as a name field with bytes after its NUL.
      {"NoEndEntry", ThreeSlides().WithoutEndEntry().Bytes(), DirectoryFault::kBytesAfterName,
       4, 0, Report("za NUL jmena dalsi znaky v polozce 4!")},
      {"NameWithoutNul", ThreeSlides().NameField(2, std::string(32, 'C')).Bytes(),
       DirectoryFault::kNameWithoutNul, 3, 0, Report("jmeno bez NUL v polozce 3!")},
      {"BytesAfterTheNul",
       ThreeSlides().NameField(1, std::string("BB", 3) + std::string(28, '\0') + "x").Bytes(),
       DirectoryFault::kBytesAfterName, 2, 0, Report("za NUL jmena dalsi znaky v polozce 2!")},
      {"AddressAtTheEnd",
       ThreeSlides()
           .Address(0, static_cast<std::uint32_t>(ThreeSlides().Bytes().size()))
           .Bytes(),
       DirectoryFault::kAddressPastEnd, 1, 0, Report("adresa za koncem souboru v polozce 1!")},
      {"AddressFarPastTheEnd", ThreeSlides().Address(2, 0xFFFFFFFF).Bytes(),
       DirectoryFault::kAddressPastEnd, 3, 0, Report("adresa za koncem souboru v polozce 3!")},
      {"AddressInTheEndEntry",
       ThreeSlides().Address(1, static_cast<std::uint32_t>(directorySize - 1)).Bytes(),
       DirectoryFault::kAddressInDirectory, 2, 0,
       Report("adresa uvnitr adresare v polozce 2!")},
      {"AddressZero", ThreeSlides().Address(2, 0).Bytes(), DirectoryFault::kAddressInDirectory,
       3, 0, Report("adresa uvnitr adresare v polozce 3!")},
      {"SharedAddress", ThreeSlides().Address(2, ThreeSlides().StoredAddress(0)).Bytes(),
       DirectoryFault::kSharedAddress, 1, 3, Report("polozky 1 a 3 maji stejnou adresu!")},
  };
  // One case for each header byte, the NULs at its end included: changing a single bit anywhere
  // must make the file no library. The exclusive or guarantees that the byte differs from the
  // right one.
  for (std::size_t index = 0; index < LibraryBuilder::kHeaderSize; ++index) {
    std::string bytes = ThreeSlides().Bytes();
    bytes[index] = static_cast<char>(bytes[index] ^ 0x01);
    cases.push_back({"HeaderByte" + std::to_string(index), bytes, DirectoryFault::kNotALibrary,
                     0, 0, notALibrary});
  }
  return cases;
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores. That is why the header cases carry their index.
INSTANTIATE_TEST_SUITE_P(Directories, MalformedDirectory, testing::ValuesIn(MalformedCases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

// ---- Well-formed directories: names, addresses, extents.

TEST(LibraryDirectory, ExtentsRunToTheNextStoredSlide) {
  LibraryBuilder library = ThreeSlides();
  // The slides lie in the file as C, "gap", A, "x", B, "tail", while the directory still lists A,
  // BB, CCC. Extents must therefore come from the order of addresses and not from the order of
  // entries.
  library.StoreInOrder({2, 0, 1}).GapBefore(0, "gap").GapBefore(1, "x").Trailing("tail");
  std::vector<LibraryEntry> entries;
  // ASSERT here and on the count, since the checks below index three entries.
  ASSERT_EQ(ReadDirectoryOf(library.Bytes(), entries).fault, DirectoryFault::kNone);
  ASSERT_EQ(entries.size(), 3u);
  const std::vector<std::string> names = {"A", "BB", "CCC"};
  for (std::size_t entry = 0; entry < entries.size(); ++entry) {
    SCOPED_TRACE(names[entry]);
    EXPECT_EQ(entries[entry].name, names[entry]);
    EXPECT_EQ(entries[entry].address, library.StoredAddress(entry));
    // By the layout above, A's extent is its own size plus 1 for the "x". Bytes between slides
    // belong to the slide before them.
    EXPECT_EQ(entries[entry].extentSize, library.ExtentSize(entry));
  }
  // These two sums are written out by hand, so they hold the reader to the layout without relying
  // on the builder's own ExtentSize.
  EXPECT_EQ(entries[2].extentSize, kSlideC.size() + 3);  // up to A, past the gap
  EXPECT_EQ(entries[1].extentSize, kSlideB.size() + 4);  // the tail
}

TEST(LibraryDirectory, EmptyLibraryHasNoEntries) {
  // The stale entry must be gone afterwards: a library without slides is valid and has to empty
  // the vector, not leave it as it was.
  std::vector<LibraryEntry> entries{{"left over", 1, 1}};
  EXPECT_EQ(ReadDirectoryOf(LibraryBuilder().Bytes(), entries).fault, DirectoryFault::kNone);
  EXPECT_TRUE(entries.empty());
}

// The end entry is told by its first byte alone; a name of 31 bytes fills its field.
TEST(LibraryDirectory, EndEntryByItsFirstByteAndLongestName) {
  const std::string longest(31, 'N');
  LibraryBuilder library;
  // The end entry is a NUL followed by 35 bytes of 0xFF, 36 in all. An ordinary entry with bytes
  // after its NUL is a fault, so the reader has to recognise the end before it applies that rule.
  // The 31 letters of the name leave just one byte of the 32 for the NUL.
  library.Slide(longest, kSlideA).EndEntry(std::string(1, '\0') + std::string(35, '\xFF'));
  std::vector<LibraryEntry> entries;
  ASSERT_EQ(ReadDirectoryOf(library.Bytes(), entries).fault, DirectoryFault::kNone);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, longest);
  // The only slide has none after it, so its extent runs to the end of the file.
  EXPECT_EQ(entries[0].extentSize, kSlideA.size());
}

// ---- Names as file names.

struct NameCase {
  std::string name;
  bool safe;
};

// Goes through ShownName because many of these names hold control bytes or broken UTF-8, which
// would garble the test output.
void PrintTo(const NameCase& nameCase, std::ostream* out) {
  *out << '"' << ShownName(nameCase.name) << '"';
}

class FileNameSafety : public testing::TestWithParam<NameCase> {};

TEST_P(FileNameSafety, FollowsTheRules) {
  EXPECT_EQ(IsSafeFileName(GetParam().name), GetParam().safe);
}

std::vector<NameCase> NameCases() {
  // A device name is refused in any case, with any extension and with spaces after it: "nul.x.y"
  // is judged as "nul" and "CON .X" as "CON". A longer word such as "CONSOLE" or "LPT10" is
  // allowed. Two dots in a row are refused anywhere, as in "a..b", while a single dot at the start
  // or the end is accepted.
  std::vector<NameCase> cases = {
      {"DOOR", true},      {"D90", true},     {"my door-2_x", true}, {"A.B", true},
      {"con1", true},      {"COM0", false},   {"LPT10", true},       {"CONSOLE", true},
      {"~", true},         {".hidden", true}, {"a.", true},          {"", false},
      {".", false},        {"..", false},     {"a..b", false},       {"...", false},
      {"CON", false},      {"con", false},    {"Prn", false},        {"AUX.TXT", false},
      {"nul.x.y", false},  {"COM1", false},   {"com9", false},       {"LPT1", false},
      {"lpt9.dxf", false}, {"CON .X", false}, {"NUL  ", false},
  };
  // clang-format off
  const NameCase windowsDevices[] = {
      {"LPT0", false},      {"CONIN$", false}, {"conout$.x", false}, {"Conin$ .dxf", false},
      {"COM0..x", false},   {"CONIN", true},   {"CONIN$$", true},    {"COMA", true},
      {"COM\xC2\xB9", false}, {"lpt\xB3", false}, {"Lpt\xC2\xB2.dxf", false},
  };
  // Letters beyond ASCII as UTF-8; a C1 control, a direction mark, a line
  // separator and bytes that are no UTF-8 are not.
  const NameCase beyondAscii[] = {
      {"V\xC3\xBDkres", true},     {"d\xC5\x99or", true},        {"\xC5\xBDLUT\xC3\x9D", true},
      {"COM\xC2\xBA", true},       {"A\xC2\x85", false},         {"A\xE2\x80\xAE" "B", false},
      {"A\xE2\x80\xA8", false},   {"A\xC5", false},             {"A\xED\xA0\x80", false},
  };
  // clang-format on
  cases.insert(cases.end(), std::begin(windowsDevices), std::end(windowsDevices));
  // Among these, "COM" with a superscript one (C2 B9) is refused as a device, but with the ordinal
  // sign C2 BA it passes, so the match is on the exact character and not on its first byte.
  cases.insert(cases.end(), std::begin(beyondAscii), std::end(beyondAscii));
  // Path separators, the drive colon, wildcards and the other characters that Windows does not
  // allow in a file name; each is tried between two letters.
  for (char forbidden : std::string("/\\:*?\"<>|")) {
    cases.push_back({std::string("A") + forbidden + "B", false});
  }
  // Control characters from both ends of their range and DEL, then 128, 0xC4 and 0xFF, which
  // standing alone are not valid UTF-8.
  for (int byte : {1, 7, 8, 9, 10, 13, 27, 31, 127, 128, 0xC4, 0xFF}) {
    cases.push_back({std::string("A") + static_cast<char>(byte), false});
  }
  // A lone space is accepted, although spaces after a device name do not save it.
  cases.push_back({std::string(" "), true});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameSafety, testing::ValuesIn(NameCases()));

TEST(EntryNames, FoldLettersAsFileSystemsIgnoringCaseDo) {
  EXPECT_EQ(CaseFoldedName("Door_90-X"), "door_90-x");
  // A lone 0xC4 is not a UTF-8 character, so it stays as it is and is not folded as a letter of
  // some single-byte code page.
  EXPECT_EQ(CaseFoldedName("\xC4"), "\xC4");
  EXPECT_EQ(CaseFoldedName("DOOR"), CaseFoldedName("door"));
  // Z-caron, Y-acute, C-caron, R-caron, U-ring, L-acute; Greek and Cyrillic.
  EXPECT_EQ(CaseFoldedName("\xC5\xBDLUT\xC3\x9D \xC4\x8C\xC5\x98\xC5\xAE\xC4\xB9"),
            "\xC5\xBElut\xC3\xBD \xC4\x8D\xC5\x99\xC5\xAF\xC4\xBA");
  // Folding can change the lead byte too: omega goes from CE A9 to CF 89, and the last letter from
  // D0 81 to D1 91. Adding an offset to the second byte alone would not do.
  EXPECT_EQ(CaseFoldedName("\xCE\xA9\xD0\x96\xD0\x81"), "\xCF\x89\xD0\xB6\xD1\x91");
  // The multiplication sign is no letter.
  EXPECT_EQ(CaseFoldedName("\xC3\x97"), "\xC3\x97");
}

TEST(EntryNames, ShowLettersBeyondAsciiAsTheyAre) {
  EXPECT_EQ(ShownName("V\xC3\xBDkres"), "V\xC3\xBDkres");
  // C2 9B is valid UTF-8 but a control character, which a terminal may take as the start of an
  // escape sequence. Each of its bytes is therefore shown in hex.
  EXPECT_EQ(ShownName("a\xC2\x9B[2J"), "a\\xC2\\x9B[2J");
  EXPECT_EQ(ShownName("d\xF8or"), "d\\xF8or");
  // The literal is split because B is a hex digit and would otherwise be read as part of the \xAE
  // escape.
  EXPECT_EQ(ShownName("A\xE2\x80\xAE"
                      "B"),
            "A\\xE2\\x80\\xAE"
            "B");
  // The width counts characters and not bytes: this name has 7 bytes but takes 5 columns.
  EXPECT_EQ(ShownWidth("\xC5\xBDLUT\xC3\x9D"), 5u);
}

TEST(EntryNames, ShowEveryOtherByteInHex) {
  EXPECT_EQ(ShownName("A b~"), "A b~");
  // The length is explicit: 7 bytes, of which bell, escape, DEL and 0xFF become two-digit capital
  // hex and "[2J" stays readable.
  EXPECT_EQ(ShownName(std::string("\a\x1b[2J\x7f\xff", 7)), "\\x07\\x1B[2J\\x7F\\xFF");
}

// The text \x80 and the byte 0x80 must not look alike.
TEST(EntryNames, ShowABackslashDoubled) {
  EXPECT_EQ(ShownName("A\\B"), "A\\\\B");
  // The four characters \x80 come out with two backslashes and the single byte 0x80 below with
  // one, so a shown name can be read back in only one way.
  EXPECT_EQ(ShownName("\\x80"), "\\\\x80");
  EXPECT_EQ(ShownName("\x80"), "\\x80");
  EXPECT_EQ(ShownName("a/b"), "a/b");
}

// A path keeps the system's own separators; every other byte is shown as in a name.
TEST(EntryNames, ShowPathsWithTheSystemsSeparators) {
  // Asked at run time, so one test serves systems where the backslash separates folders and those
  // where it is an ordinary character of a name.
  const bool backslashSeparates = PathSeparators().find('\\') != std::string_view::npos;
  EXPECT_EQ(ShownPath("dwg/a\x1b.DXF"), "dwg/a\\x1B.DXF");
  EXPECT_EQ(ShownPath("C:\\DWG\\x80\\P.DXF"),
            backslashSeparates ? "C:\\DWG\\x80\\P.DXF" : "C:\\\\DWG\\\\x80\\\\P.DXF");
  // The path ends in the byte 0x80. Where the backslash separates, the separator stays single and
  // the escape brings its own, which gives two in a row; elsewhere the doubled backslash and the
  // escape give three. The text \x80 in the path above differs from both.
  EXPECT_EQ(ShownPath("C:\\DWG\\\x80"),
            backslashSeparates ? "C:\\DWG\\\\x80" : "C:\\\\DWG\\\\\\x80");
}

// ---- The command line.

struct CommandCase {
  // Views do not own their text; the cases below fill them from string literals, which live as
  // long as the program.
  std::vector<std::string_view> arguments;
  LibraryCommand expected;
};

void PrintTo(const CommandCase& commandCase, std::ostream* out) {
  for (std::string_view argument : commandCase.arguments) *out << '"' << argument << "\" ";
}

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, GivesLibraryNamesFolderAndSwitches) {
  const LibraryCommand command = ParseLibraryCommand(GetParam().arguments);
  const LibraryCommand& expected = GetParam().expected;
  // Compared field by field, so that a failure names the field that is wrong.
  EXPECT_EQ(command.complete, expected.complete);
  EXPECT_EQ(command.library, expected.library);
  EXPECT_EQ(command.names, expected.names);
  EXPECT_EQ(command.directory, expected.directory);
  EXPECT_EQ(command.asciiDxf, expected.asciiDxf);
  EXPECT_EQ(command.fills, expected.fills);
  EXPECT_EQ(command.list, expected.list);
  EXPECT_EQ(command.extract, expected.extract);
}

// The defaults describe a complete command with no switches, so each case spells out only what it
// expects to differ. Fills are not among the parameters; WithFills adds them.
LibraryCommand Command(std::string library, std::vector<std::string> names = {},
                       std::string directory = {}, bool ascii = false, bool list = false,
                       bool extract = false, bool complete = true) {
  LibraryCommand command;
  command.library = std::move(library);
  command.names = std::move(names);
  command.directory = std::move(directory);
  command.asciiDxf = ascii;
  command.list = list;
  command.extract = extract;
  command.complete = complete;
  return command;
}

// Takes the command by value and returns the changed copy, so it can wrap a Command call inside
// the table.
LibraryCommand WithFills(LibraryCommand command) {
  command.fills = true;
  return command;
}

// Switches match in either case but only as whole arguments, so "/FILL" and "/F/A" are names. "/D"
// takes the next argument whatever it looks like: after "/d", "/A" is the folder and ASCII output
// stays off. Of two "/D" the last one counts. A "/D" with nothing or an empty text after it makes
// the command incomplete, though the library is still filled in.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(
        CommandCase{{}, Command("", {}, {}, false, false, false, false)},
        CommandCase{{"DOOR"}, Command("DOOR")},
        CommandCase{{"DOOR", "D90", "d45"}, Command("DOOR", {"D90", "d45"})},
        CommandCase{{"DOOR", "/a", "D90", "/L"}, Command("DOOR", {"D90"}, {}, true, true)},
        CommandCase{{"DOOR", "/s", "/A"}, Command("DOOR", {}, {}, true, false, true)},
        CommandCase{{"DOOR", "/F"}, WithFills(Command("DOOR"))},
        CommandCase{{"DOOR", "D90", "/f", "/a"}, WithFills(Command("DOOR", {"D90"}, {}, true))},
        CommandCase{{"DOOR", "/FILL", "/F/A"}, Command("DOOR", {"/FILL", "/F/A"})},
        CommandCase{{"DOOR", "/D", "out", "D90"}, Command("DOOR", {"D90"}, "out")},
        CommandCase{{"DOOR", "/d", "/A"}, Command("DOOR", {}, "/A")},
        CommandCase{{"DOOR", "/D", "a", "/D", "b"}, Command("DOOR", {}, "b")},
        CommandCase{{"DOOR", "/D"}, Command("DOOR", {}, {}, false, false, false, false)},
        CommandCase{{"DOOR", "/D", ""}, Command("DOOR", {}, {}, false, false, false, false)},
        // The first argument is always the library; other texts are names.
        CommandCase{{"/A", "/ASCII", "/x", "A"}, Command("/A", {"/ASCII", "/x", "A"})}));

struct FolderCase {
  std::string library;
  std::string folder;
};

class DefaultFolder : public testing::TestWithParam<FolderCase> {};

// The part up to the last separator is kept, dots included. From the file name the leading dots
// are dropped and the rest is cut at its first dot: "sym/..x.y.SLB" gives "x.y.SLB", then "sym/x".
// A name of dots alone leaves nothing, and SLIDES takes its place. Both slashes count as
// separators on every system.
TEST_P(DefaultFolder, LiesBesideTheLibrary) {
  EXPECT_EQ(DefaultDirectoryFor(GetParam().library), GetParam().folder);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Libraries, DefaultFolder,
                         testing::Values(FolderCase{"DOOR.SLB", "DOOR"},
                                         FolderCase{"symbols/DOOR.SLB", "symbols/DOOR"},
                                         FolderCase{"sym.v2/DOOR.X.SLB", "sym.v2/DOOR"},
                                         FolderCase{"C:\\LIB\\DOOR.SLB", "C:\\LIB\\DOOR"},
                                         FolderCase{".SLB", "SLB"},
                                         FolderCase{"symbols/.slb", "symbols/slb"},
                                         FolderCase{"/.SLB", "/SLB"},
                                         FolderCase{".hidden.SLB", "hidden"},
                                         FolderCase{"sym/..x.y.SLB", "sym/x"},
                                         FolderCase{"...", "SLIDES"},
                                         FolderCase{"sym.v2\\...", "sym.v2\\SLIDES"}));
// clang-format on

// ---- The builder itself.

TEST(LibraryBuilder, WritesTheLayout) {
  const std::string bytes = LibraryBuilder().Slide("D90", kSlideA).Bytes();
  // The strings get explicit lengths because they hold NULs. The header is 32 bytes, the name
  // field "D90" plus 29 NULs, and the end entry 36 NULs. The address is stored low byte first:
  // 0x68 is 104, which is 32 + 36 + 36, the first byte after the directory.
  const std::string expectedHead =
      std::string("AutoCAD Slide Library 1.0\r\n\x1a\0\0\0\0", 32) + "D90" +
      std::string(29, '\0') + std::string("\x68\0\0\0", 4) + std::string(36, '\0');
  EXPECT_EQ(bytes.substr(0, 104), expectedHead);
  // Nothing lies between the directory and the slide or after it, since no gap or tail was asked
  // for.
  EXPECT_EQ(bytes.substr(104), kSlideA);
}

}  // namespace
