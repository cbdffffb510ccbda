// SPDX-License-Identifier: MIT
// How Windows writes a file's path: '\' or '/', after a drive letter and ':'.
#include <windows.h>

#include <vector>

#include "platform/paths.h"
#include "platform/text_windows.h"

namespace {

constexpr std::size_t kDrivePrefixSize = 2;
constexpr std::string_view kLongPrefix = "\\\\?\\";
constexpr std::string_view kLongUncPrefix = "\\\\?\\UNC\\";
constexpr std::string_view kUncStart = "\\\\";

bool IsAsciiLetter(char character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

// The full name that the system gives the name; the name itself when it gives none.
std::string FullName(const std::string& name) {
  const std::wstring wide = WideFromUtf8(name);
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::vector<wchar_t> full(size);
  size = GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
  if (size == 0 || size >= full.size()) return name;
  return Utf8FromWide(std::wstring(full.data(), size));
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

std::string PathForLink(std::string_view path) {
  if (path.substr(0, kLongUncPrefix.size()) == kLongUncPrefix) {
    return std::string(kUncStart) += path.substr(kLongUncPrefix.size());
  }
  if (path.substr(0, kLongPrefix.size()) == kLongPrefix) {
    return std::string(path.substr(kLongPrefix.size()));
  }
  const std::size_t drive = DrivePrefixSize(path);
  const bool onDriveRoot = path.size() > drive && IsPathSeparator(path[drive]);
  const bool fromDriveFolder = drive > 0 && !onDriveRoot;
  const bool fromCurrentRoot =
      drive == 0 && onDriveRoot && !(path.size() > 1 && IsPathSeparator(path[1]));
  return fromDriveFolder || fromCurrentRoot ? FullName(std::string(path)) : std::string(path);
}
