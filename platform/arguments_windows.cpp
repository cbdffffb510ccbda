// SPDX-License-Identifier: MIT
// The command-line arguments on Windows, read from the system's UTF-16
// command line so that any name the user can type arrives whole, with the
// wildcards that cmd hands over as they are expanded.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/arguments_windows_test_hooks.h"
#include "platform/text_windows.h"

namespace {

struct ArgumentState {
  // The arguments after the program name, in UTF-8.
  std::vector<std::string> values;
};
ArgumentState state;

bool IsBlank(wchar_t unit) { return unit == L' ' || unit == L'\t'; }

bool IsWildcard(wchar_t unit) { return unit == L'*' || unit == L'?'; }

// An argument as the command line gives it, and whether a * or ? stands in
// it outside quotes: only such a one is a pattern.
struct SplitArgument {
  std::wstring text;
  bool pattern = false;
};

// The program name ends at the first blank, or at its closing quote, and
// knows no backslash rules.
const wchar_t* SkipProgramName(const wchar_t* text) {
  if (*text == L'"') {
    ++text;
    while (*text != L'\0' && *text != L'"') ++text;
    if (*text == L'"') ++text;
  } else {
    while (*text != L'\0' && !IsBlank(*text)) ++text;
  }
  return text;
}

// The splitting of the C runtime: blanks separate arguments outside quotes;
// 2n backslashes before a quote give n backslashes and the quote opens or
// closes, 2n+1 give n backslashes and a literal quote; a quote just after a
// closing one inside a quoted part is literal; other backslashes are literal.
std::vector<SplitArgument> SplitCommandLine(const wchar_t* text) {
  std::vector<SplitArgument> arguments;
  text = SkipProgramName(text);
  while (true) {
    while (IsBlank(*text)) ++text;
    if (*text == L'\0') return arguments;
    std::wstring argument;
    bool pattern = false;
    bool quoted = false;
    while (*text != L'\0' && (quoted || !IsBlank(*text))) {
      std::size_t backslashCount = 0;
      while (*text == L'\\') {
        ++backslashCount;
        ++text;
      }
      if (*text != L'"') {
        argument.append(backslashCount, L'\\');
        if (*text != L'\0' && (quoted || !IsBlank(*text))) {
          pattern = pattern || (!quoted && IsWildcard(*text));
          argument.push_back(*text++);
        }
        continue;
      }
      argument.append(backslashCount / 2, L'\\');
      if (backslashCount % 2 == 1) {
        argument.push_back(L'"');
      } else if (quoted && text[1] == L'"') {
        argument.push_back(L'"');
        ++text;
      } else {
        quoted = !quoted;
      }
      ++text;
    }
    arguments.push_back({argument, pattern});
  }
}

// The folder part of a pattern, up to its last \ or / or a drive's colon,
// which each name found is joined to.
std::wstring FolderPartOf(const std::wstring& pattern) {
  const std::size_t last = pattern.find_last_of(L"\\/:");
  return last == std::wstring::npos ? std::wstring() : pattern.substr(0, last + 1);
}

// The names a pattern matches, in the order of their names, each with the
// pattern's folder part; none: the pattern as it is, as the C runtimes keep
// it, so that the program reports the name it was given.
std::vector<std::wstring> Expanded(const SplitArgument& argument) {
  if (!argument.pattern) return {argument.text};
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found;
  const HANDLE search = FindFirstFileExW(argument.text.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return {argument.text};
  const std::wstring folder = FolderPartOf(argument.text);
  do {
    const std::wstring name = found.cFileName;
    if (name != L"." && name != L"..") names.push_back(folder + name);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  if (names.empty()) return {argument.text};
  std::sort(names.begin(), names.end());
  return names;
}

// The runtime's own argv (of which main is given a copy) in the ANSI code page.
bool AreTheProcessArguments(int argumentCount, char** argumentValues) {
  if (argumentCount != __argc) return false;
  for (int position = 0; position < argumentCount; ++position) {
    if (std::strcmp(argumentValues[position], __argv[position]) != 0) return false;
  }
  return true;
}

}  // namespace

// The runtime's argv loses what the ANSI code page cannot show, so the
// process's own arguments are read again from the UTF-16 command line. An
// array that a program made itself is kept as given.
void KeepArguments(int argumentCount, char** argumentValues) {
  state.values.clear();
  if (AreTheProcessArguments(argumentCount, argumentValues)) {
    state.values = ArgumentsOfCommandLine(GetCommandLineW());
    return;
  }
  for (int position = 1; position < argumentCount; ++position) {
    state.values.emplace_back(argumentValues[position]);
  }
}

// Declared for tests in platform/arguments_windows_test_hooks.h.
std::vector<std::string> ArgumentsOfCommandLine(const wchar_t* commandLine) {
  std::vector<std::string> values;
  for (const SplitArgument& argument : SplitCommandLine(commandLine)) {
    for (const std::wstring& name : Expanded(argument)) values.push_back(Utf8FromWide(name));
  }
  return values;
}

int ArgumentCount() { return static_cast<int>(state.values.size()); }

std::string_view Argument(int position) {
  if (position < 1 || position > ArgumentCount()) return {};
  return state.values[static_cast<std::size_t>(position - 1)];
}
