// SPDX-License-Identifier: MIT
// How POSIX systems write a file's path: '/' alone, no drives.
#include "platform/paths.h"

char PathSeparator() { return '/'; }

bool IsPathSeparator(char character) { return character == '/'; }

std::string_view PathSeparators() { return "/"; }

std::size_t DrivePrefixSize(std::string_view) { return 0; }

std::string FolderNameAsTaken(std::string_view name) { return std::string(name); }
