// SPDX-License-Identifier: MIT
// Slide names as file names: which are safe, which collide; how the console
// shows names and paths.
#include "programs/common/entry_names.h"

#include <algorithm>

#include "platform/console.h"
#include "platform/files.h"
#include "programs/common/file_names.h"

namespace {

constexpr std::string_view kForbiddenCharacters = "/\\:*?\"<>|";
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kDelete = 127;
constexpr char kBackslash = '\\';

// Reserved with every extension, and in any case.
constexpr std::string_view kDeviceNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
constexpr std::string_view kNumberedDeviceNames[] = {"com", "lpt"};
// A numbered device's name ends in one digit. The superscript digits that
// Windows takes as well are bytes of 128 and above, refused anyway.
constexpr std::string_view kDeviceDigits = "0123456789";

bool IsPrintable(unsigned char byte) { return byte >= kFirstPrintable && byte < kDelete; }

bool IsDeviceName(std::string_view name) {
  // Windows ignores what follows the first dot, and blanks before it.
  std::string stem = CaseFoldedName(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (std::string_view device : kDeviceNames) {
    if (stem == device) return true;
  }
  for (std::string_view device : kNumberedDeviceNames) {
    if (stem.size() == device.size() + 1 && stem.compare(0, device.size(), device) == 0 &&
        kDeviceDigits.find(stem.back()) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

// Every byte as ShownName shows it, but those of keptAsTheyAre.
std::string Escaped(std::string_view text, std::string_view keptAsTheyAre) {
  std::string shown;
  for (char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (keptAsTheyAre.find(character) != std::string_view::npos) {
      shown += character;
    } else if (character == kBackslash) {
      shown += kBackslash;
      shown += kBackslash;
    } else if (IsPrintable(byte)) {
      shown += character;
    } else {
      AppendByteEscape(shown, byte);
    }
  }
  return shown;
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  const bool plainBytes = std::all_of(name.begin(), name.end(), [](char character) {
    return IsPrintable(static_cast<unsigned char>(character)) &&
           kForbiddenCharacters.find(character) == std::string_view::npos;
  });
  return plainBytes && !IsDeviceName(name);
}

std::string CaseFoldedName(std::string_view name) { return AsciiLowerCase(name); }

std::string StoredSlideName(std::string_view name) {
  std::string stored(name);
  for (char& character : stored) {
    if (character >= 'a' && character <= 'z')
      character = static_cast<char>(character - 'a' + 'A');
  }
  return stored;
}

std::string ShownName(std::string_view name) { return Escaped(name, {}); }

std::string ShownLibrarySlide(const std::string& shownLibrary, std::string_view name) {
  return shownLibrary + "(" + ShownName(name) + ")";
}

std::string ShownPath(std::string_view path) { return Escaped(path, PathSeparators()); }
