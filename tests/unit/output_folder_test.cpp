// SPDX-License-Identifier: MIT
// The one way to write an output file: the folder opened once, temporary
// files of their own, locks taken and respected, leftovers removed only when
// no one holds them, the target's permission bits kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "programs/common/output_folder.h"
#include "programs/common/run_output.h"
#include "tests/support/test_system.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch directory of its own, in which "out" is usually the output folder, and
// stands in for other programs by holding files open. Names passed to the helpers are relative to
// that directory.
class OutputFolderTest : public testing::Test {
 protected:
  void SetUp() override { directory_ = MakeScratchDirectory("output_folder_test"); }
  void TearDown() override {
    // Handles are closed and unfinished files removed before the directory is deleted, since some
    // systems refuse to delete a file that is still open.
    for (FileHandle held : held_) CloseFile(held);
    RemoveTemporaryFiles();
    fs::remove_all(directory_);
  }

  std::string PathOf(const std::string& name) const { return directory_ + "/" + name; }

  // The file with its folders.
  void Place(const std::string& name, const std::string& bytes) const {
    // Makes the parent folders first, because an ofstream creates a file but no folder and would
    // fail without a word.
    fs::create_directories(fs::path(PathOf(name)).parent_path());
    // Binary, so that line ends are not translated. The stream is a temporary that closes at the
    // end of the statement, which puts the bytes in the file before the next step looks at it.
    std::ofstream(PathOf(name), std::ios::binary) << bytes;
  }

  std::string Read(const std::string& name) const {
    // A missing file reads as empty text, just like an empty one, so the tests compare names as
    // well where the difference matters.
    std::ifstream file(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }

  // Every name in the folder at name, in order.
  std::vector<std::string> NamesIn(const std::string& name = ".") const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(PathOf(name))) {
      names.push_back(entry.path().filename().string());
    }
    // The directory iterator promises no order; sorted names can be compared with a list. Folders
    // count as names too, but what is in them does not.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The file at name held as sld2dxf holds its DXF file while it writes it.
  FileHandle HoldAsConverter(const std::string& name) {
    FileHandle file = kNoFile;
    EXPECT_EQ(CreateForWriting(PathOf(name), &file), kFileOk);
    // Keeps the handle, and with it the lock, open to the end of the test unless Release closes it
    // sooner.
    held_.push_back(file);
    return file;
  }

  void Release(FileHandle file) {
    // Taken off the list before it is closed, or TearDown would close the same handle a second
    // time.
    held_.erase(std::remove(held_.begin(), held_.end(), file), held_.end());
    CloseFile(file);
  }

  void Open(OutputFolder& folder, const std::string& name = "out") const {
    // A fatal failure in a helper leaves the helper only, and the test itself goes on. The true
    // asks for the folder to be made if it is missing.
    ASSERT_EQ(folder.Open(PathOf(name), true), kFileOk);
  }

  std::string directory_;
  std::vector<FileHandle> held_;
};

// Hands back the code of the write, so that each caller decides whether a failure is fatal.
int WriteText(OutputFile& file, const std::string& text) {
  return file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Start, write, complete and put in place, each expected to succeed.
void WriteWhole(OutputFile& file, OutputFolder& folder, const std::string& name,
                const std::string& text, OutputOptions options = {}) {
  // The steps only work in this order. Until PutInPlace the target still has its old content, and
  // a refusal by Start or Complete comes early enough to leave it so.
  ASSERT_FALSE(file.Start(folder, name, options).Failed());
  ASSERT_EQ(WriteText(file, text), kFileOk);
  ASSERT_FALSE(file.Complete().Failed());
  ASSERT_FALSE(file.PutInPlace().Failed());
}

// ---- The names of temporary files.

TEST(TemporaryFileName, IsTheModulesOwnFormOnly) {
  // The form is the target's name, a dot, two numbers and eight lower-case hexadecimal digits
  // joined by hyphens, then the ending. An empty target or a lone dot makes a valid name too, so
  // the check asks nothing of the target's part.
  for (const std::string& name :
       {TemporaryFileName("A.DXF", 12, 3, 255), TemporaryFileName("x", 0, 0, 255),
        TemporaryFileName(".", 1, 1, 255), TemporaryFileName("", 1, 1, 255),
        std::string("A.DXF.12-3-de9b6829.sld2dxf-tmp")}) {
    EXPECT_TRUE(IsTemporaryFileName(name)) << name;
  }
  // Pins the check code itself. The leftover tests below spell out names with their codes, and a
  // change in how the code is worked out would leave all those names unrecognised.
  EXPECT_EQ(TemporaryFileName("A.DXF", 12, 3, 255), "A.DXF.12-3-de9b6829.sld2dxf-tmp");
  // Without its check code, or with another's, a name only looks like one:
  // an input named so is never taken for a leftover.
  for (const char* name :
       {"A.DXF.12-3.sld2dxf-tmp", "plan.7-7.sld2dxf-tmp", "A.DXF.12-3-de9b6828.sld2dxf-tmp",
        "B.DXF.12-3-de9b6829.sld2dxf-tmp", "A.DXF.12-3-DE9B6829.sld2dxf-tmp",
        "A.DXF.12-3de9b6829.sld2dxf-tmp", "A.DXF.12-3-de9b6829.sld2dxf-tmpx",
        "A.DXF.12-3-de9b6829.SLD2DXF-TMP", "A.DXF.slb2dxf-tmp", "sld2dxf-tmp", ""}) {
    // The code covers the target's name: B.DXF with the code of A.DXF is refused. So are one digit
    // changed, capitals in the code or the ending, a missing hyphen and a letter too many at the
    // end.
    EXPECT_FALSE(IsTemporaryFileName(name)) << name;
  }
}

// The target's name is cut so that the temporary name fits where the target
// does, never within a character of several bytes; the numbers stay whole.
TEST(TemporaryFileName, FitsTheLongestNameByCuttingTheTarget) {
  // The target has 234 bytes, with two letters of two bytes each from byte 200 on. The largest
  // numbers make the added part as long as it gets, 43 bytes.
  const std::string target = std::string(200, 'a') + "\xc5\xa1\xc5\xa1" + std::string(30, 'b');
  for (std::size_t longest : {std::size_t{255}, std::size_t{244}, std::size_t{243}}) {
    const std::string name = TemporaryFileName(target, 4294967295u, 4294967295u, longest);
    EXPECT_LE(name.size(), longest) << name;
    // One byte may stay unused. With 244 there is room for 201 bytes of the target, which would
    // split the first two-byte letter, so it is cut to 200 and the name has 243. With 243 the cut
    // falls exactly before that letter, and with 255 it falls among the b's.
    EXPECT_GE(name.size(), longest - 1) << name;
    EXPECT_TRUE(IsTemporaryFileName(name)) << name;
    const std::string stem = name.substr(0, name.find(".4294967295-4294967295-"));
    // True when the target begins with the stem: the cut takes bytes off the end and changes none
    // of the others.
    EXPECT_EQ(target.rfind(stem, 0), 0u) << name;
  }
  // A target that fits is not cut.
  EXPECT_EQ(TemporaryFileName("A.DXF", 1, 2, 255).rfind("A.DXF.1-2-", 0), 0u);
}

// ---- A file from start to its place.

TEST_F(OutputFolderTest, PutsTheCompleteFileInPlaceUnderATemporaryNameUntilThen) {
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  ASSERT_FALSE(file.Start(folder, "A.DXF").Failed());
  ASSERT_EQ(WriteText(file, "drawing"), kFileOk);
  ASSERT_FALSE(file.Complete().Failed());
  // Looked at between the two last steps: even a complete file has its temporary name until
  // PutInPlace.
  const std::vector<std::string> before = NamesIn("out");
  ASSERT_EQ(before.size(), 1u);
  EXPECT_TRUE(IsTemporaryFileName(before[0])) << before[0];
  EXPECT_EQ(before[0].rfind("A.DXF.", 0), 0u) << before[0];
  ASSERT_FALSE(file.PutInPlace().Failed());
  // The object has let go of the file, so nothing is left for it to remove later.
  EXPECT_FALSE(file.IsStarted());
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "drawing");
}

TEST_F(OutputFolderTest, AbandonedFileLeavesThePreviousOneAndNothingElse) {
  Place("out/A.DXF", "previous");
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  ASSERT_FALSE(file.Start(folder, "A.DXF").Failed());
  ASSERT_EQ(WriteText(file, "half a drawing"), kFileOk);
  // Works without a Complete before it, in the middle of writing.
  file.Abandon();
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "previous");
}

TEST_F(OutputFolderTest, EveryFileBeingWrittenIsRemovedAtTheProcessEnd) {
  Place("out/A.DXF", "previous");
  OutputFolder folder;
  Open(folder);
  OutputFile first;
  OutputFile second;
  ASSERT_FALSE(first.Start(folder, "A.DXF").Failed());
  ASSERT_FALSE(second.Start(folder, "B.DXF").Failed());
  // The previous A.DXF and one temporary file for each of the two being written.
  EXPECT_EQ(NamesIn("out").size(), 3u);
  // Reaches the files that are still being written without being given them, and resets their
  // OutputFile objects, as the two checks below show. Files already in place are not touched.
  RemoveTemporaryFiles();
  EXPECT_FALSE(first.IsStarted());
  EXPECT_FALSE(second.IsStarted());
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "previous");
}

// Two runs at one target: each writes a file of its own, and whichever goes
// in place last is whole.
TEST_F(OutputFolderTest, TwoFilesForOneTargetKeepApart) {
  OutputFolder folder;
  Open(folder);
  OutputFile first;
  OutputFile second;
  ASSERT_FALSE(first.Start(folder, "A.DXF").Failed());
  // Not refused, because there is no A.DXF yet whose lock could be in the way, and the two
  // temporary names differ.
  ASSERT_FALSE(second.Start(folder, "A.DXF").Failed());
  ASSERT_EQ(WriteText(first, "first"), kFileOk);
  ASSERT_EQ(WriteText(second, "second"), kFileOk);
  EXPECT_EQ(NamesIn("out").size(), 2u);
  ASSERT_FALSE(first.Complete().Failed());
  ASSERT_FALSE(first.PutInPlace().Failed());
  // By now the first file is at the target. Nobody holds it, so the second may replace it.
  ASSERT_FALSE(second.Complete().Failed());
  ASSERT_FALSE(second.PutInPlace().Failed());
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "second");
}

// ---- Another writer's lock.

TEST_F(OutputFolderTest, TargetThatTheConverterHoldsIsRefusedAtTheStart) {
  OutputFolder folder;
  Open(folder);
  // This creates the target as well as locking it.
  const FileHandle converter = HoldAsConverter("out/A.DXF");
  ASSERT_EQ(WriteBlock(converter, reinterpret_cast<const std::uint8_t*>("drawing"), 7),
            kFileOk);
  OutputFile file;
  const OutputResult started = file.Start(folder, "A.DXF");
  EXPECT_EQ(started.step, OutputStep::kLockTarget);
  // The number for a locked file differs between systems, so it is asked for rather than written
  // out.
  EXPECT_EQ(started.code, LockedFileErrorNumber());
  EXPECT_FALSE(file.IsStarted());
  // Start looks at the lock before it makes a temporary file, so a refusal leaves nothing to clear
  // up.
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "drawing");
  Release(converter);
  // The same object can start again after a refusal.
  WriteWhole(file, folder, "A.DXF", "replaced");
  EXPECT_EQ(Read("out/A.DXF"), "replaced");
}

// A target that the converter starts on while the file is written, where
// there was none at the start: refused before the rename.
TEST_F(OutputFolderTest, TargetThatTheConverterTakesMeanwhileIsRefusedAtCompletion) {
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  ASSERT_FALSE(file.Start(folder, "A.DXF").Failed());
  ASSERT_EQ(WriteText(file, "mine"), kFileOk);
  const FileHandle converter = HoldAsConverter("out/A.DXF");
  ASSERT_EQ(WriteBlock(converter, reinterpret_cast<const std::uint8_t*>("drawing"), 7),
            kFileOk);
  // Start found no target to lock, so Complete has to look again. Without that second look the
  // rename would put this file in place of the one the converter is still writing.
  const OutputResult completed = file.Complete();
  EXPECT_EQ(completed.step, OutputStep::kLockTarget);
  EXPECT_EQ(completed.code, LockedFileErrorNumber());
  // The temporary file goes here, and the converter's own is left as it was.
  file.Abandon();
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_EQ(Read("out/A.DXF"), "drawing");
}

// While the target is held, no converter can start on it; once it is
// replaced, one can.
TEST_F(OutputFolderTest, LockedTargetIsHeldFromItsReadingToItsReplacement) {
  Place("out/LIB.SLB", "old library");
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  // Comes before Start when the old content is needed: the library is read through the locked
  // handle, so nobody can change it between the reading and the replacement.
  ASSERT_FALSE(file.LockTarget(folder, "LIB.SLB").Failed());
  ASSERT_NE(file.Target(), kNoFile);
  std::uint8_t bytes[32] = {};
  std::size_t count = 0;
  ASSERT_EQ(ReadBlock(file.Target(), bytes, sizeof bytes, &count), kFileOk);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes), count), "old library");
  FileHandle converter = kNoFile;
  // Refused before the file is emptied, as the old content read further down shows.
  EXPECT_EQ(CreateForWriting(PathOf("out/LIB.SLB"), &converter), LockedFileErrorNumber());
  // Start accepts the lock that this same object already holds and does not take it for another
  // writer's.
  ASSERT_FALSE(file.Start(folder, "LIB.SLB").Failed());
  ASSERT_EQ(WriteText(file, "new library"), kFileOk);
  ASSERT_FALSE(file.Complete().Failed());
  // Complete does not give up the lock. It lasts until PutInPlace, after which the new file can be
  // opened for writing.
  EXPECT_EQ(CreateForWriting(PathOf("out/LIB.SLB"), &converter), LockedFileErrorNumber());
  EXPECT_EQ(Read("out/LIB.SLB"), "old library");
  ASSERT_FALSE(file.PutInPlace().Failed());
  EXPECT_EQ(Read("out/LIB.SLB"), "new library");
  ASSERT_EQ(CreateForWriting(PathOf("out/LIB.SLB"), &converter), kFileOk);
  CloseFile(converter);
}

TEST_F(OutputFolderTest, TargetLockThatAnotherHoldsIsRefused) {
  Place("out/LIB.SLB", "old library");
  OutputFolder folder;
  Open(folder);
  OutputFile first;
  ASSERT_FALSE(first.LockTarget(folder, "LIB.SLB").Failed());
  OutputFile second;
  const OutputResult locked = second.LockTarget(folder, "LIB.SLB");
  EXPECT_EQ(locked.step, OutputStep::kLockTarget);
  EXPECT_EQ(locked.code, LockedFileErrorNumber());
  EXPECT_EQ(second.Target(), kNoFile);
  // Abandon also gives back a lock taken without a Start, and the next writer gets it at once.
  first.Abandon();
  EXPECT_FALSE(second.LockTarget(folder, "LIB.SLB").Failed());
  EXPECT_EQ(Read("out/LIB.SLB"), "old library");
}

// ---- What is at the target.

TEST_F(OutputFolderTest, KeepsTheTargetsPermissionBitsWhenAskedTo) {
  OutputFolder folder;
  Open(folder);
  Place("out/LIB.SLB", "old");
  fs::permissions(PathOf("out/LIB.SLB"),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  FileHandle target = kNoFile;
  ASSERT_EQ(OpenForReading(PathOf("out/LIB.SLB"), &target), kFileOk);
  std::uint32_t targetBits = 0;
  ASSERT_EQ(ReadPermissions(target, &targetBits), kFileOk);
  CloseFile(target);
  // Zero bits tell a system without such permissions, where the rest of the test would have
  // nothing to compare.
  if (targetBits == 0) GTEST_SKIP() << "this system keeps no permission bits with a file";
  ASSERT_EQ(targetBits, 0640u);
  // The round without the option shows that the bits of the first round come from the target and
  // are not simply what a new file gets.
  for (const bool keep : {true, false}) {
    // Placed anew with its bits set, since the round before has replaced the file.
    Place("out/LIB.SLB", "old");
    fs::permissions(PathOf("out/LIB.SLB"),
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    OutputFile file;
    OutputOptions options;
    options.keepTargetPermissions = keep;
    WriteWhole(file, folder, "LIB.SLB", "new", options);
    // The mask leaves the read, write and run bits of owner, group and others, and drops special
    // ones.
    const fs::perms bits = fs::status(PathOf("out/LIB.SLB")).permissions() & fs::perms::all;
    if (keep) {
      EXPECT_EQ(bits, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    } else {
      EXPECT_NE(bits, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }
  }
}

TEST_F(OutputFolderTest, FolderAtTheTargetIsRefusedBeforeTheRename) {
  fs::create_directories(PathOf("out/A.DXF"));
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  ASSERT_FALSE(file.Start(folder, "A.DXF").Failed());
  const OutputResult completed = file.Complete();
  // Found out by Complete and not by a failed rename, so the caller learns of it while it can
  // still abandon the file.
  EXPECT_EQ(completed.step, OutputStep::kReplace);
  EXPECT_NE(completed.code, kFileOk);
  file.Abandon();
  EXPECT_EQ(NamesIn("out"), std::vector<std::string>{"A.DXF"});
  EXPECT_TRUE(fs::is_directory(PathOf("out/A.DXF")));
}

TEST_F(OutputFolderTest, LinkAtTheTargetIsReplacedNotFollowed) {
  Place("victim", "keep");
  fs::create_directories(PathOf("out"));
  // The link's text counts from the folder the link is in, so "../victim" leads from out to the
  // scratch directory. The last argument says whether the link leads to a folder.
  if (!MakeSymbolicLink("../victim", PathOf("out/A.DXF"), false)) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  OutputFolder folder;
  Open(folder);
  OutputFile file;
  WriteWhole(file, folder, "A.DXF", "drawing");
  // The link itself gives way to an ordinary file; writing through it would have changed the
  // victim.
  EXPECT_FALSE(fs::is_symlink(PathOf("out/A.DXF")));
  EXPECT_EQ(Read("out/A.DXF"), "drawing");
  EXPECT_EQ(Read("victim"), "keep");
}

TEST_F(OutputFolderTest, NamesTheOpenFileByItsNameOnly) {
  Place("out/LIB.SLB", "library");
  Place("out/OTHER.SLB", "library");
  OutputFolder folder;
  Open(folder);
  FileHandle library = kNoFile;
  ASSERT_EQ(OpenForReading(PathOf("out/LIB.SLB"), &library), kFileOk);
  EXPECT_TRUE(folder.Names("LIB.SLB", library));
  // The same bytes under another name are another file: it is the file's identity that counts, not
  // its content. A missing name is a plain no.
  EXPECT_FALSE(folder.Names("OTHER.SLB", library));
  EXPECT_FALSE(folder.Names("MISSING.SLB", library));
  CloseFile(library);
}

// ---- Leftovers.

TEST_F(OutputFolderTest, RemovesOnlyLeftoversThatNoLiveRunHoldsAndNoInput) {
  // Not this module's, held by a live process, or the run's input.
  const std::vector<std::string> kept = {"A.DXF.slb2dxf-tmp",
                                         "B.sld2dxf-tmp",
                                         "C.1-.sld2dxf-tmp",
                                         ".1-1.sld2dxf-tmp",
                                         "D.DXF",
                                         "plain.7-7.sld2dxf-tmp",
                                         "input.SLB.8-8-61a91cb5.sld2dxf-tmp"};
  // Each file holds its own name as content, so the last check can tell that it was neither
  // removed nor emptied.
  for (const std::string& name : kept) Place("out/" + name, name);
  // Its check code is right, so the lock alone keeps it from being removed.
  HoldAsConverter("out/held.DXF.7-7-5acca55d.sld2dxf-tmp");
  // This file and the next are the two that must go: right names, ordinary files, and nobody
  // holding them.
  Place("out/E.DXF.1-1-aaf01e7f.sld2dxf-tmp", "a killed run's");
  Place("out/F.SLD.4294967295-99-61f5f758.sld2dxf-tmp", "another killed run's");
  // A folder stays even when its name has the right check code.
  fs::create_directories(PathOf("out/G.DXF.2-2-c0d1d401.sld2dxf-tmp"));
  // The input's name is that of a real leftover too. It is spared because its open handle is
  // passed on, not because of its name.
  FileHandle input = kNoFile;
  ASSERT_EQ(OpenForReading(PathOf("out/input.SLB.8-8-61a91cb5.sld2dxf-tmp"), &input), kFileOk);
  // A live run's file being written in the same folder.
  OutputFolder liveFolder;
  Open(liveFolder);
  OutputFile live;
  ASSERT_FALSE(live.Start(liveFolder, "LIVE.DXF").Failed());

  OutputFolder folder;
  Open(folder);
  folder.RemoveLeftovers({input});
  CloseFile(input);

  std::vector<std::string> left = NamesIn("out");
  // The numbers in the live file's name are not known beforehand, so it is looked for by its
  // beginning.
  const auto liveFile = std::find_if(left.begin(), left.end(), [](const std::string& name) {
    return name.rfind("LIVE.DXF.", 0) == 0;
  });
  // Fatal, because erasing the end iterator below would be undefined.
  ASSERT_NE(liveFile, left.end()) << "the live run's file was removed";
  left.erase(liveFile);
  std::vector<std::string> expected = kept;
  // These two are expected to stay but are not added to kept, whose files are also compared by
  // content.
  expected.push_back("G.DXF.2-2-c0d1d401.sld2dxf-tmp");
  expected.push_back("held.DXF.7-7-5acca55d.sld2dxf-tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  for (const std::string& name : kept) EXPECT_EQ(Read("out/" + name), name);
}

TEST_F(OutputFolderTest, LinkNamedAsALeftoverStays) {
  Place("victim", "keep");
  fs::create_directories(PathOf("out"));
  if (!MakeSymbolicLink("../victim", PathOf("out/E.DXF.1-1-aaf01e7f.sld2dxf-tmp"), false)) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  OutputFolder folder;
  Open(folder);
  // The name is the one removed as a leftover in the test above, but here a link has it: neither
  // the link nor the file it leads to is touched.
  folder.RemoveLeftovers({});
  EXPECT_TRUE(fs::is_symlink(PathOf("out/E.DXF.1-1-aaf01e7f.sld2dxf-tmp")));
  EXPECT_EQ(Read("victim"), "keep");
}

// ---- The folder.

TEST_F(OutputFolderTest, MakesAMissingFolderAndRefusesAFileOrAMissingParent) {
  OutputFolder folder;
  // With false, a missing folder is an error and is not made.
  EXPECT_NE(folder.Open(PathOf("new"), false), kFileOk);
  EXPECT_FALSE(folder.IsOpen());
  EXPECT_EQ(folder.Open(PathOf("new"), true), kFileOk);
  EXPECT_TRUE(fs::is_directory(PathOf("new")));
  Place("file", "a file");
  EXPECT_NE(folder.Open(PathOf("file"), true), kFileOk);
  // Only the last folder of the path is made. A missing parent is refused and left missing, so a
  // mistyped path leaves no trace.
  EXPECT_NE(folder.Open(PathOf("missing/new"), true), kFileOk);
  EXPECT_FALSE(fs::exists(PathOf("missing")));
}

class LinkAtTheFolder : public OutputFolderTest,
                        public testing::WithParamInterface<const char*> {};

TEST_P(LinkAtTheFolder, IsRefusedHoweverSpelt) {
  fs::create_directories(PathOf("real"));
  if (!MakeSymbolicLink("real", PathOf("lnk"), true)) {
    GTEST_SKIP() << "no symbolic link can be made here";
  }
  // Refused both when a missing folder may be made and when it may not, as the folder behind the
  // link does exist.
  for (const bool makeMissing : {true, false}) {
    OutputFolder folder;
    EXPECT_NE(folder.Open(PathOf(GetParam()), makeMissing), kFileOk);
    EXPECT_FALSE(folder.IsOpen());
  }
  // A slash or "/." after a link's name makes many systems go through to the folder behind it, so
  // looking at the path as spelt would miss the link. The empty folder shows that nothing was made
  // there.
  EXPECT_TRUE(NamesIn("real").empty());
}

// Both endings are also given repeated and combined, so that taking off just one of them is not
// enough.
INSTANTIATE_TEST_SUITE_P(Spellings, LinkAtTheFolder,
                         testing::Values("lnk", "lnk/", "lnk//", "lnk/.", "lnk/./",
                                         "lnk/././"));

// The folder is reached through what was opened, never again by its name:
// where the system lets a held folder be renamed, and a link be put at its
// name, the files still go into the folder first opened.
TEST_F(OutputFolderTest, FolderMovedAndReplacedByALinkMeanwhileStillTakesTheFiles) {
  OutputFolder folder;
  Open(folder);
  fs::create_directories(PathOf("elsewhere"));
  std::error_code error;
  // The form with an error code does not throw, which lets a system that refuses the rename skip
  // the test.
  fs::rename(PathOf("out"), PathOf("moved"), error);
  if (error) GTEST_SKIP() << "this system keeps a held folder where it is";
  ASSERT_TRUE(MakeSymbolicLink("elsewhere", PathOf("out"), true));
  OutputFile file;
  const OutputResult started = file.Start(folder, "A.DXF");
  // Start may fail after the move, which is accepted as well. What may not happen, either way, is
  // a file in the folder that the link leads to.
  if (!started.Failed()) {
    ASSERT_EQ(WriteText(file, "drawing"), kFileOk);
    ASSERT_FALSE(file.Complete().Failed());
    ASSERT_FALSE(file.PutInPlace().Failed());
    EXPECT_EQ(Read("moved/A.DXF"), "drawing");
  }
  EXPECT_TRUE(NamesIn("elsewhere").empty());
}

// A target is the first input's whatever the case of its letters; the
// report on a later one names that first input, led as the caller asks.
TEST(RunTargetsTest, EachTargetIsTakenOnce) {
  RunTargets targets;
  // Empty text means that the target was free and is now taken by this input.
  EXPECT_EQ(targets.Take("out/PLAN.SLD", "a/plan.txt"), "");
  EXPECT_EQ(targets.Take("out/door.sld", "a/door.txt"), "");
  // The paths of the targets are compared without regard to case, while the report shows the
  // inputs as they were given.
  EXPECT_EQ(targets.Take("OUT/plan.sld", "b/PLAN.TXT"),
            "\aSoubor b/PLAN.TXT vynechan: stejne jmeno jako a/plan.txt!\r\n");
  // The third argument takes the place of the usual beginning of the report, bell character
  // included; the rest of the text stays the same.
  EXPECT_EQ(targets.Take("out/Door.sld", "DOOR.SLB(DOOR)", "\aSlide "),
            "\aSlide DOOR.SLB(DOOR) vynechan: stejne jmeno jako a/door.txt!\r\n");
}

}  // namespace
