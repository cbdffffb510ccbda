// SPDX-License-Identifier: MIT
// The names derived from what the user gave: slides, library folders, paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The extension that a slide name without one gets.
constexpr std::string_view kSlideExtension = ".SLD";
// The extension of every DXF file the programs write.
constexpr std::string_view kDxfExtension = ".DXF";
// The extension of a slide library's file, as the programs give it.
constexpr std::string_view kLibraryExtension = ".SLB";
// The folder a name without a folder part stands in.
constexpr std::string_view kCurrentFolder = ".";

// The part of a name after its last '/' or '\', or after its drive prefix
// where the system has drives ("C:PLAN" gives "PLAN", "C:" nothing); the whole
// name when it has none of them.
std::string_view FileNamePart(std::string_view name);

// The folder part of a name, kCurrentFolder for none: where a file beside it
// lies or goes.
std::string FolderOf(std::string_view name);

// The file name inside the folder, as the system writes it: joined by the
// last separator the folder holds, or by the system's ('\' on Windows, '/'
// elsewhere) when it holds none, with none added after an empty folder, a
// folder that ends in a separator, or a drive alone ("C:").
std::string PathInFolder(std::string_view folder, std::string_view fileName);

// True when the file-name part of the name holds no ".": a default extension goes on.
bool LacksExtension(std::string_view given);

// The name as given, with the extension appended when it lacks one.
std::string NameWithDefaultExtension(std::string_view given, std::string_view extension);

// The text with the letters A-Z in lower case and every other byte as it is:
// names compare and extensions turn without a locale.
std::string AsciiLowerCase(std::string_view text);

// True when text ends in ending, the letters A-Z compared ignoring case.
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending);

// The name with its last extensionSize characters in lower case, for file
// systems where case matters.
std::string WithLowerCaseExtension(std::string_view name, std::size_t extensionSize);

// The name up to the first "." of its file-name part (all of it when there is none).
std::string_view NameBeforeExtension(std::string_view name);

// The folder beside a library named after its file-name part, leading dots
// left out, up to the next "." (symbols/DOOR.SLB gives symbols/DOOR,
// .hidden.SLB gives hidden, .slb gives slb); SLIDES when that leaves nothing
// (symbols/... gives symbols/SLIDES). The library programs write a library's
// slides there.
std::string DefaultDirectoryFor(std::string_view libraryName);

// The slide name as given, with ".SLD" appended when its file-name part holds no ".".
std::string SlideNameFor(std::string_view given);
