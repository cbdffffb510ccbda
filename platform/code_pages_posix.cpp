// SPDX-License-Identifier: MIT
// Code pages on POSIX systems, which have no calls for them: the shared
// tables of the single-byte code pages.
#include <cstddef>
#include <cstdint>

#include "platform/code_page_tables.h"
#include "platform/code_pages.h"
#include "platform/utf8.h"

namespace {

// Also the number of entries in an upper-half table: bytes 128 to 255 have indexes 0 to 127.
constexpr unsigned char kFirstUpperByte = 128;

}  // namespace

bool IsKnownCodePage(unsigned codePage) {
  return codePage == kSystemCodePage || codePage == kUtf8CodePage ||
         CodePageUpperHalf(codePage) != nullptr;
}

bool TextFromCodePage(unsigned codePage, std::string_view bytes, std::string* text) {
  if (codePage == kSystemCodePage || codePage == kUtf8CodePage) {
    // UTF-8 is checked before it is copied, while the system's code page takes any bytes.
    if (codePage == kUtf8CodePage && !IsUtf8(bytes)) return false;
    *text = std::string(bytes);
    return true;
  }
  const char16_t* upperHalf = CodePageUpperHalf(codePage);
  if (upperHalf == nullptr) return false;
  std::string converted;
  for (char character : bytes) {
    // A plain char may be signed, and a byte such as 0xE9 would then be negative and pass as
    // ASCII.
    const auto byte = static_cast<unsigned char>(character);
    if (byte < kFirstUpperByte) {
      converted += character;
      continue;
    }
    const char16_t code = upperHalf[byte - kFirstUpperByte];
    // Returning before the assignment at the end keeps *text untouched, though earlier characters
    // were already converted.
    if (code == 0) return false;
    AppendUtf8(code, &converted);
  }
  *text = std::move(converted);
  return true;
}

bool TextInCodePage(unsigned codePage, std::string_view text, std::string* bytes) {
  if (codePage == kSystemCodePage || codePage == kUtf8CodePage) {
    if (codePage == kUtf8CodePage && !IsUtf8(text)) return false;
    *bytes = std::string(text);
    return true;
  }
  const char16_t* upperHalf = CodePageUpperHalf(codePage);
  if (upperHalf == nullptr) return false;
  std::string converted;
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = Utf8CharacterSize(text, at, &code);
    // Malformed UTF-8; going on with a size of 0 would also repeat the loop forever.
    if (size == 0) return false;
    at += size;
    if (code < kFirstUpperByte) {
      converted += static_cast<char>(code);
      continue;
    }
    // The table is searched backwards, from character to byte: a match at index 5 gives byte 133.
    // Since code is at least 128 here, it cannot match the 0 of an unassigned byte.
    std::size_t found = 0;
    while (found < kFirstUpperByte && upperHalf[found] != code) ++found;
    if (found == kFirstUpperByte) return false;
    converted += static_cast<char>(kFirstUpperByte + found);
  }
  *bytes = std::move(converted);
  return true;
}
