// SPDX-License-Identifier: MIT
// Names between the program's UTF-8 and the system's UTF-16, and file names as
// the system's calls take them.
#include <windows.h>

#include <string_view>
#include <vector>

#include "platform/text_windows.h"

namespace {

// A full name from this size on fails in the ordinary form: MAX_PATH less the
// 12 units that a directory's name must leave for a file in it.
constexpr std::size_t kLongNameSize = MAX_PATH - 12;
constexpr std::wstring_view kLongNamePrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncStart = L"\\\\";
constexpr std::wstring_view kDeviceNamespace = L"\\\\.\\";

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

std::wstring WideIn(UINT codePage, DWORD flags, const std::string& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int unitCount = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (unitCount <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(unitCount), L'\0');
  MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), unitCount);
  return wide;
}

}  // namespace

std::wstring WideFromUtf8(const std::string& text) {
  std::wstring wide = WideIn(CP_UTF8, MB_ERR_INVALID_CHARS, text);
  if (wide.empty() && !text.empty()) wide = WideIn(CP_ACP, 0, text);
  return wide;
}

std::string Utf8FromCodePage(unsigned codePage, const std::string& text) {
  return Utf8FromWide(WideIn(codePage, 0, text));
}

std::string Utf8FromWide(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int byteCount =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (byteCount <= 0) return {};
  std::string utf8(static_cast<std::size_t>(byteCount), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), byteCount, nullptr, nullptr);
  return utf8;
}

// The full name is held in a vector: as a std::wstring, inlined under
// link-time optimisation, MinGW GCC 12 takes its release for one of the
// literal's and warns.
std::wstring SystemFileName(const std::string& name) {
  std::wstring wide = WideFromUtf8(name);
  if (StartsWith(wide, kLongNamePrefix)) return wide;
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return wide;
  std::vector<wchar_t> full(size);
  size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  // A name that grew between the two calls was not written.
  if (size == 0 || size >= full.size()) return wide;
  const std::wstring_view fullName(full.data(), size);
  // The long form would make a device's name (NUL, COM1) a file's.
  if (fullName.size() < kLongNameSize || StartsWith(fullName, kDeviceNamespace)) return wide;
  if (StartsWith(fullName, kUncStart)) {
    return std::wstring(kLongUncPrefix) + std::wstring(fullName.substr(kUncStart.size()));
  }
  return std::wstring(kLongNamePrefix) + std::wstring(fullName);
}
