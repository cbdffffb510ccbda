// SPDX-License-Identifier: MIT
// sld2slb's own pieces: its command line, the names slide files give their
// slides, and the steps from an old directory to the new one.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "programs/sld2slb/slide_fingerprint.h"
#include "programs/sld2slb/update_command.h"
#include "programs/sld2slb/update_plan.h"

namespace {

// ---- The command line.

struct CommandCase {
  // Becomes part of the test's name through the lambda at the foot of the table, so it holds
  // letters and digits only and may not occur twice there.
  std::string name;
  // Views of string literals, which last as long as the program. A row built from a temporary
  // string would leave them dangling by the time its test runs.
  std::vector<std::string_view> arguments;
  UpdateCommand expected;
};

// Googletest finds this by argument-dependent lookup and prints a failing row by its name; without
// it the report would show the row's raw bytes.
void PrintTo(const CommandCase& commandCase, std::ostream* out) { *out << commandCase.name; }

class CommandLine : public testing::TestWithParam<CommandCase> {};

TEST_P(CommandLine, GivesLibrarySlidesDeletionsAndSwitches) {
  const UpdateCommand command = ParseUpdateCommand(GetParam().arguments);
  const UpdateCommand& expected = GetParam().expected;
  EXPECT_EQ(command.complete, expected.complete);
  // A refused command ends the check here: what the parser had gathered before it gave up is not
  // compared, so no row pins those members down.
  if (!expected.complete) return;
  EXPECT_EQ(command.library, expected.library);
  EXPECT_EQ(command.slides, expected.slides);
  EXPECT_EQ(command.deletions, expected.deletions);
  EXPECT_EQ(command.newLibrary, expected.newLibrary);
  EXPECT_EQ(command.keepGoing, expected.keepGoing);
  EXPECT_EQ(command.quiet, expected.quiet);
  EXPECT_EQ(command.codePage, expected.codePage);
}

UpdateCommand Complete(std::string library, std::vector<std::string> slides,
                       std::vector<std::string> deletions = {}, bool newLibrary = false) {
  // The values go by the order of UpdateCommand's members, with complete fifth and true. The
  // members left out keep their defaults, so a row made this way also expects no code page given
  // and neither /K nor /Q.
  return {std::move(library), std::move(slides), std::move(deletions), newLibrary, true};
}

UpdateCommand KeepingGoingQuietly(std::string library, std::vector<std::string> slides,
                                  std::vector<std::string> deletions = {}) {
  UpdateCommand command = Complete(std::move(library), std::move(slides), std::move(deletions));
  // Both flags are set together, so the rows built on this always give both switches, in either
  // order and either case.
  command.keepGoing = command.quiet = true;
  return command;
}

// Stands for each refused command line. The test reads no more of it than complete.
const UpdateCommand kIncomplete{};

// The arguments begin after the program's own name, and the first is the library whatever it looks
// like: "/N" in first place is a library, while in a later place it asks for a new one. Switches
// count in either case. A run of deletions needs at least one name, so "/X" at the end or straight
// before another switch makes the whole command incomplete.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CommandLine,
    testing::Values(
        CommandCase{"Nothing", {}, kIncomplete},
        CommandCase{"LibraryAlone", {"ICONS"}, Complete("ICONS", {})},
        // The code page of the names, anywhere; one the system does not know
        // is no command.
        CommandCase{"CodePage",
                    {"ICONS", "a", "/c", "1250", "b"},
                    UpdateCommand{"ICONS", {"a", "b"}, {}, false, true, 1250}},
        CommandCase{"UnknownCodePage", {"ICONS", "a", "/C", "1251x"}, kIncomplete},
        CommandCase{"CodePageMissing", {"ICONS", "a", "/C"}, kIncomplete},
        CommandCase{"Slides",
                    {"ICONS", "a.sld", "dir/b"},
                    Complete("ICONS", {"a.sld", "dir/b"})},
        // The arguments after /X up to the next switch; slides again after it.
        CommandCase{"Deletions",
                    {"ICONS", "a", "/X", "OLD", "older"},
                    Complete("ICONS", {"a"}, {"OLD", "older"})},
        CommandCase{"DeletionsInTwoRuns",
                    {"ICONS", "/x", "A", "/X", "B"},
                    Complete("ICONS", {}, {"A", "B"})},
        CommandCase{"NewLibraryAnywhere",
                    {"ICONS", "a", "/n", "b"},
                    Complete("ICONS", {"a", "b"}, {}, true)},
        CommandCase{"NewLibraryAlone", {"ICONS", "/N"}, Complete("ICONS", {}, {}, true)},
        CommandCase{"KeepGoingAndQuietAnywhere",
                    {"ICONS", "/q", "a", "/K", "b=NAME"},
                    KeepingGoingQuietly("ICONS", {"a", "b=NAME"})},
        // Like every switch, they end the names to delete.
        CommandCase{"KeepGoingEndsTheDeletions",
                    {"ICONS", "/X", "A", "/K", "b", "/Q"},
                    KeepingGoingQuietly("ICONS", {"b"}, {"A"})},
        CommandCase{"DeletionCutByKeepGoing", {"ICONS", "/X", "/K", "A"}, kIncomplete},
        // Only the exact forms are switches: the rest name files.
        CommandCase{"PathsThatLookLikeSwitches",
                    {"ICONS", "/XY", "/n.sld", "/tmp/x"},
                    Complete("ICONS", {"/XY", "/n.sld", "/tmp/x"})},
        CommandCase{"LibraryNamedLikeASwitch", {"/N", "a"}, Complete("/N", {"a"})},
        CommandCase{"DeletionWithoutName", {"ICONS", "a", "/X"}, kIncomplete},
        CommandCase{"DeletionCutByASwitch", {"ICONS", "/X", "/X", "A"}, kIncomplete},
        // A new library holds nothing to delete.
        CommandCase{"DeletionInANewLibrary", {"ICONS", "/X", "A", "/N"}, kIncomplete}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- Names of slides.

struct NameCase {
  // As given on the command line: UTF-8, with or without folders and an extension.
  std::string fileName;
  // Expected in UTF-8 as well and already in upper case, whatever code page the row names.
  std::string slideName;
  SlideNameFault fault;
  // Decides which letters have a capital, which can be stored at all, and how many bytes the name
  // takes up.
  unsigned codePage = kSystemCodePage;
  // The bytes stored, where they are not the name's own.
  std::string stored;
};

void PrintTo(const NameCase& nameCase, std::ostream* out) { *out << nameCase.fileName; }

// Repeats a whole string, which the constructor std::string(count, character) cannot do for a
// letter of several bytes such as Z-caron.
std::string Repeated(const std::string& text, std::size_t count) {
  std::string repeated;
  for (std::size_t index = 0; index < count; ++index) repeated += text;
  return repeated;
}

// Lets rows with plain ASCII names leave out the last two values. An empty stored text means that
// the bytes stored are those of slideName.
NameCase Named(std::string fileName, std::string slideName, SlideNameFault fault,
               unsigned codePage = kSystemCodePage, std::string stored = {}) {
  return {std::move(fileName), std::move(slideName), fault, codePage, std::move(stored)};
}

class SlideName : public testing::TestWithParam<NameCase> {};

TEST_P(SlideName, IsTheFileNameUpToTheFirstDotAndMayStandInALibrary) {
  // Two steps, as the name first becomes UTF-8 in upper case and is then checked and turned into
  // the code page's bytes. For "V\xC3\xBDkres" and 1250 the first gives "V\xC3\x9DKRES", the
  // second "V\xDDKRES": one byte for the letter instead of two.
  const std::string name = SlideNameOf(GetParam().fileName, GetParam().codePage);
  EXPECT_EQ(name, GetParam().slideName);
  std::string stored;
  EXPECT_EQ(CheckSlideName(name, GetParam().codePage, &stored), GetParam().fault);
  // A name too long still gets its stored bytes, and they are compared too. After kUnsafe there
  // may be no such bytes, so the output is left unchecked.
  if (GetParam().fault != SlideNameFault::kUnsafe) {
    EXPECT_EQ(stored, GetParam().stored.empty() ? name : GetParam().stored);
  }
}

// The limit is 31 stored bytes: 31 letters L pass and 32 are too long. A dot in a folder's name
// does not end the slide's name, and both kinds of slash part folders. Nothing before the first
// dot, a device name such as CON or LPT1, a control character, a bar or a broken UTF-8 sequence
// each make the name unsafe. Tests are named by index, as file names hold characters that test
// names may not.
INSTANTIATE_TEST_SUITE_P(
    Files, SlideName,
    testing::Values(
        // In upper case, as libraries hold names; other bytes as they are.
        Named("DOOR.SLD", "DOOR", SlideNameFault::kNone),
        Named("symbols/door.v2.sld", "DOOR", SlideNameFault::kNone),
        Named("dir.x\\Mixed_Case-1", "MIXED_CASE-1", SlideNameFault::kNone),
        Named(std::string(31, 'L') + ".sld", std::string(31, 'L'), SlideNameFault::kNone),
        Named(std::string(32, 'L') + ".sld", std::string(32, 'L'), SlideNameFault::kTooLong),
        Named(".hidden.sld", "", SlideNameFault::kUnsafe),
        Named("dir/", "", SlideNameFault::kUnsafe),
        Named("CON.sld", "CON", SlideNameFault::kUnsafe),
        Named("lpt1", "LPT1", SlideNameFault::kUnsafe),
        Named("A|B.sld", "A|B", SlideNameFault::kUnsafe),
        Named("tab\there.sld", "TAB\tHERE", SlideNameFault::kUnsafe),
        Named("bad\xC5.sld", "BAD\xC5", SlideNameFault::kUnsafe),
        // Letters beyond ASCII, counted in the bytes that the code page stores:
        // sixteen Z-carons are 32 bytes of UTF-8 and 16 of code page 1250.
        Named("\xC5\xBDLUTY.sld", "\xC5\xBDLUTY", SlideNameFault::kNone, kUtf8CodePage, ""),
        Named("V\xC3\xBDkres", "V\xC3\x9DKRES", SlideNameFault::kNone, 1250, "V\xDDKRES"),
        Named(Repeated("\xC5\xBD", 16), Repeated("\xC5\xBD", 16), SlideNameFault::kNone, 1250,
              std::string(16, '\x8E')),
        Named(Repeated("\xC5\xBD", 16), Repeated("\xC5\xBD", 16), SlideNameFault::kTooLong,
              kUtf8CodePage, ""),
        // Letters in upper case where the code page has the capital: 437 has
        // a-grave but no A-grave, and keeps the small one.
        Named("\xC3\xA0la", "\xC3\xA0LA", SlideNameFault::kNone, 437, "\x85LA"),
        Named("\xC3\xA9t\xC3\xA9", "\xC3\x89T\xC3\x89", SlideNameFault::kNone, 437,
              "\x90T\x90"),
        // c-caron has no byte in code page 1252: never another letter's.
        Named("\xC4\x8D"
              "ara",
              "\xC4\x8D"
              "ARA",
              SlideNameFault::kUnsafe, 1252, "")),
    [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

// ---- FILE=NAME.

struct GivenCase {
  std::string given;
  // What the callback will answer when asked whether a file exists, so that no real file is
  // needed.
  bool existsWhole;
  std::string file;
  std::string name;
};

void PrintTo(const GivenCase& givenCase, std::ostream* out) { *out << givenCase.given; }

class GivenSlideText : public testing::TestWithParam<GivenCase> {};

TEST_P(GivenSlideText, NamesTheFileAndItsSlide) {
  // Static, so that the lambda below can read it without a capture. Its initialiser runs once for
  // the whole table, hence the separate assignment for each row.
  static bool existsWhole = false;
  existsWhole = GetParam().existsWhole;
  const GivenSlide slide =
      ReadGivenSlide(GetParam().given, [](std::string_view) { return existsWhole; });
  EXPECT_EQ(slide.file, GetParam().file);
  EXPECT_EQ(slide.name, GetParam().name);
}

// The name after "=" is put in upper case like one taken from the file. "a=b.sld" stays whole only
// because the row says that such a file exists. "plan=" gives an empty name and does not fall back
// on PLAN, so the mistake remains visible to the name check.
INSTANTIATE_TEST_SUITE_P(
    Texts, GivenSlideText,
    testing::Values(GivenCase{"dwg/plan.sld", false, "dwg/plan.sld", "PLAN"},
                    GivenCase{"dwg/a_very_long_name.sld=Plan_1", false,
                              "dwg/a_very_long_name.sld", "PLAN_1"},
                    // The last "=" parts them: the file's own name may hold one.
                    GivenCase{"a=b.sld=C", false, "a=b.sld", "C"},
                    GivenCase{"a=b.sld", true, "a=b.sld", "A=B"},
                    GivenCase{"plan=", false, "plan", ""}),
    [](const auto& testInfo) { return "Case" + std::to_string(testInfo.index); });

TEST(NameClashes, PairEachLaterNameWithTheFirstOfItsNameIgnoringCase) {
  const std::vector<NameClash> clashes =
      FindNameClashes({"door", "WINDOW", "Door", "stair", "DOOR", "window"});
  // Fatal, since the lines below index the list. The three doors at 0, 2 and 4 give the pairs 0-2
  // and 0-4 but not 2-4, because each later name is paired with the first one only.
  ASSERT_EQ(clashes.size(), 3u);
  EXPECT_EQ(clashes[0].first, 0u);
  EXPECT_EQ(clashes[0].later, 2u);
  EXPECT_EQ(clashes[1].first, 0u);
  EXPECT_EQ(clashes[1].later, 4u);
  EXPECT_EQ(clashes[2].first, 1u);
  EXPECT_EQ(clashes[2].later, 5u);
  // Whole names are compared: "A" at the start of "AA" is no clash.
  EXPECT_TRUE(FindNameClashes({"A", "B", "AA"}).empty());
}

// ---- The steps of an update.

std::vector<LibraryEntry> Entries(const std::vector<std::string>& names) {
  std::vector<LibraryEntry> entries;
  // The steps expected in the table follow from the names alone, so the other two members stay
  // zero.
  for (const std::string& name : names) entries.push_back({name, 0, 0});
  return entries;
}

// The steps as text: K0 keeps entry 0, R1=2 replaces entry 1 by slide 2, D3
// deletes entry 3, A4 adds slide 4.
std::string StepsOf(const UpdatePlan& plan) {
  std::string text;
  for (const UpdateStep& step : plan.steps) {
    // A space goes before each step but the first, so an empty plan gives an empty text and the
    // expected strings need none at the end.
    if (!text.empty()) text += ' ';
    // There is no default case, which lets the compiler warn when a new kind of step has no text
    // here.
    switch (step.kind) {
      case StepKind::kKeep: text += "K" + std::to_string(step.entry); break;
      case StepKind::kReplace:
        // The only step with two numbers: the first counts in the old directory, the second in the
        // list of slides given.
        text += "R" + std::to_string(step.entry) + "=" + std::to_string(step.slide);
        break;
      case StepKind::kDelete: text += "D" + std::to_string(step.entry); break;
      case StepKind::kAdd: text += "A" + std::to_string(step.slide); break;
    }
  }
  return text;
}

struct PlanCase {
  std::string name;
  std::vector<std::string> entries;
  std::vector<std::string> slides;
  std::vector<std::string> deletions;
  // In the notation of StepsOf: first one step for each old entry, in the old order, then the
  // additions in the order of the slides given.
  std::string steps;
  // Entries of the new directory, that is the steps that keep, replace or add. "R0=0 K1 D2 D3"
  // leaves 2.
  std::size_t entryCount;
  // Indices into deletions, not names: those that match no entry of the old directory. A name
  // repeated in another case is reported at its first place only.
  std::vector<std::size_t> unknownDeletions;
  // Indices into deletions whose name is also that of a slide given. The slide wins: the entry is
  // replaced or added, not deleted. One index can be in both lists, as "c" is in
  // DeletionOfAGivenSlide, being given but not in the old directory.
  std::vector<std::size_t> deletionsOfGivenSlides;
};

void PrintTo(const PlanCase& planCase, std::ostream* out) { *out << planCase.name; }

class Plan : public testing::TestWithParam<PlanCase> {};

// For entries A B C D, slides c and E, and deletions a and D, the plan is "D0 K1 R2=0 D3 A1": A
// and D go, B stays, c takes C's place and E comes last, which leaves three entries.
TEST_P(Plan, KeepsReplacesDeletesAndAddsInOrder) {
  const PlanCase& planCase = GetParam();
  const UpdatePlan plan =
      PlanUpdate(Entries(planCase.entries), planCase.slides, planCase.deletions);
  EXPECT_EQ(StepsOf(plan), planCase.steps);
  EXPECT_EQ(plan.entryCount, planCase.entryCount);
  EXPECT_EQ(plan.unknownDeletions, planCase.unknownDeletions);
  EXPECT_EQ(plan.deletionsOfGivenSlides, planCase.deletionsOfGivenSlides);
}

INSTANTIATE_TEST_SUITE_P(
    Updates, Plan,
    testing::Values(
        PlanCase{"NewLibrary", {}, {"A", "B"}, {}, "A0 A1", 2, {}, {}},
        PlanCase{"EmptyLibrary", {}, {}, {}, "", 0, {}, {}},
        PlanCase{"AddedAtTheEnd", {"A", "B"}, {"C"}, {}, "K0 K1 A0", 3, {}, {}},
        // In its place, whatever the case of either name.
        PlanCase{
            "ReplacedInPlace", {"A", "b", "C"}, {"new", "B"}, {}, "K0 R1=1 K2 A0", 4, {}, {}},
        // The later entries of a replaced name go with the first.
        PlanCase{"ReplacedOverDuplicates",
                 {"Door", "X", "DOOR", "door"},
                 {"dOOR"},
                 {},
                 "R0=0 K1 D2 D3",
                 2,
                 {},
                 {}},
        PlanCase{"Deleted", {"A", "B", "C"}, {}, {"b"}, "K0 D1 K2", 2, {}, {}},
        PlanCase{"DeletedWithEveryEntryOfItsName",
                 {"A", "a", "B"},
                 {},
                 {"A"},
                 "D0 D1 K2",
                 1,
                 {},
                 {}},
        PlanCase{"EveryStepAtOnce",
                 {"A", "B", "C", "D"},
                 {"c", "E"},
                 {"a", "D"},
                 "D0 K1 R2=0 D3 A1",
                 3,
                 {},
                 {}},
        PlanCase{"DeletedToNothing", {"A"}, {}, {"A"}, "D0", 0, {}, {}},
        // Each name once, in the order given.
        PlanCase{"UnknownDeletions", {"A"}, {}, {"X", "a", "x", "Y"}, "D0", 0, {0, 3}, {}},
        PlanCase{"DeletionOfAGivenSlide",
                 {"A", "B"},
                 {"b", "C"},
                 {"B", "c", "b"},
                 "K0 R1=0 A1",
                 3,
                 {1},
                 {0, 1}}),
    [](const auto& testInfo) { return testInfo.param.name; });

// ---- The fingerprint of a slide's bytes: the same bytes give the same
// fingerprint however they come in blocks; one byte changed, one byte more
// or fewer, gives another.

SlideFingerprint FingerprintInBlocks(const std::vector<std::uint8_t>& bytes,
                                     std::size_t blockSize, std::int64_t limit = INT64_MAX) {
  SlideFingerprint fingerprint(limit);
  for (std::size_t at = 0; at < bytes.size(); at += blockSize) {
    // The last block is cut to what is left, so the fingerprint sees each byte once and nothing
    // past the end of the vector.
    fingerprint.Write(bytes.data() + at, std::min(blockSize, bytes.size() - at));
  }
  return fingerprint;
}

TEST(SlideFingerprint, DependsOnTheBytesNotOnTheirBlocks) {
  std::vector<std::uint8_t> bytes(1000);
  for (std::size_t index = 0; index < bytes.size(); ++index) {
    // index * 7 alone repeats every 256 bytes. Adding index / 256 makes the stretches differ, byte
    // 0 being 0 and byte 256 being 1, so that mixed-up stretches would show.
    bytes[index] = static_cast<std::uint8_t>(index * 7 + index / 256);
  }
  const SlideFingerprint whole = FingerprintInBlocks(bytes, bytes.size());
  // Sizes on each side of 32, which leave blocks cut across 32-byte boundaries, and 999, which
  // leaves a last block of one byte.
  for (std::size_t blockSize : std::vector<std::size_t>{1, 5, 31, 32, 33, 64, 999}) {
    EXPECT_TRUE(FingerprintInBlocks(bytes, blockSize).SameAs(whole)) << blockSize;
  }
  // The first byte, one in the middle, the last one of the 31 whole groups of 32 bytes (991), and
  // the very last, which lies in the remainder of eight.
  for (std::size_t changed :
       {std::size_t{0}, std::size_t{500}, std::size_t{991}, std::size_t{999}}) {
    std::vector<std::uint8_t> other = bytes;
    // Flipping a bit changes the byte whatever its value, which storing a fixed value would not.
    other[changed] ^= 0x80;
    EXPECT_FALSE(FingerprintInBlocks(other, 64).SameAs(whole)) << changed;
  }
  std::vector<std::uint8_t> longer = bytes;
  // A zero byte, because a fingerprint that merely filled up its last group with zeros and ignored
  // the length could miss it.
  longer.push_back(0);
  EXPECT_FALSE(FingerprintInBlocks(longer, 64).SameAs(whole));
  // Only the first bytes up to the limit count.
  EXPECT_TRUE(FingerprintInBlocks(longer, 7, 1000).SameAs(whole));
  // The 1001 bytes come in 143 blocks of seven, and the last one, from 994 on, crosses the limit:
  // six of its bytes count and the seventh does not. The size is that of the bytes counted, not of
  // those written.
  EXPECT_EQ(FingerprintInBlocks(longer, 7, 1000).Size(), 1000);
}

}  // namespace
