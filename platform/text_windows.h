// SPDX-License-Identifier: MIT
// Names between the program's UTF-8 and the system's UTF-16, and file names as
// the system's calls take them, inside the Windows platform layer.
#pragma once

#include <string>

// The UTF-16 form of a name. Bytes that are not UTF-8 are read in the
// system's ANSI code page, as a name typed in an older console arrives.
std::wstring WideFromUtf8(const std::string& text);

// The UTF-8 form of UTF-16 text; unpaired surrogates become U+FFFD.
std::string Utf8FromWide(const std::wstring& text);

// The UTF-8 form of text in the code page (852, 1250, 65001, ...); bytes that
// the code page does not define become U+FFFD.
std::string Utf8FromCodePage(unsigned codePage, const std::string& text);

// The UTF-16 name that the system's file calls take for a file name: the name
// as it is while its full form is short enough for them (under 248 units) and
// for a device; a longer one in the long form of its full name, \\?\C:\...
// or \\?\UNC\server\share\..., which has no such limit.
std::wstring SystemFileName(const std::string& name);
