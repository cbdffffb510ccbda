// SPDX-License-Identifier: MIT
// How POSIX systems write a file's path: '/' alone, no drives.
#include "platform/paths.h"

#include <algorithm>

char PathSeparator() { return '/'; }

bool IsPathSeparator(char character) { return character == '/'; }

std::string_view PathSeparators() { return "/"; }

std::size_t DrivePrefixSize(std::string_view) { return 0; }

std::string FolderNameAsTaken(std::string_view name) { return std::string(name); }

// "//tmp/a.svg" is /tmp/a.svg here, but a link would take tmp for a server.
std::string PathForLink(std::string_view path) {
  const std::size_t leading = std::min(path.find_first_not_of('/'), path.size());
  return leading > 1 ? std::string(path.substr(leading - 1)) : std::string(path);
}
