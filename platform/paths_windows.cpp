// SPDX-License-Identifier: MIT
// How Windows writes a file's path: '\' or '/', after a drive letter and ':'.
#include "platform/paths.h"

namespace {

constexpr std::size_t kDrivePrefixSize = 2;

bool IsAsciiLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

}  // namespace

char PathSeparator() { return '\\'; }

bool IsPathSeparator(char character) { return character == '\\' || character == '/'; }

std::string_view PathSeparators() { return "\\/"; }

std::size_t DrivePrefixSize(std::string_view name) {
  const bool hasDrive =
      name.size() >= kDrivePrefixSize && IsAsciiLetter(name[0]) && name[1] == ':';
  return hasDrive ? kDrivePrefixSize : 0;
}

// Separators after the last part stay, so that "C:\\" keeps its root.
std::string FolderNameAsTaken(std::string_view name) {
  std::size_t end = name.size();
  while (end > 0 && IsPathSeparator(name[end - 1])) --end;
  const std::size_t drive = DrivePrefixSize(name);
  std::size_t start = end;
  while (start > drive && !IsPathSeparator(name[start - 1])) --start;
  std::size_t kept = end;
  while (kept > start && (name[kept - 1] == ' ' || name[kept - 1] == '.')) --kept;
  // A part of blanks and dots alone ("..") is no name the system shortens.
  if (kept == start) return std::string(name);
  return std::string(name.substr(0, kept)) += name.substr(end);
}
