// SPDX-License-Identifier: MIT
// UTF-8 read and written a character at a time, without a locale.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The size of the UTF-8 character that starts at text[at], with its code in
// *code; 0 when the bytes there are no character (a stray continuation byte,
// a sequence cut short, too long a form, a surrogate, beyond U+10FFFF).
inline std::size_t Utf8CharacterSize(std::string_view text, std::size_t at, char32_t* code) {
  const auto byte = [&text](std::size_t position) {
    return static_cast<unsigned char>(text[position]);
  };
  const unsigned first = byte(at);
  if (first < 0x80) {
    *code = first;
    return 1;
  }
  std::size_t size = 0;
  char32_t value = 0;
  char32_t lowest = 0;
  if (first >= 0xC2 && first <= 0xDF) {
    size = 2, value = first & 0x1F, lowest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    size = 3, value = first & 0x0F, lowest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    size = 4, value = first & 0x07, lowest = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < size) return 0;
  for (std::size_t next = 1; next < size; ++next) {
    const unsigned continuation = byte(at + next);
    if ((continuation & 0xC0) != 0x80) return 0;
    value = value << 6 | (continuation & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < lowest || value > 0x10FFFF || surrogate) return 0;
  *code = value;
  return size;
}

// True when the whole text is UTF-8.
inline bool IsUtf8(std::string_view text) {
  char32_t code = 0;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = Utf8CharacterSize(text, at, &code);
    if (size == 0) return false;
    at += size;
  }
  return true;
}

// Appends the character's UTF-8 form.
inline void AppendUtf8(char32_t code, std::string* text) {
  if (code < 0x80) {
    *text += static_cast<char>(code);
  } else if (code < 0x800) {
    *text += static_cast<char>(0xC0 | code >> 6);
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *text += static_cast<char>(0xE0 | code >> 12);
    *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *text += static_cast<char>(0xF0 | code >> 18);
    *text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    *text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    *text += static_cast<char>(0x80 | (code & 0x3F));
  }
}
