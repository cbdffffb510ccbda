// SPDX-License-Identifier: MIT
// How the system writes a file's path: its separator and its drive prefix.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The separator that the system puts between a folder and a name in it: '\' on
// Windows, '/' elsewhere.
char PathSeparator();

// True when the system's file calls take the character as the end of a folder:
// '/' everywhere, '\' on Windows as well.
bool IsPathSeparator(char character);

// The characters that separate the folders of a path on this system, each one
// that IsPathSeparator takes.
std::string_view PathSeparators();

// The size of the drive prefix that starts the name ("C:", the current folder
// of drive C, 2 on Windows); 0 where names have no drives.
std::size_t DrivePrefixSize(std::string_view name);

// The folder's name as the system's calls take it: on Windows without the
// blanks and dots that end its last part, which the system drops when it makes
// the folder but keeps in a path through it ("pics " and "svg. " are pics and
// svg; ".." stays); as it is elsewhere.
std::string FolderNameAsTaken(std::string_view name);

// The path as a link from a page must name it: on Windows a name that depends
// on a current folder other than the page's (a drive's current folder,
// "C:plan.svg"; a drive's root, "\\plan.svg") made full, and the long form's
// prefix left out (\\?\C:\... as C:\..., \\?\UNC\server\... as \\server\...);
// elsewhere the path with one '/' where it starts with several.
std::string PathForLink(std::string_view path);
