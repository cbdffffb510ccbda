// SPDX-License-Identifier: MIT
// Names between the programs' UTF-8 and the bytes of a code page, as slide
// libraries store them.
#pragma once

#include <string>
#include <string_view>

// The system's own code page: the ANSI one on Windows (1250 on a Czech
// Windows); where names are bytes (POSIX), no code page at all: names pass
// through as they are.
constexpr unsigned kSystemCodePage = 0;
// UTF-8 as a code page.
constexpr unsigned kUtf8CodePage = 65001;

// True when the system reads and writes text in the code page (kSystemCodePage
// always; on POSIX 65001 and those that platform/code_page_tables.h holds).
bool IsKnownCodePage(unsigned codePage);

// The UTF-8 form of the bytes in the code page; false, with *text untouched,
// when a byte is no character of it. kSystemCodePage on POSIX gives the bytes
// as they are.
bool TextFromCodePage(unsigned codePage, std::string_view bytes, std::string* text);

// The bytes of the UTF-8 text in the code page; false, with *bytes untouched,
// when a character has none there or the text is no UTF-8. kSystemCodePage on
// POSIX gives the text as it is.
bool TextInCodePage(unsigned codePage, std::string_view text, std::string* bytes);
