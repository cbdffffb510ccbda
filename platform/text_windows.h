// SPDX-License-Identifier: MIT
// Names between the program's UTF-8 and the system's UTF-16, inside the Windows platform layer.
#pragma once

#include <string>

// The UTF-16 form of a name. Bytes that are not UTF-8 are read in the
// system's ANSI code page, as a name typed in an older console arrives.
std::wstring WideFromUtf8(const std::string& text);

// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const std::wstring& text);
