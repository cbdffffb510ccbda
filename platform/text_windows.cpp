// SPDX-License-Identifier: MIT
// Names between the program's UTF-8 and the system's UTF-16.
#include <windows.h>

#include "platform/text_windows.h"

namespace {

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
