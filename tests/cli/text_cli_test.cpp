// SPDX-License-Identifier: MIT
// End-to-end runs of sld2txt and txt2sld: the exact round trip of every
// example, corpus and generated slide and library in every form, the text
// of a slide line by line, damage, the reports, and a table of broken texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "slide/slide_records.h"
#include "slide/slide_writer.h"
#include "tests/cli/run_program.h"
#include "tests/support/library_builder.h"
#include "tests/support/slide_builder.h"

namespace {

// Bounds each single run. The round trip hands all its files to one run of each tool, so the limit
// has to cover the whole set.
constexpr int kTimeoutSeconds = 120;
// Expected at the start of standard output when texts go to files with /D or help is asked for.
// Without /D standard output holds the slide text alone, so those tests compare without it.
const std::string kTextBanner = "\r\nAutoCAD Slide --> Text   (o.o) Marbelo Rev.9125\r\n\r\n";
const std::string kMakingBanner = "\r\nText --> AutoCAD Slide   (o.o) Marbelo Rev.9125\r\n\r\n";

// Binary mode keeps CR LF and Ctrl-Z bytes as they are. A file that can't be opened gives an empty
// string, not an error; the round trip relies on this when it reads a .SLD that may not exist.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The program is passed for each run because these tests switch between two tools. Relative paths
// in the arguments count from the scratch directory, so tests look for results through
// scratch.PathOf.
ProgramResult RunTool(const ScratchDirectory& scratch, const std::string& program,
                      std::vector<std::string> arguments) {
  ProgramRun run;
  run.program = program;
  run.workingDirectory = scratch.WorkingDirectory();
  run.arguments = std::move(arguments);
  run.timeoutSeconds = kTimeoutSeconds;
  return RunProgram(run);
}

// Collects the writer's output in memory. It reports success for each write, so InForm has no sink
// failure to handle.
class StringSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    // Appending by length keeps NUL bytes, which slide records are full of.
    bytes_.append(reinterpret_cast<const char*>(bytes), size);
    return kFileOk;
  }
  std::string bytes_;
};

enum class Form { kHighByteFirst, kOld };

// The same slide, record for record, behind another header form: written
// again through the slide writer from the records as stored. Empty for a
// slide that is damaged or holds skipped kinds or trailing bytes, which only
// the form they came in can hold as they are.
std::string InForm(const std::string& slide, Form form) {
  auto walker = std::make_unique<SlideRecordWalker>();
  auto writer = std::make_unique<SlideWriter>();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(slide.data());
  // Anything that can't be started as a slide gives the empty string, and the caller then adds no
  // other form of it.
  if (walker->Start(bytes, slide.size()).Failed()) return {};
  StoredSlideHeader header = walker->Header();
  if (form == Form::kOld) {
    // The old form stores the ratio itself, the current one an integer scaled by 1e7: 13333333
    // becomes 1.3333333. This must read header.level before the next line overwrites it, or the
    // test for a slide already old would always hold.
    header.aspect = header.level == kOldSlideLevel ? header.aspect : header.aspectValue / 1e7;
    header.level = kOldSlideLevel;
    // The old form exists only low byte first; txt2sld refuses an old header marked
    // high-byte-first.
    header.highByteFirst = false;
  } else {
    // An old slide has no high-byte-first counterpart, so there is nothing to make.
    if (header.level == kOldSlideLevel) return {};
    header.highByteFirst = true;
  }
  StringSink sink;
  if (writer->WriteHeader(sink, header).Failed()) return {};
  SlideRecord record;
  // Next returns false both at a normal end and at damage; the check after the loop tells the two
  // apart.
  while (walker->Next(&record)) {
    const int* v = record.values;
    // Record values are widened to int. Those of an offset record came from signed bytes, so
    // narrowing them again loses nothing; the same goes for points and 16-bit coordinates.
    auto offset = [](int value) { return static_cast<std::int8_t>(value); };
    auto point = [](int x, int y) {
      return SlidePoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    };
    switch (record.form) {
      case SlideRecordForm::kVector:
        writer->WriteVector(point(v[0], v[1]), point(v[2], v[3]));
        break;
      case SlideRecordForm::kOffsetVector:
        writer->WriteOffsetVector(offset(v[0]), offset(v[1]), offset(v[2]), offset(v[3]));
        break;
      case SlideRecordForm::kCommonEndpoint:
        writer->WriteCommonEndpoint(offset(v[0]), offset(v[1]));
        break;
      // The colour is cast to unsigned, since colours run from 0 to 255.
      case SlideRecordForm::kColor: writer->WriteColor(static_cast<std::uint8_t>(v[0])); break;
      // The fill records and the end record carry a spare byte beside their kind. It is passed on
      // so that the new slide differs only in its form and not in such bytes.
      case SlideRecordForm::kFillStart:
        writer->WriteFillStart(point(v[0], v[1]), record.otherByte);
        break;
      case SlideRecordForm::kFillVertex:
        writer->WriteFillVertex(point(v[0], v[1]), record.otherByte);
        break;
      case SlideRecordForm::kFillEnd:
        writer->WriteFillEnd(point(v[0], v[1]), record.otherByte);
        break;
      case SlideRecordForm::kEnd: writer->WriteEndOfSlide(record.otherByte); break;
      case SlideRecordForm::kSkipped: return {};
    }
  }
  // An offset short of the size means bytes after the end record, which the writer was never
  // given; the copy would lack them.
  if (walker->Damage().Failed() || walker->Offset() != slide.size()) return {};
  // Must come before bytes_ is read, since the writer may still hold bytes it hasn't handed to the
  // sink.
  writer->Flush();
  return sink.bytes_;
}

// Lists regular files of this one folder without descending. The sort matters because directory
// order is unspecified: it keeps the file numbers in failure messages the same from run to run. A
// missing folder throws, which fails the test.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// Slides and libraries made here: every record kind, the ignored bytes set,
// bytes after the end; libraries with gaps, slides out of order, an end entry
// that is not all NUL, a name that needs escaping.
std::vector<std::string> GeneratedFiles() {
  // Each of these differs from the values a plain SlideBuilder gives (nul 0, type 86, fill 0, test
  // 0x1234), so a tool that wrote constants for them would fail the round trip.
  SlideHeaderFields header;
  header.identNul = 3;
  header.type = 0x41;
  header.fillWord = 0xBEEF;
  header.testWord = 0x0007;
  SlideBuilder every(header);
  every.Vector(10, 20, 30, 40).OffsetVector(5, -2, 10, -10).CommonEndpoint(3, 4).Color(1);
  every.Ignored(0x80, 0x12).Ignored(0xFA).FillOpen().Fill(1, 2).Fill(3, 4).FillClose();
  // The raw record is a fill record with y -1 and 9 in its spare byte. Coming after FillClose it
  // starts another fill, and the vector follows while that fill is open. The vector reaches the
  // 16-bit limits, but its first x stays non-negative, as a vector from a negative x can't be
  // stored.
  every.Raw({0x09, 0xFD, 0x00, 0x00, 0xFF, 0xFF}).Vector(32767, -32768, -1, 32767).End(0x55);
  SlideBuilder plain;
  // Takes the offsets to both ends of a signed byte, -128 and 127.
  plain.Vector(0, 0, 639, 479).CommonEndpoint(-128, 127).OffsetVector(127, -128, 0, 0).End();
  // The length is given because the first byte is NUL; without it the string would be empty.
  std::string trailing = plain.Bytes() + std::string("\x00\x01\xFF tail", 8);
  const std::string escapedName("A \"B\"\\\x01\xE9", 7);
  // The second library's end entry is one NUL and 35 letters, 36 bytes like any directory entry:
  // the leading NUL marks the end, and the letters must still come back. The last item is a
  // library without slides.
  return {every.Bytes(),
          every.HighByteFirstBytes(),
          every.OldFormBytes(),
          trailing,
          LibraryBuilder().Slide("PLAN", plain.Bytes()).Slide("EVERY", every.Bytes()).Bytes(),
          LibraryBuilder()
              .Slide("ONE", plain.Bytes())
              .Slide(escapedName, every.HighByteFirstBytes())
              .Slide("OLD", every.OldFormBytes())
              .StoreInOrder({2, 0, 1})
              .GapBefore(1, "gap")
              .Trailing(std::string("\0\0", 2))
              .EndEntry(std::string(1, '\0') + std::string(35, 'E'))
              .Bytes(),
          LibraryBuilder().Bytes()};
}

// Every example, corpus and generated slide and library, and each slide
// again in the other byte order and the old form, goes through sld2txt and
// txt2sld and comes back byte for byte.
TEST(TextRoundTrip, GivesEveryFileBackByteForByte) {
  std::vector<std::string> files;
  for (const std::string& path : {std::string(SLD2DXF_EXAMPLES) + "/house.sld",
                                  std::string(SLD2DXF_EXAMPLES) + "/symbols.slb"}) {
    files.push_back(ReadFile(path));
  }
  for (const std::string& folder :
       {std::string(SLD2DXF_EXAMPLES) + "/slides", std::string(SLD2DXF_FUZZ_SEEDS) + "/corpus",
        std::string(SLD2DXF_FUZZ_SEEDS) + "/library_corpus"}) {
    for (const std::string& path : FilesIn(folder)) files.push_back(ReadFile(path));
  }
  for (const std::string& generated : GeneratedFiles()) files.push_back(generated);
  // Fixed before the loop, which appends to files: the added forms are not converted again.
  const std::size_t givenCount = files.size();
  std::size_t otherFormCount = 0;
  for (std::size_t i = 0; i < givenCount; ++i) {
    for (Form form : {Form::kHighByteFirst, Form::kOld}) {
      const std::string other = InForm(files[i], form);
      // A slide already in the wanted form comes out equal and would only be tested twice.
      if (!other.empty() && other != files[i]) {
        files.push_back(other);
        ++otherFormCount;
      }
    }
  }
  // The examples and most of the corpus in both other forms.
  EXPECT_GT(otherFormCount, 30U);

  ScratchDirectory scratch;
  std::vector<std::string> slideNames;
  std::vector<std::string> textNames;
  for (std::size_t i = 0; i < files.size(); ++i) {
    // The number gives each file its own stem, as both tools leave out an input whose target name
    // is already taken. The stem also links in/f1000.bin, texts/f1000.txt and made/f1000.SLD or
    // .SLB.
    const std::string stem = "f" + std::to_string(1000 + i);
    scratch.Place(File("in/" + stem + ".bin", files[i]));
    // The .bin extension doesn't tell slide from library, so the tools have to go by content.
    slideNames.push_back("in/" + stem + ".bin");
    textNames.push_back("texts/" + stem + ".txt");
  }
  std::vector<std::string> listing = slideNames;
  listing.insert(listing.end(), {"/D", "texts"});
  const ProgramResult listed = RunTool(scratch, SLD2TXT_PROGRAM, listing);
  // Exit 1 is accepted because a damaged slide gives it although its text is written. A text that
  // is really missing shows up in the next run, which must end with 0.
  ASSERT_TRUE(listed.exitCode == 0 || listed.exitCode == 1) << listed.output;
  std::vector<std::string> making = textNames;
  making.insert(making.end(), {"/D", "made"});
  const ProgramResult made = RunTool(scratch, TXT2SLD_PROGRAM, making);
  ASSERT_EQ(made.exitCode, 0) << made.output;
  std::size_t libraryCount = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string stem = "f" + std::to_string(1000 + i);
    // For a library this file doesn't exist and back is empty until the .SLB is read below. If
    // neither was made, the comparison fails for any file that isn't empty.
    std::string back = ReadFile(scratch.PathOf("made/" + stem + ".SLD"));
    if (std::filesystem::exists(scratch.PathOf("made/" + stem + ".SLB"))) {
      back = ReadFile(scratch.PathOf("made/" + stem + ".SLB"));
      ++libraryCount;
    }
    ASSERT_EQ(back, files[i]) << "file " << i << " (" << stem << "), text:\n"
                              << ReadFile(scratch.PathOf(textNames[i]));
  }
  // The comparison alone would also pass for a library written under the .SLD extension; this
  // count catches that.
  EXPECT_GT(libraryCount, 15U);
}

// The text form line by line: every record kind, the ignored bytes, both
// offset forms resolved across the wrap, the bytes after the end; on
// standard output and nothing else there.
TEST(SlideText, ShowsEveryRecordAsStored) {
  SlideBuilder slide(Screen(639, 479, 13333333));
  // Both points of an offset vector count from the start of the last vector: (10,20) plus 5,-2 is
  // (15,18), and (10,20) plus 10,-10 is (20,10). The common-endpoint vector then starts at
  // (15,18), not at (20,10), and ends at (18,22). Colour 7 applies until the first colour record.
  slide.Vector(10, 20, 30, 40).OffsetVector(5, -2, 10, -10).CommonEndpoint(3, 4).Color(1);
  // The raw bytes, low byte first, are a fill record with x 3 and y -1. A fill is open, so it
  // reads as fill-end, and its spare byte 7 is shown. Ignored(0x80, 0x12) appears as "12 80", in
  // stored order.
  slide.Ignored(0x80, 0x12).FillOpen().Fill(1, 2).Raw({0x07, 0xFD, 3, 0, 0xFF, 0xFF});
  // One to the right of 32767 wraps in 16 bits to -32768. The byte AB lies after the end record
  // and gets a bytes line of its own.
  slide.Vector(32767, 0, 0, 0).CommonEndpoint(1, 0).End(9).Raw({0xAB});
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", slide.Bytes()));
  // The bare name finds PLAN.SLD.
  const ProgramResult result = RunTool(scratch, SLD2TXT_PROGRAM, {"PLAN"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  EXPECT_EQ(
      result.output,
      "slide current nul 0 type 86 level 2 screen 639 479 aspect 13333333 1.3333333 fill 0 "
      "test 0x1234 low-byte-first\n"
      "vector 10 20 30 40 (10,20) (30,40) colour 7\n"
      "offset 5 -2 10 -10 (15,18) (20,10) colour 7\n"
      "common-end 3 4 (15,18) (18,22) colour 7\n"
      "colour 1\n"
      "skipped 12 80\n"
      "fill-start 0 -1\n"
      "fill 1 2\n"
      "fill-end 3 -1 byte 7\n"
      "vector 32767 0 0 0 (32767,0) (0,0) colour 1\n"
      "common-end 1 0 (32767,0) (-32768,0) colour 1\n"
      "end byte 9\n"
      "bytes AB\n");
}

TEST(SlideText, ShowsTheOldFormAndHighByteFirstHeaders) {
  // A ratio of 0.75 shows how the forms differ: the integer 7500000 in the current header, the
  // bits of a double, 0x3FE8000000000000, in the old one.
  SlideBuilder slide(Screen(479, 639, 7500000));
  // With no vector before it, the offset counts from (0,0), so its points equal its values.
  slide.OffsetVector(1, 2, 3, 4).End();
  ScratchDirectory scratch;
  scratch.Place(File("OLD.SLD", slide.OldFormBytes()));
  scratch.Place(File("HIGH.SLD", slide.HighByteFirstBytes()));
  const ProgramResult result = RunTool(scratch, SLD2TXT_PROGRAM, {"OLD", "HIGH.SLD"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(
      result.output,
      "slide old nul 0 type 86 level 1 screen 479 639 aspect 0x3FE8000000000000 0.75 fill 0 "
      "filler 0 low-byte-first\n"
      "offset 1 2 3 4 (1,2) (3,4) colour 7\n"
      "end\n"
      "slide current nul 0 type 86 level 2 screen 479 639 aspect 7500000 0.7500000 fill 0 "
      "test 0x1234 high-byte-first\n"
      "offset 1 2 3 4 (1,2) (3,4) colour 7\n"
      "end\n");
}

TEST(SlideText, ShowsALibrarysDirectoryAndMembers) {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).End();
  ScratchDirectory scratch;
  // The directory lists B first, but A is stored first, and the text follows each order in its own
  // part. Two entries and the end entry, 36 bytes each, after a 32-byte header end at 140; the gap
  // byte moves A to 141, and its 41 bytes put B at 182.
  scratch.Place(File("LIB.SLB", LibraryBuilder()
                                    .Slide("B", slide.Bytes())
                                    .Slide("A", slide.Bytes())
                                    .StoreInOrder({1, 0})
                                    .GapBefore(1, "\x01")
                                    .Bytes()));
  const ProgramResult result = RunTool(scratch, SLD2TXT_PROGRAM, {"LIB.SLB"});
  EXPECT_EQ(result.exitCode, 0);
  const std::string member =
      "slide current nul 0 type 86 level 2 screen 639 479 aspect 13333333 1.3333333 fill 0 "
      "test 0x1234 low-byte-first\n"
      "vector 1 2 3 4 (1,2) (3,4) colour 7\n"
      "end\n";
  EXPECT_EQ(result.output,
            "library\n"
            "entry \"B\" address 182 size 41\n"
            "entry \"A\" address 141 size 41\n"
            "directory-end\n"
            "bytes 01\n"
            "member \"A\" address 141\n" +
                member + "member \"B\" address 182\n" + member);
}

struct DamageCase {
  const char* name;
  std::string bytes;
  // The text's last lines: the damage and the bytes from there on; or for a
  // header's damage, its first lines, the bytes of the whole file following.
  std::string textEnd;
  // Chooses which end of the text is compared. A damaged header puts the whole file into bytes
  // lines, so a case can give just the beginning.
  bool headerDamage = false;
};

// A damaged slide gives its records up to the damage, the damage with its
// offset and the rest as bytes, so that its text still makes it back; exit 1.
class SlideDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(SlideDamageTest, EndsTheTextWithTheDamageAndTheRest) {
  ScratchDirectory scratch;
  scratch.Place(File("BAD.SLD", GetParam().bytes));
  // With /D the text goes to a file, which leaves standard output to the banner and the reports.
  const ProgramResult listed = RunTool(scratch, SLD2TXT_PROGRAM, {"BAD.SLD", "/D", "out"});
  EXPECT_EQ(listed.exitCode, 1);
  // A damaged slide counts both as written and as damaged, since its text is made all the same.
  EXPECT_EQ(listed.output, kTextBanner +
                               "Vypisuji BAD.SLD do souboru out/BAD.txt ... Hotovo.\r\n"
                               "\aSoubor BAD.SLD je poskozen: text konci radkem damage!\r\n"
                               "Vypsano souboru: 1, poskozenych: 1, nevypsano: 0\r\n");
  const std::string text = ReadFile(scratch.PathOf("out/BAD.txt"));
  // Without this check a shorter text would make the unsigned subtraction below wrap, and substr
  // would throw.
  ASSERT_GE(text.size(), GetParam().textEnd.size());
  const std::size_t start =
      GetParam().headerDamage ? 0 : text.size() - GetParam().textEnd.size();
  EXPECT_EQ(text.substr(start, GetParam().textEnd.size()), GetParam().textEnd);
  // Without /D the slide lands beside its text in out, so the original BAD.SLD is not touched. The
  // exit code is 0: a damage line is a valid part of a text.
  const ProgramResult made = RunTool(scratch, TXT2SLD_PROGRAM, {"out/BAD.txt"});
  EXPECT_EQ(made.exitCode, 0) << made.output;
  EXPECT_EQ(ReadFile(scratch.PathOf("out/BAD.SLD")), GetParam().bytes);
}

// One vector and one colour, with no end record. The header's 31 bytes, the vector's 8 and the
// colour's 2 make 41, the offset where the damage cases begin.
SlideBuilder TwoVectors() {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).Color(2);
  return slide;
}

// Sixteen vertices, one more than a fill may have. Opening the fill takes bytes 41 to 46 and
// fifteen vertices take 90 more, so the sixteenth starts at 137, where the damage is reported.
std::string SixteenVertices() {
  SlideBuilder slide = TwoVectors();
  slide.FillOpen();
  for (int i = 0; i < 16; ++i) slide.Fill(static_cast<std::int16_t>(i), 5);
  return slide.End().Bytes();
}

// RecordCutShort leaves 3 bytes of a vector that needs 8. NotASlide changes one letter of the
// identifier; its 32 bytes fill two lines, as a bytes line holds 16. ZeroScreen gives only the
// start of its first bytes line, which is enough because headerDamage compares from the front.
INSTANTIATE_TEST_SUITE_P(
    EveryDamage, SlideDamageTest,
    ::testing::Values(
        DamageCase{"RecordCutShort", TwoVectors().Raw({1, 0, 2}).Bytes(),
                   "colour 2\ndamage at 41 cut-short\nbytes 01 00 02\n"},
        DamageCase{"NoEndRecord", TwoVectors().Bytes(), "colour 2\ndamage at 41 cut-short\n"},
        DamageCase{
            "NotASlide", std::string("AutoCAD Slidf\r\n\x1a") + std::string(16, '\0'),
            "damage at 0 not-a-slide\nbytes 41 75 74 6F 43 41 44 20 53 6C 69 64 66 0D 0A "
            "1A\nbytes 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00\n",
            true},
        DamageCase{"ZeroScreen", SlideBuilder(Screen(0, 479, 13333333)).End().Bytes(),
                   "damage at 0 bad-screen\nbytes 41 75 74 6F", true},
        DamageCase{"FillOfSixteenVertices", SixteenVertices(),
                   "fill 14 5\ndamage at 137 fill-too-long\nbytes 00 FD 0F 00 05 00 00 FC\n"}),
    [](const ::testing::TestParamInfo<DamageCase>& damage) {
      // GoogleTest needs these names to be unique and made of letters, digits and underscores.
      return std::string(damage.param.name);
    });

// Standard output may be redirected as the text itself, so errors, and the usage after a call
// without arguments, go to standard error with exit 1. Help asked for with /? is a normal result:
// standard output and exit 0.
TEST(SlideText, ReportsOnStandardErrorOnly) {
  ScratchDirectory scratch;
  ProgramResult result = RunTool(scratch, SLD2TXT_PROGRAM, {"NOPE"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "\aSoubor NOPE.SLD nenalezen!\r\n");
  result = RunTool(scratch, SLD2TXT_PROGRAM, {});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.errors, "\aPouziti: sld2txt JMENO ... [/D ADRESAR] [/Q]\r\n");
  result = RunTool(scratch, SLD2TXT_PROGRAM, {"/?"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(
      result.output.rfind(kTextBanner + "Pouziti: sld2txt JMENO ... [/D ADRESAR] [/Q]\r\n", 0),
      0U);
}

// A text written by hand: no drawn points, comments, blank lines, CR LF and
// LF mixed, blanks and tabs between values.
TEST(SlideMaking, MakesAHandWrittenText) {
  SlideBuilder slide;
  // The text below must give exactly these records. Its common-end line also states the drawn
  // points, which have to agree: (10,20) plus -1,1 is (9,21).
  slide.Vector(10, 20, 30, 40).CommonEndpoint(-1, 1).Color(3).OffsetVector(1, 1, 2, 2).End();
  ScratchDirectory scratch;
  scratch.Place(
      File("hand.txt",
           "# a door\r\n"
           "slide current nul 0 type 86 level 2 screen 639 479 aspect 13333333 fill 0 "
           "test 0x1234 low-byte-first\r\n"
           "\r\n"
           "vector 10 20 30 40\n"
           "common-end\t-1   1 (10,20) (9,21) colour 7\r\n"
           "colour 3\n"
           "offset 1 1 2 2\n"
           "end\n"));
  const ProgramResult result = RunTool(scratch, TXT2SLD_PROGRAM, {"hand", "/D", "out"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, kMakingBanner +
                               "Prevadim text hand.txt do souboru out/hand.SLD ... Hotovo.\r\n"
                               "Vytvoreno souboru: 1, nevytvoreno: 0\r\n");
  EXPECT_EQ(ReadFile(scratch.PathOf("out/hand.SLD")), slide.Bytes());
}

struct BrokenText {
  const char* name;
  // Replaces line 3 of the good slide text (an empty string adds nothing).
  std::string line;
  std::size_t lineNumber;
  // The part of the message between the line number and the exclamation mark.
  std::string reason;
  bool library = false;
};

const std::string kGoodHeader =
    "slide current nul 0 type 86 level 2 screen 639 479 aspect 13333333 1.3333333 fill 0 test "
    "0x1234 low-byte-first\n";

std::string BrokenSlideText(const std::string& line) {
  std::string fill = "fill-start 0 -1\n";
  for (int i = 0; i < 16; ++i) fill += "fill " + std::to_string(i) + " 0\n";
  return kGoodHeader + "vector 1 2 3 4\n" + (line == "FILL" ? fill : line + "\n") + "end\n";
}

std::string BrokenLibraryText(const std::string& line) {
  return "library\n" + line + "\ndirectory-end\n";
}

// Every broken line is refused with its number and reason; nothing is written.
class BrokenTextTest : public ::testing::TestWithParam<BrokenText> {};

TEST_P(BrokenTextTest, IsRefusedWithItsLine) {
  const BrokenText& broken = GetParam();
  ScratchDirectory scratch;
  scratch.Place(File("bad.txt", broken.library ? BrokenLibraryText(broken.line)
                                               : BrokenSlideText(broken.line)));
  // Taken after bad.txt is placed, so comparing it with a later snapshot shows any file the tool
  // left behind, even a partial one.
  const FileTree before = scratch.Snapshot();
  const ProgramResult result = RunTool(scratch, TXT2SLD_PROGRAM, {"bad.txt"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kMakingBanner + "\aSoubor bad.txt, radek " +
                               std::to_string(broken.lineNumber) + ": " + broken.reason +
                               "!\r\nVytvoreno souboru: 0, nevytvoreno: 1\r\n");
  EXPECT_EQ(scratch.Snapshot(), before);
}

// PointsNotTheRecords: the vector starts at (1,2), so offset 1 1 ends at (2,3), not at the stated
// (2,4). SkippedOfAVectorKind: 7F in the high byte belongs to a vector's first x, so it can't be a
// skipped record. EntryNameOf32Bytes: 26 letters and 6 digits, one byte over the limit.
// EntryWithoutItsSlide: 104 is where a one-entry directory ends (32 plus twice 36), but no member
// follows there.
INSTANTIATE_TEST_SUITE_P(
    EveryFault, BrokenTextTest,
    ::testing::Values(
        BrokenText{"UnknownKind", "arc 1 2 3", 3, "neznamy druh radku"},
        BrokenText{"ColourOutOfRange", "colour 256", 3, "hodnota mimo rozsah"},
        BrokenText{"OffsetOutOfRange", "offset 1 2 3 128", 3, "hodnota mimo rozsah"},
        BrokenText{"VectorFromNegativeX", "vector -1 2 3 4", 3, "hodnota mimo rozsah"},
        BrokenText{"CoordinateOutOfRange", "vector 1 2 3 32768", 3, "hodnota mimo rozsah"},
        BrokenText{"MissingField", "vector 1 2 3", 3, "chybi hodnota"},
        BrokenText{"ExtraValue", "colour 1 2", 3, "hodnota navic"},
        BrokenText{"NotANumber", "colour red", 3, "chybna hodnota"},
        BrokenText{"FillOfSixteenVertices", "FILL", 19, "vypln s vice nez 15 vrcholy"},
        BrokenText{"FillEndOutsideAFill", "fill-end 0 -1", 3,
                   "zacatek nebo konec vyplne mimo poradi"},
        BrokenText{"PointsNotTheRecords", "common-end 1 1 (1,2) (2,4) colour 7", 3,
                   "body vektoru nesouhlasi se zaznamem"},
        BrokenText{"RecordBeforeItsSlide", "end\nvector 1 2 3 4", 4, "radek sem nepatri"},
        BrokenText{"SkippedOfAVectorKind", "skipped 00 7F", 3, "hodnota mimo rozsah"},
        BrokenText{"BadByte", "end\nbytes 0G", 4, "chybna hodnota"},
        BrokenText{"EntryNameOf32Bytes",
                   "entry \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\" address 104 size 10", 2,
                   "jmeno delsi nez 31 bajtu", true},
        BrokenText{"EntryWithoutItsSlide", "entry \"A\" address 104 size 10", 2,
                   "adresa slidu nesouhlasi s adresarem", true}),
    [](const ::testing::TestParamInfo<BrokenText>& broken) {
      return std::string(broken.param.name);
    });

// Each header has a single fault. In a.txt the ratio is a valid 1.0, but the old form can't be
// high byte first. In b.txt the stored 10000000 means 1.0 while the text says 2.0. The refusal of
// the first doesn't stop the second from being read.
TEST(SlideMaking, RefusesAHeaderAgainstItsForm) {
  ScratchDirectory scratch;
  scratch.Place(File("a.txt",
                     "slide old nul 0 type 86 level 1 screen 1 1 aspect 0x3FF0000000000000 "
                     "fill 0 filler 0 high-byte-first\nend\n"));
  scratch.Place(File("b.txt",
                     "slide current nul 0 type 86 level 2 screen 1 1 aspect 10000000 2.0 "
                     "fill 0 test 0x1234 low-byte-first\nend\n"));
  const ProgramResult result = RunTool(scratch, TXT2SLD_PROGRAM, {"a", "b"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output,
            kMakingBanner +
                "\aSoubor a.txt, radek 1: hlavicka v nemozne forme!\r\n"
                "\aSoubor b.txt, radek 1: pomer stran nesouhlasi s ulozenou hodnotou!\r\n"
                "Vytvoreno souboru: 0, nevytvoreno: 2\r\n");
}

}  // namespace

namespace {

// Without /D the slide goes beside its text, over the slide of that name;
// a second text whose slide would take the first one's name is left out.
TEST(SlideMaking, WritesBesideTheTextAndEachTargetOnce) {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).End();
  ScratchDirectory scratch;
  scratch.Place(File("t/plan.SLD", slide.Bytes()));
  const ProgramResult listed = RunTool(scratch, SLD2TXT_PROGRAM, {"t/plan.SLD", "/D", "t"});
  ASSERT_EQ(listed.exitCode, 0) << listed.output;
  const std::string text = ReadFile(scratch.PathOf("t/plan.txt"));
  // Its slide would also be t/plan.SLD, as the report below shows, so it clashes with t/plan.txt.
  // The text in u has the same name but another folder, and is made.
  scratch.Place(File("t/plan.old.txt", text));
  scratch.Place(File("u/plan.txt", text));
  // Replaces the slide only after its text was made, so the final comparison proves that txt2sld
  // wrote over this content.
  scratch.Place(File("t/plan.SLD", "an older slide"));
  const ProgramResult made =
      RunTool(scratch, TXT2SLD_PROGRAM, {"t/plan.txt", "t/plan.old.txt", "u/plan"});
  // One text left out is enough for exit 1, although the other two slides are made.
  EXPECT_EQ(made.exitCode, 1);
  EXPECT_EQ(made.output,
            kMakingBanner +
                "Prevadim text t/plan.txt do souboru t/plan.SLD ... Hotovo.\r\n"
                "\aSoubor t/plan.old.txt vynechan: stejne jmeno jako t/plan.txt!\r\n"
                "Prevadim text u/plan.txt do souboru u/plan.SLD ... Hotovo.\r\n"
                "Vytvoreno souboru: 2, nevytvoreno: 1\r\n");
  EXPECT_EQ(ReadFile(scratch.PathOf("t/plan.SLD")), slide.Bytes());
  EXPECT_EQ(ReadFile(scratch.PathOf("u/plan.SLD")), slide.Bytes());
}

TEST(SlideText, WritesEachTextOnceInTheFolder) {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).End();
  ScratchDirectory scratch;
  scratch.Place(File("PLAN.SLD", slide.Bytes()));
  // Differs from the slide only in its extension, so both inputs would be written to out/PLAN.txt;
  // the one named first gets it.
  scratch.Place(File("PLAN.SLB", LibraryBuilder().Slide("PLAN", slide.Bytes()).Bytes()));
  const ProgramResult result =
      RunTool(scratch, SLD2TXT_PROGRAM, {"PLAN.SLD", "PLAN.SLB", "/D", "out"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kTextBanner +
                               "Vypisuji PLAN.SLD do souboru out/PLAN.txt ... Hotovo.\r\n"
                               "\aSoubor PLAN.SLB vynechan: stejne jmeno jako PLAN.SLD!\r\n"
                               "Vypsano souboru: 1, poskozenych: 0, nevypsano: 1\r\n");
  EXPECT_EQ(result.errors, "");
  // A library's text would begin with "library", so this shows that the second input didn't
  // replace the first one's text.
  EXPECT_EQ(ReadFile(scratch.PathOf("out/PLAN.txt")).rfind("slide current", 0), 0U);
}

// A slide named like its text is never replaced by it.
TEST(SlideText, NeverWritesOverItsInput) {
  SlideBuilder slide;
  slide.Vector(1, 2, 3, 4).End();
  ScratchDirectory scratch;
  // The input holds slide bytes under a .txt name, and /D names its own folder, so source and
  // target are the same file.
  scratch.Place(File("in/PLAN.txt", slide.Bytes()));
  const ProgramResult result = RunTool(scratch, SLD2TXT_PROGRAM, {"in/PLAN.txt", "/D", "in"});
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, kTextBanner +
                               "\aSoubor in/PLAN.txt je zdrojovy slide!\r\n"
                               "Vypsano souboru: 0, poskozenych: 0, nevypsano: 1\r\n");
  // The report alone wouldn't show whether the file had been emptied or changed before the
  // refusal.
  EXPECT_EQ(ReadFile(scratch.PathOf("in/PLAN.txt")), slide.Bytes());
}

}  // namespace
