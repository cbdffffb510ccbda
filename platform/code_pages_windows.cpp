// SPDX-License-Identifier: MIT
// Code pages on Windows, by the system's own conversions: the ANSI code page
// for the system's, any code page that the system has for one named.
#include <windows.h>

#include "platform/code_pages.h"
#include "platform/text_windows.h"

namespace {

UINT SystemNumber(unsigned codePage) {
  return codePage == kSystemCodePage ? CP_ACP : static_cast<UINT>(codePage);
}

}  // namespace

bool IsKnownCodePage(unsigned codePage) {
  return codePage == kSystemCodePage || IsValidCodePage(static_cast<UINT>(codePage)) != 0;
}

bool TextFromCodePage(unsigned codePage, std::string_view bytes, std::string* text) {
  if (bytes.empty()) {
    text->clear();
    return true;
  }
  const UINT number = SystemNumber(codePage);
  const int size = static_cast<int>(bytes.size());
  const int unitCount =
      MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
  if (unitCount <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(unitCount), L'\0');
  MultiByteToWideChar(number, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), unitCount);
  *text = Utf8FromWide(wide);
  return true;
}

// No best fit: a letter without its own byte (c-caron in 1252) must not
// become another's (c), or two names would be one.
bool TextInCodePage(unsigned codePage, std::string_view text, std::string* bytes) {
  if (text.empty()) {
    bytes->clear();
    return true;
  }
  const int textSize = static_cast<int>(text.size());
  const int unitCount =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), textSize, nullptr, 0);
  if (unitCount <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(unitCount), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), textSize, wide.data(),
                      unitCount);
  const UINT number = SystemNumber(codePage);
  // UTF-8 and UTF-7 take no flags and need no default character.
  const bool utf = number == CP_UTF8 || number == CP_UTF7;
  const DWORD flags = utf ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* usedDefaultFlag = utf ? nullptr : &usedDefault;
  const int byteCount = WideCharToMultiByte(number, flags, wide.data(), unitCount, nullptr, 0,
                                            nullptr, usedDefaultFlag);
  if (byteCount <= 0 || usedDefault) return false;
  std::string converted(static_cast<std::size_t>(byteCount), '\0');
  WideCharToMultiByte(number, flags, wide.data(), unitCount, converted.data(), byteCount,
                      nullptr, usedDefaultFlag);
  *bytes = std::move(converted);
  return true;
}
