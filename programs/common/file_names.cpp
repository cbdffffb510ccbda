// SPDX-License-Identifier: MIT
// The names derived from what the user gave: slides, drawings, library folders.
#include "programs/common/file_names.h"

#include <algorithm>

#include "platform/paths.h"

namespace {

// The folder of a library whose name gives none: ".slb", "...".
constexpr std::string_view kNamelessLibraryFolder = "SLIDES";

}  // namespace

std::string_view FileNamePart(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  const std::size_t afterFolder = separator == std::string_view::npos ? 0 : separator + 1;
  const std::size_t drive = DrivePrefixSize(name);
  return name.substr(afterFolder > drive ? afterFolder : drive);
}

// A folder written with '/' keeps it ("C:/Work/q/fs/door.DXF"), so that a
// path never shows two kinds of separator.
std::string PathInFolder(std::string_view folder, std::string_view fileName) {
  std::string path(folder);
  const bool separated = folder.empty() || IsPathSeparator(folder.back()) ||
                         DrivePrefixSize(folder) == folder.size();
  if (!separated) {
    const std::size_t last = folder.find_last_of(PathSeparators());
    path += last == std::string_view::npos ? PathSeparator() : folder[last];
  }
  return path += fileName;
}

bool LacksExtension(std::string_view given) {
  return FileNamePart(given).find('.') == std::string_view::npos;
}

std::string NameWithDefaultExtension(std::string_view given, std::string_view extension) {
  std::string name(given);
  if (LacksExtension(given)) name += extension;
  return name;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lowered(text);
  for (char& character : lowered) {
    if (character >= 'A' && character <= 'Z')
      character = static_cast<char>(character - 'A' + 'a');
  }
  return lowered;
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         AsciiLowerCase(text.substr(text.size() - ending.size())) == AsciiLowerCase(ending);
}

std::string WithLowerCaseExtension(std::string_view name, std::size_t extensionSize) {
  const std::size_t kept = name.size() > extensionSize ? name.size() - extensionSize : 0;
  return std::string(name.substr(0, kept)) + AsciiLowerCase(name.substr(kept));
}

// Leading dots are no extension (".hidden.SLB" is hidden's), and an empty
// name would be the library's own folder, among whatever is there.
std::string DefaultDirectoryFor(std::string_view libraryName) {
  const std::string_view fileName = FileNamePart(libraryName);
  std::string folder(libraryName.substr(0, libraryName.size() - fileName.size()));
  std::string_view stem =
      fileName.substr(std::min(fileName.find_first_not_of('.'), fileName.size()));
  stem = stem.substr(0, stem.find('.'));
  return folder += stem.empty() ? kNamelessLibraryFolder : stem;
}

std::string_view NameBeforeExtension(std::string_view name) {
  std::string_view fileNamePart = FileNamePart(name);
  std::size_t dot = fileNamePart.find('.');
  std::size_t keptSize = name.size();
  if (dot != std::string_view::npos) keptSize -= fileNamePart.size() - dot;
  return name.substr(0, keptSize);
}

std::string SlideNameFor(std::string_view given) {
  return NameWithDefaultExtension(given, kSlideExtension);
}

std::string FolderOf(std::string_view name) {
  const std::string_view folder = name.substr(0, name.size() - FileNamePart(name).size());
  return folder.empty() ? std::string(kCurrentFolder) : std::string(folder);
}
