// SPDX-License-Identifier: MIT
// The Windows platform layer: the break handler, devices, the DXF file's
// lock, identity, full disks, UTF-8 names and names too long for the ordinary form.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/arguments_windows_test_hooks.h"
#include "platform/console.h"
#include "platform/console_windows.h"
#include "platform/console_windows_test_hooks.h"
#include "platform/files.h"
#include "platform/text_windows.h"
#include "tests/support/process_ended.h"
#include "tests/support/test_system.h"

namespace {

// These tests drive the Windows platform layer with real pipes, files and console handles, and
// compare the results with exact bytes, exit codes and system error codes. PlatformTest turns the
// end of the process into something a test can observe and gives its tests a scratch directory.
// Breaks are fed straight to NoteConsoleBreak, so no key is pressed. Tests that swap a standard
// handle put the saved one back before they check results, since the handles belong to the whole
// process. The later tests make files through the layer, or beside it, and check names, locks and
// contents from the outside.
constexpr int kBreakExitCode = 255;
// Long enough for the prompt to be waiting in its read; the outcome is the
// same when the break comes first.
constexpr DWORD kPromptWaitMilliseconds = 200;
// A pipe that a few bytes fill.
constexpr DWORD kSmallPipeSize = 4096;

// Binary mode keeps CR and LF as they lie on disk, so comparisons are byte for byte. A file that
// cannot be opened gives an empty string, which then fails against any expected text.
std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class PlatformTest : public testing::Test {
 protected:
  // GoogleTest calls this once per suite, and the suites derived from this fixture are suites of
  // their own, so both calls run more than once in one process.
  static void SetUpTestSuite() {
    InterceptProcessEnd();
    PrepareConsole();
  }
  void SetUp() override { directory_ = MakeScratchDirectory("platform_windows_test"); }
  // This overload of remove_all throws on failure, and Windows may refuse to delete a file that is
  // still open, so a test closes its files before it ends.
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::string PathOf(const std::string& name) const { return directory_ + "\\" + name; }

  std::string directory_;
};

// ---- The break.

class BreakTest : public PlatformTest, public testing::WithParamInterface<DWORD> {};

// The break is noted before anything is written, so the next ConsoleWrite finds it pending:
// "Hotovo." never appears and "^C" with a line end stands in its place.
TEST_P(BreakTest, NextConsoleWriteShowsCaretCAndEnds255) {
  // True means the event was handled, as with the return value of a Windows console control
  // handler.
  EXPECT_TRUE(NoteConsoleBreak(GetParam()));
  const ConsoleOutcome outcome = RunCapturingConsole([] { ConsoleWrite("Hotovo."); });
  EXPECT_EQ(outcome.exitCode, kBreakExitCode);
  EXPECT_EQ(outcome.console, "^C\r\n");
  // Acted on once: the next write goes out.
  EXPECT_EQ(RunCapturingConsole([] { ConsoleWrite("x"); }).console, "x");
}

TEST_P(BreakTest, EndsThePromptWaitingForRedirectedInput) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  // Nothing is written to this pipe and its write end stays open, so a read from it blocks.
  // Closing the write end early would give end of input and let the prompt return without the
  // break.
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  const HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, readEnd);
  const DWORD controlType = GetParam();
  std::thread breakKey([controlType] {
    Sleep(kPromptWaitMilliseconds);
    NoteConsoleBreak(controlType);
  });
  const ConsoleOutcome outcome = RunCapturingConsole([] { ReadKeyboardLine(); });
  // The thread is joined before the pipe is closed and the handle's variables go away; a
  // std::thread destroyed while still joinable would terminate the whole test program.
  breakKey.join();
  SetStdHandle(STD_INPUT_HANDLE, savedInput);
  CloseHandle(writeEnd);
  CloseHandle(readEnd);
  EXPECT_EQ(outcome.exitCode, kBreakExitCode);
  EXPECT_EQ(outcome.console, "^C\r\n");
}

// The instantiation covers the whole BreakTest suite, including the test defined below it, so each
// of those tests runs for Ctrl+C and for Ctrl+Break.
INSTANTIATE_TEST_SUITE_P(Keys, BreakTest, testing::Values(CTRL_C_EVENT, CTRL_BREAK_EVENT),
                         [](const testing::TestParamInfo<DWORD>& key) {
                           return key.param == CTRL_C_EVENT ? "CtrlC" : "CtrlBreak";
                         });

// A console that nobody reads: its write waits until the break cancels it,
// and the "^C", which it would not take, is not written.
TEST_P(BreakTest, EndsAConsoleWriteThatWaits) {
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, kSmallPipeSize));
  // In the no-wait mode a write to a full pipe returns at once, so the pipe can be filled to the
  // brim without the test hanging on its own filler.
  DWORD mode = PIPE_NOWAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(writeEnd, &mode, nullptr, nullptr));
  const std::string filler(kSmallPipeSize, '#');
  DWORD filled = 0;
  DWORD written = 0;
  // The loop ends when a write fails or takes nothing. The size given to CreatePipe is just a
  // suggestion to the system, so the bytes really accepted are summed for the comparison at the
  // end.
  while (WriteFile(writeEnd, filler.data(), static_cast<DWORD>(filler.size()), &written,
                   nullptr) &&
         written > 0) {
    filled += written;
  }
  // Back in the waiting mode, the next write to the full pipe blocks, which is the state the break
  // has to end.
  mode = PIPE_WAIT;
  ASSERT_TRUE(SetNamedPipeHandleState(writeEnd, &mode, nullptr, nullptr));
  const HANDLE savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
  const DWORD controlType = GetParam();
  std::thread breakKey([controlType] {
    Sleep(kPromptWaitMilliseconds);
    NoteConsoleBreak(controlType);
  });
  // This value stays if ConsoleWrite returns normally, and the check against 255 then fails. The
  // exception is caught here by hand because the output has to go to the full pipe.
  int exitCode = kActionReturned;
  try {
    ConsoleWrite("Hotovo.");
  } catch (const ProcessEnded& ended) {
    exitCode = ended.exitCode;
  }
  breakKey.join();
  SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
  // With the write end closed, ReadFile fails once the pipe is drained. Left open, it would make
  // the reading loop below wait forever.
  CloseHandle(writeEnd);
  std::string held;
  char chunk[512];
  DWORD count = 0;
  while (ReadFile(readEnd, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    held.append(chunk, count);
  }
  CloseHandle(readEnd);
  EXPECT_EQ(exitCode, kBreakExitCode);
  // The pipe holds exactly the filler, so neither "Hotovo." nor "^C" got into it.
  EXPECT_EQ(held, std::string(filled, '#'));
}

TEST_F(PlatformTest, OtherConsoleEventsAreLeftToTheSystem) {
  // False passes the event on to the next handler. The write that follows shows that no break was
  // left pending.
  EXPECT_FALSE(NoteConsoleBreak(CTRL_CLOSE_EVENT));
  const ConsoleOutcome outcome = RunCapturingConsole([] { ConsoleWrite("Hotovo."); });
  EXPECT_EQ(outcome.exitCode, kActionReturned);
  EXPECT_EQ(outcome.console, "Hotovo.");
}

// ---- The wait before a console window of the program's own closes.

struct ConsoleWindowCase {
  const char* startedBy;
  // The number of processes attached to the console. A program started from cmd shares it with
  // cmd, which makes 2; alone in a fresh console it counts 1.
  DWORD consoleProcessCount;
  bool inputIsConsole;
  bool outputIsConsole;
  bool waits;
};

// The wait needs a count of exactly 1 and both streams on the console. The rows break one
// condition at a time, and the last one, with count 0, breaks them all.
TEST(OwnConsoleWindow, WaitsOnlyAsTheConsolesOneProcessWithNoStreamRedirected) {
  const ConsoleWindowCase cases[] = {
      {"a double-click or a dropped file", 1, true, true, true},
      {"cmd", 2, true, true, false},
      {"a batch file run from cmd", 3, true, true, false},
      {"a new console with input redirected", 1, false, true, false},
      {"a new console with output redirected", 1, true, false, false},
      {"a program without a console", 0, false, false, false},
  };
  for (const ConsoleWindowCase& started : cases) {
    EXPECT_EQ(IsOwnConsoleWindow(started.consoleProcessCount, started.inputIsConsole,
                                 started.outputIsConsole),
              started.waits)
        << started.startedBy;
  }
}

// Fields not set here stay zero, the character among them, so the verdict has to come from the key
// code and the direction.
INPUT_RECORD KeyEvent(WORD virtualKey, bool down) {
  INPUT_RECORD event{};
  event.EventType = KEY_EVENT;
  event.Event.KeyEvent.bKeyDown = down;
  event.Event.KeyEvent.wVirtualKeyCode = virtualKey;
  event.Event.KeyEvent.wRepeatCount = 1;
  return event;
}

TEST(OwnConsoleWindow, AnyKeyDownButAModifierAloneEndsTheWait) {
  // The braces give the list one element type, WORD, which the range needs. A letter key's virtual
  // code is its capital in ASCII, hence 'A'.
  for (WORD key : {WORD{'A'}, WORD{VK_RETURN}, WORD{VK_SPACE}, WORD{VK_ESCAPE}, WORD{VK_F1}}) {
    EXPECT_TRUE(IsKeyPress(KeyEvent(key, true))) << key;
    EXPECT_FALSE(IsKeyPress(KeyEvent(key, false))) << key;
  }
  // Caps Lock and Num Lock count as modifiers here, beside Shift, Ctrl, Alt and the Windows key.
  for (int modifier : {VK_SHIFT, VK_CONTROL, VK_MENU, VK_LWIN, VK_CAPITAL, VK_NUMLOCK}) {
    EXPECT_FALSE(IsKeyPress(KeyEvent(static_cast<WORD>(modifier), true))) << modifier;
  }
  // The Event member is a union, so its key fields mean something only when EventType is
  // KEY_EVENT. Mouse and resize records must be turned down by their type.
  INPUT_RECORD mouse{};
  mouse.EventType = MOUSE_EVENT;
  EXPECT_FALSE(IsKeyPress(mouse));
  INPUT_RECORD resized{};
  resized.EventType = WINDOW_BUFFER_SIZE_EVENT;
  EXPECT_FALSE(IsKeyPress(resized));
}

// Under a harness the program has no console window of its own.
TEST_F(PlatformTest, NoWaitWithoutAConsoleWindowOfItsOwn) {
  // Returning at all is part of the check: a program that took the console for its own would sit
  // here waiting for a key.
  const ConsoleOutcome outcome = RunCapturingConsole([] { WaitForKeyInOwnConsoleWindow(); });
  EXPECT_EQ(outcome.exitCode, kActionReturned);
  EXPECT_EQ(outcome.console, "");
}

// ---- Redirected input, in the console's code page.

struct CodePageCase {
  unsigned codePage;
  std::string bytes;
};

class CodePageTest : public testing::TestWithParam<CodePageCase> {};

TEST_P(CodePageTest, GivesTheLettersInUtf8) {
  // One expected text serves every code page. The first letter is 0xA6 in 852 and 0x8E in 1250,
  // and both must become C5 BD; the 65001 bytes are UTF-8 already and must come through unchanged.
  EXPECT_EQ(Utf8FromCodePage(GetParam().codePage, GetParam().bytes),
            "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.SLD");
}

// "Zlutoucky kun" with its Czech letters, as each code page writes it.
INSTANTIATE_TEST_SUITE_P(
    CzechConsoles, CodePageTest,
    testing::Values(
        CodePageCase{852, "\xA6lu\x9Cou\x9Fk\xEC k\x85\xE5.SLD"},
        CodePageCase{1250, "\x8Elu\x9Dou\xE8k\xFD k\xF9\xF2.SLD"},
        CodePageCase{65001, "\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.SLD"}),
    [](const testing::TestParamInfo<CodePageCase>& page) {
      // The number goes into the test's name, as in CodePage852, so a failure tells which page
      // broke.
      return "CodePage" + std::to_string(page.param.codePage);
    });

// Without a console the line is read in the OEM code page, which writes
// "Plan" with its a-acute and u-umlaut alike in 437, 850 and 852.
TEST_F(PlatformTest, RedirectedPromptWithoutAConsoleIsInTheOemCodePage) {
  // GetConsoleCP gives 0 when the process has no console, which is the case wanted here.
  if (GetConsoleCP() != 0 || (GetOEMCP() != 437 && GetOEMCP() != 850 && GetOEMCP() != 852)) {
    GTEST_SKIP() << "a console, or an OEM code page without these letters";
  }
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  const char typed[] = "Pl\xA0n \x81\r\nrest\r\n";
  DWORD written = 0;
  // The size leaves out the literal's closing zero byte, which would otherwise be sent as typed
  // input.
  ASSERT_TRUE(WriteFile(writeEnd, typed, sizeof typed - 1, &written, nullptr));
  // Bytes already in the pipe stay readable after this, and a reader that goes past them gets end
  // of input instead of blocking.
  CloseHandle(writeEnd);
  const HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
  SetStdHandle(STD_INPUT_HANDLE, readEnd);
  const std::string line = ReadKeyboardLine();
  SetStdHandle(STD_INPUT_HANDLE, savedInput);
  CloseHandle(readEnd);
  // Byte 0xA0 became C3 A1 and 0x81 became C3 BC. The line stops before its CR LF, and "rest" is
  // not part of it.
  EXPECT_EQ(line, "Pl\xC3\xA1n \xC3\xBC");
}

// ---- The console window.

// A console window takes the text as UTF-16, so that names show as typed
// whatever its code page; 852 shows no y-acute in bytes of UTF-8.
TEST_F(PlatformTest, ConsoleWindowShowsLettersBeyondAsciiWhateverItsCodePage) {
  // A console of the test's own where it runs without one; Wine under a
  // harness gives none, and the test is skipped there.
  if (GetConsoleWindow() == nullptr) AllocConsole();
  // CONOUT$ reaches the screen buffer even when standard output is redirected. Read access is
  // needed too, as the test reads the cells back.
  const HANDLE screen =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  DWORD mode = 0;
  // GetConsoleMode succeeds for console handles alone, so it also catches a handle that opened but
  // is no console.
  if (screen == INVALID_HANDLE_VALUE || !GetConsoleMode(screen, &mode)) {
    GTEST_SKIP() << "no console window";
  }
  const UINT savedCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(852);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  // The cursor's place before the write is where the text will start, and the cells are read back
  // from there.
  ASSERT_TRUE(GetConsoleScreenBufferInfo(screen, &before));
  const HANDLE savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, screen);
  ConsoleWrite("V\xC3\xBDkres \xC4\x8D.3");
  SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
  SetConsoleOutputCP(savedCodePage);
  wchar_t shown[16] = {};
  DWORD readCount = 0;
  // The text is 10 characters but 12 bytes in UTF-8, as two letters take two bytes each. Bytes
  // shown one by one in 852 would fill the 10 cells with something else.
  ASSERT_TRUE(
      ReadConsoleOutputCharacterW(screen, shown, 10, before.dwCursorPosition, &readCount));
  CloseHandle(screen);
  EXPECT_EQ(std::wstring(shown, readCount), L"V\u00fdkres \u010d.3");
}

// ---- Devices are never files.

class DeviceNameTest : public PlatformTest, public testing::WithParamInterface<const char*> {};

// Reading reports a device as a missing file, writing as a refused one. No handle is closed here
// because neither call may open anything.
TEST_P(DeviceNameTest, IsNeverOpenedAsAFile) {
  const std::string name = GetParam();
  FileHandle file = -1;
  EXPECT_EQ(OpenForReading(name, &file), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(CreateForWriting(name, &file), ERROR_ACCESS_DENIED);
}

INSTANTIATE_TEST_SUITE_P(Names, DeviceNameTest,
                         testing::Values("CON", "NUL", "nul.sld", "COM1", "COM1.DXF", "con.dxf",
                                         "C:\\DWG\\NUL.DXF", "\\\\.\\NUL", "COM0", "lpt0.dxf",
                                         "CONIN$", "conout$.DXF", "DWG\\CONIN$ .DXF",
                                         "COM\u00b9", "LPT\u00b3.SLD"));

TEST_F(PlatformTest, DirectoryIsNotFound) {
  FileHandle file = -1;
  // Windows itself ordinarily answers access denied when a folder is opened as a file; the layer
  // is expected to give the same code as for a missing file.
  EXPECT_EQ(OpenForReading(directory_, &file), ERROR_FILE_NOT_FOUND);
}

// ---- The DXF file.

TEST_F(PlatformTest, FileHeldByAWriterIsRefusedAndKept) {
  const std::string name = PathOf("HELD.DXF");
  std::ofstream(name, std::ios::binary) << "drawing";
  FileHandle held = -1;
  ASSERT_EQ(CreateForWriting(name, &held), kFileOk);
  const std::uint8_t bytes[] = {'n', 'e', 'w'};
  ASSERT_EQ(WriteBlock(held, bytes, sizeof bytes), kFileOk);
  FileHandle second = -1;
  // The second opening must fail without emptying the file, since the bytes written through the
  // first handle are checked below. "new" replacing the longer "drawing" also shows that the first
  // opening cut the old contents.
  EXPECT_EQ(CreateForWriting(name, &second), ERROR_SHARING_VIOLATION);
  EXPECT_EQ(CloseFile(held), kFileOk);
  EXPECT_EQ(FileBytes(name), "new");
}

// Under Wine a read-only file is one without write permission, which the
// superuser writes all the same; such a run skips the case.
TEST_F(PlatformTest, ReadOnlyFileIsAccessDenied) {
  const std::string name = PathOf("READONLY.DXF");
  std::ofstream(name, std::ios::binary) << "drawing";
  ASSERT_TRUE(SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_READONLY));
  // Opening the file for writing without the layer finds out whether the system enforces the
  // read-only attribute for this user.
  const HANDLE probe = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
  if (probe != INVALID_HANDLE_VALUE) {
    CloseHandle(probe);
    SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    GTEST_SKIP() << "this user writes read-only files";
  }
  FileHandle file = -1;
  EXPECT_EQ(CreateForWriting(name, &file), ERROR_ACCESS_DENIED);
  // The attribute is cleared because it can stand in the way of deleting the scratch directory.
  SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
  // The old contents are still whole, so the refused call did not empty the file first.
  EXPECT_EQ(FileBytes(name), "drawing");
}

TEST_F(PlatformTest, HardLinkNamesTheOpenFile) {
  const std::string slide = PathOf("SLIDE.SLD");
  const std::string link = PathOf("LINK.DXF");
  const std::string other = PathOf("OTHER.DXF");
  std::ofstream(slide, std::ios::binary) << "slide";
  // Same contents as the slide on purpose: a comparison by bytes would take this file for the open
  // one, while identity must not.
  std::ofstream(other, std::ios::binary) << "slide";
  ASSERT_TRUE(CreateHardLinkA(link.c_str(), slide.c_str(), nullptr));
  FileHandle file = -1;
  ASSERT_EQ(OpenForReading(slide, &file), kFileOk);
  EXPECT_TRUE(NamesOpenFile(slide, file));
  EXPECT_TRUE(NamesOpenFile(link, file));
  // Another spelling of the same path, with a forward slash and a "." step, still leads to the
  // open file.
  EXPECT_TRUE(NamesOpenFile(directory_ + "/./SLIDE.SLD", file));
  EXPECT_FALSE(NamesOpenFile(other, file));
  // A name with no file behind it is simply not the open file.
  EXPECT_FALSE(NamesOpenFile(PathOf("MISSING.DXF"), file));
  EXPECT_EQ(CloseFile(file), kFileOk);
}

TEST_F(PlatformTest, NonAsciiNamesAreTheSystemsUtf16Names) {
  const std::string name =
      PathOf("\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88.DXF");
  FileHandle file = -1;
  ASSERT_EQ(CreateForWriting(name, &file), kFileOk);
  EXPECT_EQ(CloseFile(file), kFileOk);
  // The same name spelled in UTF-16 and looked up without the layer. Had the UTF-8 bytes been
  // taken for the ANSI code page, the file would exist under other letters.
  const std::filesystem::path wide =
      std::filesystem::path(directory_) / L"\u017Dlu\u0165ou\u010Dk\u00FD k\u016F\u0148.DXF";
  EXPECT_TRUE(std::filesystem::is_regular_file(wide));
  ASSERT_EQ(OpenForReading(name, &file), kFileOk);
  EXPECT_EQ(CloseFile(file), kFileOk);
}

// ---- Names longer than the ordinary form allows.

// Five folders of 60 letters each: with the scratch directory's name, a full
// name of well over 300 characters.
std::string LongFolderIn(const std::string& directory) {
  std::string folder = directory;
  // Letters 'a' to 'e' add 5 times 61 characters, 305 in all, which passes the 260 of MAX_PATH by
  // itself. Only the string is built; no folder is created.
  for (char letter = 'a'; letter < 'f'; ++letter) folder += "\\" + std::string(60, letter);
  return folder;
}

TEST_F(PlatformTest, ShortNamesKeepTheirOrdinaryForm) {
  for (const std::string name : {"PLAN.SLD", "dwg/PLAN.SLD", "C:PLAN", "C:\\DWG\\PLAN.DXF",
                                 "\\\\server\\share\\PLAN.DXF", "NUL"}) {
    // A short name is converted to UTF-16 and nothing more: forward slashes, relative names, the
    // drive-relative "C:PLAN" and the device NUL keep their spelling.
    EXPECT_EQ(SystemFileName(name), std::filesystem::path(name).wstring()) << name;
  }
}

TEST_F(PlatformTest, LongNamesTakeTheLongFormOfTheirFullName) {
  const std::string folder = LongFolderIn(directory_);
  const std::wstring full = std::filesystem::path(folder + "\\PLAN.SLD").wstring();
  EXPECT_EQ(SystemFileName(folder + "\\PLAN.SLD"), L"\\\\?\\" + full);
  // Slashes, "." and ".." are the ordinary form's; the long form has none of them.
  std::string spelled = folder + "/./x/../PLAN.SLD";
  EXPECT_EQ(SystemFileName(spelled), L"\\\\?\\" + full);
  const std::string unc = "\\\\server\\share" + std::string(300, 'u') + "\\PLAN.SLD";
  // For a network name the two leading backslashes give way to \\?\UNC\, so the server name
  // follows directly.
  EXPECT_EQ(SystemFileName(unc),
            L"\\\\?\\UNC\\server\\share" + std::wstring(300, L'u') + L"\\PLAN.SLD");
  // A name already in the long form must not get a second prefix.
  EXPECT_EQ(SystemFileName("\\\\?\\" + folder),
            L"\\\\?\\" + std::filesystem::path(folder).wstring());
}

TEST_F(PlatformTest, DeviceInALongFolderIsStillADevice) {
  FileHandle file = -1;
  const std::string device = LongFolderIn(directory_) + "\\NUL";
  EXPECT_EQ(OpenForReading(device, &file), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(CreateForWriting(device, &file), ERROR_ACCESS_DENIED);
}

TEST_F(PlatformTest, EveryFileOperationTakesALongName) {
  std::string folder = directory_;
  for (char letter = 'a'; letter < 'f'; ++letter) {
    folder += "\\" + std::string(60, letter);
    // CreateDirectoryW makes just the last folder of a path, so the levels are created from the
    // outside in.
    ASSERT_TRUE(CreateDirectoryW(SystemFileName(folder).c_str(), nullptr)) << folder.size();
  }
  const std::string other = folder + "\\PLAN.TMP";
  // The forward slash makes the layer convert the separator as well as lengthen the name.
  const std::string target = folder + "/PLAN.DXF";
  FileHandle file = -1;
  ASSERT_EQ(CreateForWriting(target, &file), kFileOk);
  const std::uint8_t bytes[] = {'d', 'x', 'f'};
  ASSERT_EQ(WriteBlock(file, bytes, sizeof bytes), kFileOk);
  ASSERT_EQ(CloseFile(file), kFileOk);
  ASSERT_EQ(CreateForWriting(other, &file), kFileOk);
  ASSERT_EQ(CloseFile(file), kFileOk);
  ASSERT_EQ(OpenForReading(target, &file), kFileOk);
  std::int64_t size = 0;
  EXPECT_EQ(QueryFileSize(file, &size), kFileOk);
  EXPECT_EQ(size, 3);
  EXPECT_TRUE(NamesOpenFile(folder + "\\.\\PLAN.DXF", file));
  EXPECT_FALSE(NamesOpenFile(other, file));
  // The file is closed before it is deleted below, so its folder can be emptied and removed.
  EXPECT_EQ(CloseFile(file), kFileOk);
  // The runtime's own removal stops at the ordinary form's limit.
  EXPECT_TRUE(DeleteFileW(SystemFileName(target).c_str()));
  EXPECT_TRUE(DeleteFileW(SystemFileName(other).c_str()));
  // Folders go from the innermost out, as RemoveDirectoryW takes empty ones only. Each pass cuts
  // the last 61 characters, and the loop stops at the scratch directory, which TearDown removes.
  for (; folder.size() > directory_.size(); folder.resize(folder.rfind('\\'))) {
    EXPECT_TRUE(RemoveDirectoryW(SystemFileName(folder).c_str())) << folder.size();
  }
}

// ---- Files of many-file programs.

TEST_F(PlatformTest, SeekWritesInPlace) {
  const std::string made = PathOf("TARGET.TMP");
  FileHandle file = -1;
  ASSERT_EQ(CreateForWriting(made, &file), kFileOk);
  const std::uint8_t bytes[] = {'n', 'e', 'w', '!'};
  ASSERT_EQ(WriteBlock(file, bytes, sizeof bytes), kFileOk);
  // Offset 3 counts from the start of the file, so the single 'n' replaces the '!' of "new!". The
  // length stays 4, which shows that the write neither appended nor cut anything.
  ASSERT_EQ(SeekFile(file, 3), kFileOk);
  ASSERT_EQ(WriteBlock(file, bytes, 1), kFileOk);
  ASSERT_EQ(CloseFile(file), kFileOk);
  EXPECT_EQ(FileBytes(made), "newn");
}

// ---- A full disk.

// Under Wine the POSIX full device stands for a full disk; a system without
// it skips the case.
TEST_F(PlatformTest, FullDiskIsAShortWrite) {
  const HANDLE device = CreateFileW(L"Z:\\dev\\full", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
  if (device == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no full device to write to";
  // FileHandle carries the system's handle as an integer, so a device opened here can go through
  // the layer's WriteBlock and CloseFile. The pointer first becomes an integer of its own size,
  // then a FileHandle.
  const FileHandle file = static_cast<FileHandle>(reinterpret_cast<std::intptr_t>(device));
  const std::uint8_t bytes[128] = {};
  // The full disk must come back as kShortWrite, the layer's own result, and not as a system error
  // code.
  EXPECT_EQ(WriteBlock(file, bytes, sizeof bytes), kShortWrite);
  EXPECT_EQ(CloseFile(file), kFileOk);
}

// ---- Wildcards, which cmd hands over as they are.

TEST_F(PlatformTest, WildcardsOutsideQuotesExpandToTheNamesTheyMatch) {
  // The files are created out of order so that the sorted result does not follow from the order of
  // creation.
  for (const char* name : {"B.SLD", "A.SLD", "C.DXF", "AB.SLD"}) {
    std::ofstream(PathOf(name)) << "x";
  }
  const std::wstring folder = WideFromUtf8(directory_) + L"\\";
  const std::string shown = directory_ + "\\";
  // The program's name opens the line, as Windows hands it over, and is missing from the expected
  // arguments.
  const std::wstring line = L"sld2dxf " + folder + L"*.SLD /A \"" + folder + L"*.SLD\" " +
                            folder + L"?.DXF " + folder + L"*.NONE";
  const std::vector<std::string> expected = {
      shown + "A.SLD", shown + "AB.SLD", shown + "B.SLD", "/A",
      shown + "*.SLD",                     // quoted: a name, not a pattern
      shown + "C.DXF", shown + "*.NONE"};  // matching nothing: kept for the program to report
  // Matches take the place of their pattern: the first *.SLD becomes three names ahead of /A, and
  // ?.DXF finds C.DXF.
  EXPECT_EQ(ArgumentsOfCommandLine(line.c_str()), expected);
}

}  // namespace
