// SPDX-License-Identifier: MIT
// Folders that a program reads, on Windows, by their UTF-16 names.
#include <windows.h>

#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/text_windows.h"

bool IsFolder(const std::string& name) {
  const DWORD attributes = GetFileAttributesW(WideFromUtf8(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

int ReadFolderNames(const std::string& name, std::vector<std::string>* entryNames) {
  std::wstring pattern = WideFromUtf8(name);
  if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/') pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileW(pattern.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    // A folder without entries has none to find, not even "." at a drive's root.
    return error == ERROR_FILE_NOT_FOUND ? kFileOk : static_cast<int>(error);
  }
  entryNames->clear();
  int result = kFileOk;
  do {
    const std::wstring entry = found.cFileName;
    if (entry != L"." && entry != L"..") entryNames->push_back(Utf8FromWide(entry));
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_FILES) result = static_cast<int>(error);
  FindClose(search);
  return result;
}
