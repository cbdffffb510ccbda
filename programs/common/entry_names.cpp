// SPDX-License-Identifier: MIT
// Slide names as file names: which are safe, which collide; how the console
// shows names and paths.
#include "programs/common/entry_names.h"

#include <algorithm>

#include "platform/code_pages.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/utf8.h"
#include "programs/common/file_names.h"

namespace {

constexpr std::string_view kForbiddenCharacters = "/\\:*?\"<>|";
constexpr unsigned char kFirstPrintable = 32;
constexpr unsigned char kDelete = 127;
constexpr char kBackslash = '\\';

// Reserved with every extension, and in any case.
constexpr std::string_view kDeviceNames[] = {"con", "prn", "aux", "nul", "conin$", "conout$"};
constexpr std::string_view kNumberedDeviceNames[] = {"com", "lpt"};
// A numbered device's name ends in one digit, a superscript one of Latin-1
// (1, 2, 3) included, as UTF-8.
constexpr std::string_view kDeviceDigits[] = {"0",        "1",        "2",       "3", "4",
                                              "5",        "6",        "7",       "8", "9",
                                              "\xC2\xB9", "\xC2\xB2", "\xC2\xB3"};
// Characters that move the cursor or the text around it: C1 controls, the
// line and paragraph separators, and the marks that turn the direction of
// what follows.
constexpr char32_t kFirstC1Control = 0x80;
constexpr char32_t kAfterC1Controls = 0xA0;
constexpr char32_t kFirstLayoutControl = 0x2028;
constexpr char32_t kAfterLayoutControls = 0x202F;
constexpr char32_t kFirstIsolateControl = 0x2066;
constexpr char32_t kAfterIsolateControls = 0x206A;

bool IsControlCharacter(char32_t code) {
  return code < kFirstPrintable || code == kDelete ||
         (code >= kFirstC1Control && code < kAfterC1Controls) ||
         (code >= kFirstLayoutControl && code < kAfterLayoutControls) ||
         (code >= kFirstIsolateControl && code < kAfterIsolateControls);
}

// The size of the character that starts at text[at] when it is one that a
// name may hold and the console shows as it is; 0 for a byte that is no
// character, or a control character.
std::size_t ShowableCharacterSize(std::string_view text, std::size_t at) {
  char32_t code = 0;
  const std::size_t size = Utf8CharacterSize(text, at, &code);
  return size == 0 || IsControlCharacter(code) ? 0 : size;
}

bool IsDeviceName(std::string_view name) {
  // Windows ignores what follows the first dot, and blanks before it.
  std::string stem = CaseFoldedName(name.substr(0, name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (std::string_view device : kDeviceNames) {
    if (stem == device) return true;
  }
  for (std::string_view device : kNumberedDeviceNames) {
    if (stem.compare(0, device.size(), device) != 0) continue;
    const std::string_view digit = std::string_view(stem).substr(device.size());
    if (std::find(std::begin(kDeviceDigits), std::end(kDeviceDigits), digit) !=
        std::end(kDeviceDigits)) {
      return true;
    }
  }
  return false;
}

// Every character as ShownName shows it, but those of keptAsTheyAre.
std::string Escaped(std::string_view text, std::string_view keptAsTheyAre) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const char character = text[at];
    const auto byte = static_cast<unsigned char>(character);
    const std::size_t size = ShowableCharacterSize(text, at);
    if (keptAsTheyAre.find(character) != std::string_view::npos) {
      shown += character;
    } else if (character == kBackslash) {
      shown += kBackslash;
      shown += kBackslash;
    } else if (size > 0) {
      shown.append(text, at, size);
      at += size;
      continue;
    } else {
      AppendByteEscape(shown, byte);
    }
    ++at;
  }
  return shown;
}

// The capital partner of a lower-case letter of ASCII, Latin-1, Latin
// Extended-A, Greek and Cyrillic that has one of its own; any other character
// as it is (sharp s, dotless i, kra, final sigma).
char32_t UpperCase(char32_t code) {
  if (code >= 'a' && code <= 'z') return code - 0x20;
  if (code >= 0xE0 && code <= 0xFE && code != 0xF7) return code - 0x20;
  if (code == 0xFF) return 0x178;
  const bool oddSmall =
      (code >= 0x101 && code <= 0x137 && code != 0x131) || (code >= 0x14B && code <= 0x177);
  if (oddSmall && code % 2 == 1) return code - 1;
  const bool evenSmall = (code >= 0x13A && code <= 0x148) || (code >= 0x17A && code <= 0x17E);
  if (evenSmall && code % 2 == 0) return code - 1;
  if (code >= 0x3B1 && code <= 0x3C9 && code != 0x3C2) return code - 0x20;
  if (code >= 0x430 && code <= 0x44F) return code - 0x20;
  if (code >= 0x450 && code <= 0x45F) return code - 0x50;
  return code;
}

// The lower-case partner of a capital letter of Latin-1, Latin Extended-A,
// Greek and Cyrillic, as file systems that ignore case pair them; any other
// character as it is.
char32_t LowerCase(char32_t code) {
  if (code >= 'A' && code <= 'Z') return code + 0x20;
  if (code >= 0xC0 && code <= 0xDE && code != 0xD7) return code + 0x20;
  if (code == 0x178) return 0xFF;
  const bool evenCapital =
      (code >= 0x100 && code <= 0x137 && code != 0x130) || (code >= 0x14A && code <= 0x177);
  if (evenCapital && code % 2 == 0) return code + 1;
  const bool oddCapital = (code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E);
  if (oddCapital && code % 2 == 1) return code + 1;
  if (code >= 0x391 && code <= 0x3A9 && code != 0x3A2) return code + 0x20;
  if (code >= 0x410 && code <= 0x42F) return code + 0x20;
  if (code >= 0x400 && code <= 0x40F) return code + 0x50;
  return code;
}

}  // namespace

bool IsSafeFileName(std::string_view name) {
  if (name.empty() || name == "." || name.find("..") != std::string_view::npos) return false;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t size = ShowableCharacterSize(name, at);
    if (size == 0 || kForbiddenCharacters.find(name[at]) != std::string_view::npos)
      return false;
    at += size;
  }
  return !IsDeviceName(name);
}

// Bytes that are no UTF-8 (all of them 128 and above) stay as they are.
std::string CaseFoldedName(std::string_view name) {
  std::string folded;
  char32_t code = 0;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t size = Utf8CharacterSize(name, at, &code);
    if (size == 0) {
      folded += name[at++];
      continue;
    }
    AppendUtf8(LowerCase(code), &folded);
    at += size;
  }
  return folded;
}

std::size_t ShownWidth(std::string_view shown) {
  std::size_t width = 0;
  char32_t code = 0;
  for (std::size_t at = 0; at < shown.size(); ++width) {
    const std::size_t size = Utf8CharacterSize(shown, at, &code);
    at += size == 0 ? 1 : size;
  }
  return width;
}

// A capital that the code page has no byte for would make the name one that
// the library cannot store: the letter stays as it is ("a-grave" in 437).
std::string UpperCaseSlideName(std::string_view name, unsigned codePage) {
  std::string upper;
  char32_t code = 0;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t size = Utf8CharacterSize(name, at, &code);
    if (size == 0) {
      upper += name[at++];
      continue;
    }
    std::string capital;
    AppendUtf8(UpperCase(code), &capital);
    std::string capitalStored;
    const bool storable =
        code < kFirstC1Control || TextInCodePage(codePage, capital, &capitalStored);
    upper += storable ? capital : std::string(name.substr(at, size));
    at += size;
  }
  return upper;
}

std::string ShownName(std::string_view name) { return Escaped(name, {}); }

std::string ShownLibrarySlide(const std::string& shownLibrary, std::string_view name) {
  return shownLibrary + "(" + ShownName(name) + ")";
}

std::string ShownPath(std::string_view path) { return Escaped(path, PathSeparators()); }

std::string NameAsText(unsigned codePage, std::string_view stored) {
  std::string text;
  return TextFromCodePage(codePage, stored, &text) ? text : std::string(stored);
}
