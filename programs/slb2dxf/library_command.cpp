// SPDX-License-Identifier: MIT
// The command line of slb2dxf and the names it derives.
#include "programs/slb2dxf/library_command.h"

#include <algorithm>

#include "programs/common/file_names.h"

namespace {

bool IsSwitch(std::string_view argument, char letter) {
  return argument.size() == 2 && argument[0] == '/' &&
         (argument[1] == letter || argument[1] == letter - 'A' + 'a');
}

// The folder of a library whose name gives none: ".slb", "...".
constexpr std::string_view kNamelessLibraryFolder = "SLIDES";

}  // namespace

LibraryCommand ParseLibraryCommand(const std::vector<std::string_view>& arguments) {
  LibraryCommand command;
  if (arguments.empty()) return command;
  command.library = arguments[0];
  command.complete = true;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (IsSwitch(argument, 'A')) {
      command.asciiDxf = true;
    } else if (IsSwitch(argument, 'F')) {
      command.fills = true;
    } else if (IsSwitch(argument, 'L')) {
      command.list = true;
    } else if (IsSwitch(argument, 'S')) {
      command.extract = true;
    } else if (IsSwitch(argument, 'D')) {
      // An empty folder would put the files at the root.
      const bool hasFolder = index + 1 < arguments.size() && !arguments[index + 1].empty();
      if (!hasFolder) command.complete = false;
      if (index + 1 < arguments.size()) command.directory = arguments[++index];
    } else {
      command.names.emplace_back(argument);
    }
  }
  return command;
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
