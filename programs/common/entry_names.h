// SPDX-License-Identifier: MIT
// Slide names as file names: which are safe, which collide; how the console
// shows names and paths.
#pragma once

#include <string>
#include <string_view>

#include "platform/code_pages.h"

// True when the name is safe as a file name on every system: not empty;
// UTF-8 throughout, with no control characters (below 32, 127, the C1
// controls and those that turn the text's direction or break its line);
// none of / \ : * ? " < > |; not "." and holding no ".."; and not a name that
// Windows reserves for a device (CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM0-COM9, LPT0-LPT9, COM and LPT with a superscript 1, 2 or 3), in any
// letter case, with or without an extension, blanks or dots before it.
bool IsSafeFileName(std::string_view name);

// The name with its letters in lower case (those of ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic, as UTF-8): two names that give the same key
// would be one file where file names ignore case.
std::string CaseFoldedName(std::string_view name);

// The slide name as a library stores it: its letters in upper case, as the
// CAD program's own library tool writes names and other readers look them
// up, those beyond ASCII (Latin-1, Latin Extended-A, Greek, Cyrillic) where
// the code page has the capital; every other byte as it is. Two names equal
// ignoring case store as one.
std::string UpperCaseSlideName(std::string_view name, unsigned codePage = kSystemCodePage);

// The name as the console may show it, the one escaping of every name a
// program shows: every UTF-8 character as it is but the backslash, which
// shows as \\, and control characters; each of their bytes, and every byte
// that is no UTF-8, as \xHH, so that no name can move the cursor or sound the
// bell, and none reads as another.
std::string ShownName(std::string_view name);

// A path as the console may show it: as ShownName, but the system's own
// separators as they are (/ on POSIX; \ and / on Windows), so that a path
// reads as a path.
std::string ShownPath(std::string_view path);

// "LIB(NAME)", as the console names the slide name of the library shown as
// shownLibrary: the name as ShownName shows it.
std::string ShownLibrarySlide(const std::string& shownLibrary, std::string_view name);

// The columns that a shown text takes: one for each character.
std::size_t ShownWidth(std::string_view shown);

// The slide name that a library stores as bytes in the code page, as the
// programs take names (UTF-8); the bytes as they are where they are no text
// of the code page, which IsSafeFileName then takes only where they are UTF-8.
std::string NameAsText(unsigned codePage, std::string_view stored);
