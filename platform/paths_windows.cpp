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
