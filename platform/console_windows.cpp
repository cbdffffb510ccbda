// SPDX-License-Identifier: MIT
// The console on Windows: standard output through WriteFile, the break key
// through a console control handler.
#include <windows.h>

#include <atomic>

#include "platform/console.h"
#include "platform/console_windows.h"
#include "platform/console_windows_test_hooks.h"
#include "platform/input_lines.h"
#include "platform/process_end.h"
#include "platform/system_primitives.h"
#include "platform/text_windows.h"

namespace {

constexpr int kBreakExitCode = 255;
// A console that takes none of the bytes is a write that stored fewer than given.
constexpr int kNothingWritten = 101;
constexpr std::string_view kBreakShown = "^C\r\n";
constexpr std::string_view kPressAnyKey = "Stiskni libovolnou klavesu ...";
// Keys that alone are no answer to the question.
constexpr WORD kModifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU,    VK_LWIN,
                                  VK_RWIN,  VK_CAPITAL, VK_NUMLOCK, VK_SCROLL};
// Console reads hand over at most this many UTF-16 units at a time.
constexpr DWORD kConsoleReadUnits = 256;
// How long a console read that returned empty waits for its break to be noted:
// the system runs the control handler on a thread of its own, perhaps later.
constexpr DWORD kBreakNoticeMilliseconds = 1000;

struct ConsoleState {
  std::atomic<bool> breakPending{false};
  // Set while the prompt waits in a read, or the console in a write, so that
  // a break cancels that read or write.
  std::atomic<bool> readingKeyboard{false};
  std::atomic<bool> writingConsole{false};
  HANDLE breakNoted = nullptr;
  HANDLE mainThread = nullptr;
};
ConsoleState state;

// Redirected standard input read ahead, and the prompt's line read apart.
InputState readAhead;
InputState promptInput;

// Writes what it can of the report; the process ends with the console's error anyway.
void WriteRaw(DWORD standardHandle, std::string_view text) {
  const HANDLE output = GetStdHandle(standardHandle);
  while (!text.empty()) {
    DWORD written = 0;
    if (!WriteFile(output, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(written);
  }
}

// Marks a console write for the break, for as long as it lasts; a harness's
// process end throws through it.
struct ConsoleWriting {
  ConsoleWriting() { state.writingConsole = true; }
  ~ConsoleWriting() { state.writingConsole = false; }
  ConsoleWriting(const ConsoleWriting&) = delete;
  ConsoleWriting& operator=(const ConsoleWriting&) = delete;
};

// The "^C" goes out in one write at most, which a further break cancels; a
// pipe or file whose write the break cancelled takes nothing, so it gets
// none, while a console window always shows it.
[[noreturn]] void EndWithBreak(bool consoleTakes) {
  // Out of the read first, so that the handler stops cancelling and leaves the report alone.
  state.readingKeyboard = false;
  state.breakPending = false;
  if (consoleTakes) {
    ConsoleWriting writing;
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), kBreakShown.data(),
              static_cast<DWORD>(kBreakShown.size()), &written, nullptr);
  }
  EndProcess(kBreakExitCode);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode);
}

// Called once a read of redirected input has failed: returns when the failure
// is the end of the input, a pipe whose writer has gone included. A read that
// the break cancelled ends the run, any other failure ends it with its error.
void EndUnlessEndOfInput() {
  const DWORD error = GetLastError();
  EndIfBreakPending();
  if (error != ERROR_BROKEN_PIPE && error != ERROR_HANDLE_EOF) {
    EndWithRuntimeError(static_cast<int>(error));
  }
}

// The console hands over the typed line with its CR LF once Enter is pressed;
// what it gives beyond the first line end is dropped, as the run reads one line.
std::string ReadConsoleLine(HANDLE input) {
  std::wstring typed;
  wchar_t units[kConsoleReadUnits];
  while (typed.find(L'\n') == std::wstring::npos) {
    DWORD count = 0;
    const bool read = ReadConsoleW(input, units, kConsoleReadUnits, &count, nullptr);
    const DWORD error = read ? ERROR_SUCCESS : GetLastError();
    // Ctrl-C ends a console read empty, often before the handler has run.
    if (!read || count == 0) WaitForSingleObject(state.breakNoted, kBreakNoticeMilliseconds);
    EndIfBreakPending();
    if (!read) EndWithRuntimeError(static_cast<int>(error));
    if (count == 0) break;
    typed.append(units, count);
  }
  return Utf8FromWide(typed.substr(0, typed.find(L'\n')));
}

// Input that is not the console is text in the console's input code page, as
// cmd's own commands read it; without a console, in the OEM code page, the
// one a console would start with.
UINT RedirectedInputCodePage() {
  const UINT consoleCodePage = GetConsoleCP();
  return consoleCodePage != 0 ? consoleCodePage : GetOEMCP();
}

// Marks the prompt's read for the break, for as long as it lasts; a harness's
// process end throws through it.
struct KeyboardRead {
  KeyboardRead() { state.readingKeyboard = true; }
  ~KeyboardRead() { state.readingKeyboard = false; }
  KeyboardRead(const KeyboardRead&) = delete;
  KeyboardRead& operator=(const KeyboardRead&) = delete;
};

// Reads at most size bytes of redirected input into the block: the count, 0
// at its end (a pipe whose writer has gone included). A read that the break
// cancelled ends the run.
long ReadInputBlock(HANDLE handle, InputState* input, std::size_t size) {
  KeyboardRead reading;
  EndIfBreakPending();
  DWORD count = 0;
  if (!ReadFile(handle, input->block, static_cast<DWORD>(size), &count, nullptr)) {
    EndUnlessEndOfInput();
    count = 0;
  }
  return static_cast<long>(count);
}

// A line of redirected input as text: UTF-8 when the input's mark says it is
// UTF-8 or UTF-16, and otherwise in the console's input code page, as cmd's
// own commands read it ("dir /b | sld2slb" gives names in that code page).
std::string LineAsText(const InputState& input, const std::string& line) {
  return InputIsUnicode(input) ? line : Utf8FromCodePage(RedirectedInputCodePage(), line);
}

// A name in double quotes, as a file dropped into the console window pastes
// it, stands for the name without them: no Windows name holds a quote.
std::string WithoutQuotes(const std::string& line) {
  const std::size_t first = line.find_first_not_of(' ');
  const std::size_t last = line.find_last_not_of(' ');
  const bool quoted =
      first != std::string::npos && last > first && line[first] == '"' && line[last] == '"';
  return quoted ? line.substr(first + 1, last - first - 1) : line;
}

}  // namespace

// Called by the system on a thread of its own; tests call it directly.
BOOL WINAPI NoteConsoleBreak(DWORD controlType) {
  if (controlType != CTRL_C_EVENT && controlType != CTRL_BREAK_EVENT) return FALSE;
  state.breakPending = true;
  if (state.breakNoted != nullptr) SetEvent(state.breakNoted);
  // The prompt's read and a console write that waits do not return by
  // themselves; cancel them until the program has left them or taken the
  // break, so that the "^C" it then writes is never cancelled by the break it
  // reports, only by a further one. One that has not yet started sees the
  // flag first.
  while ((state.readingKeyboard || state.writingConsole) && state.breakPending) {
    CancelSynchronousIo(state.mainThread);
    Sleep(1);
  }
  return TRUE;
}

void WriteErrorOutput(std::string_view text) { WriteRaw(STD_ERROR_HANDLE, text); }

void PrepareConsole() {
  if (state.breakNoted == nullptr)
    state.breakNoted = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (state.mainThread == nullptr) {
    DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(),
                    &state.mainThread, 0, FALSE, DUPLICATE_SAME_ACCESS);
  }
  SetConsoleCtrlHandler(NoteConsoleBreak, TRUE);
}

// The console's modes are left as found: a console window shows no echo of
// the break of its own, so there is nothing to give back.
void RestoreConsole() {}

void EndIfBreakPending() {
  if (state.breakPending) EndWithBreak(true);
}

namespace {

// Writes every unit of text with write(output, units, count, &written), each
// call marked for the break. A write that the break cancelled ends the run
// with the "^C" where the output is a console window, which always takes it,
// and without it elsewhere, where the output took nothing.
template <typename Unit, typename Write>
void WriteAll(HANDLE output, std::basic_string_view<Unit> text, bool consoleWindow,
              Write write) {
  while (true) {
    EndIfBreakPending();
    if (text.empty()) return;
    DWORD written = 0;
    bool wrote = false;
    {
      ConsoleWriting writing;
      wrote = write(output, text.data(), static_cast<DWORD>(text.size()), &written) != 0;
    }
    if (!wrote) {
      const DWORD error = GetLastError();
      if (error == ERROR_OPERATION_ABORTED && state.breakPending) EndWithBreak(consoleWindow);
      EndIfBreakPending();
      EndWithRuntimeError(static_cast<int>(error));
    }
    if (written == 0) EndWithRuntimeError(kNothingWritten);
    text.remove_prefix(written);
  }
}

BOOL WriteBytes(HANDLE output, const char* bytes, DWORD count, DWORD* written) {
  return WriteFile(output, bytes, count, written, nullptr);
}

BOOL WriteUnits(HANDLE output, const wchar_t* units, DWORD count, DWORD* written) {
  return WriteConsoleW(output, units, count, written, nullptr);
}

// A console window shows UTF-16 whatever its code page, so that every name
// shows as it is: the text, UTF-8, goes there as UTF-16 units. A file or a
// pipe gets the bytes.
void WriteStream(DWORD stream, std::string_view text) {
  // Looked up at each write: the handle may change under a harness.
  const HANDLE output = GetStdHandle(stream);
  // Asked again only when the handle changes: a progress line writes often.
  static HANDLE knownOutput = INVALID_HANDLE_VALUE;
  static bool knownIsConsole = false;
  if (output != knownOutput) {
    knownIsConsole = IsConsole(output);
    knownOutput = output;
  }
  if (!knownIsConsole) return WriteAll(output, text, false, WriteBytes);
  const std::wstring units = WideFromUtf8(std::string(text));
  WriteAll(output, std::wstring_view(units), true, WriteUnits);
}

}  // namespace

void ConsoleWrite(std::string_view text) { WriteStream(STD_OUTPUT_HANDLE, text); }

void ReportWrite(std::string_view text) { WriteStream(STD_ERROR_HANDLE, text); }

// The line comes in UTF-8 however it arrived, as the arguments do. Redirected
// input is read a byte at a time, so that what follows the line stays.
std::string ReadKeyboardLine() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::string line;
  if (IsConsole(input)) {
    KeyboardRead reading;
    EndIfBreakPending();
    line = ReadConsoleLine(input);
    if (!line.empty() && line.back() == '\r') line.pop_back();
  } else {
    TakeInputLine(
        &promptInput, &line,
        [input](InputState* state, std::size_t size) {
          return ReadInputBlock(input, state, size);
        },
        1);
    line = LineAsText(promptInput, line);
  }
  return WithoutQuotes(line);
}

bool InputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

bool ReadInputLine(std::string* line) {
  const HANDLE handle = GetStdHandle(STD_INPUT_HANDLE);
  if (IsConsole(handle)) {
    *line = ReadKeyboardLine();
    return true;
  }
  const bool readAny =
      TakeInputLine(&readAhead, line, [handle](InputState* state, std::size_t size) {
        return ReadInputBlock(handle, state, size);
      });
  *line = WithoutQuotes(LineAsText(readAhead, *line));
  return readAny;
}

bool IsOwnConsoleWindow(DWORD consoleProcessCount, bool inputIsConsole, bool outputIsConsole) {
  return consoleProcessCount == 1 && inputIsConsole && outputIsConsole;
}

bool IsKeyPress(const INPUT_RECORD& event) {
  if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown) return false;
  for (WORD modifier : kModifierKeys) {
    if (event.Event.KeyEvent.wVirtualKeyCode == modifier) return false;
  }
  return true;
}

// Keys pressed during the run are dropped, so that only a key pressed after
// the question answers it.
void WaitForKeyInOwnConsoleWindow() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD processes[2];
  const DWORD processCount = GetConsoleProcessList(processes, 2);
  if (!IsOwnConsoleWindow(processCount, IsConsole(input),
                          IsConsole(GetStdHandle(STD_OUTPUT_HANDLE)))) {
    return;
  }
  const bool breakable = state.breakNoted != nullptr;
  if (breakable && WaitForSingleObject(state.breakNoted, 0) == WAIT_OBJECT_0) return;
  WriteRaw(STD_OUTPUT_HANDLE, kPressAnyKey);
  FlushConsoleInputBuffer(input);
  const HANDLE waited[] = {input, state.breakNoted};
  const DWORD waitedCount = breakable ? 2 : 1;
  while (WaitForMultipleObjects(waitedCount, waited, FALSE, INFINITE) == WAIT_OBJECT_0) {
    INPUT_RECORD event{};
    DWORD count = 0;
    if (!ReadConsoleInputW(input, &event, 1, &count)) return;
    if (count == 1 && IsKeyPress(event)) return;
  }
}

const std::string_view kTextLineEnd = "\r\n";
