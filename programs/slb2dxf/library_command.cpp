// SPDX-License-Identifier: MIT
// The command line of slb2dxf.
#include "programs/slb2dxf/library_command.h"

#include "platform/paths.h"
#include "programs/common/command_line.h"

// Takes the first argument as the library even if it looks like a switch, then walks the rest
// once. A fault clears complete, which no later argument sets again, but the walk goes on, so a /Q
// further along still counts when RunSteps ends with the usage line.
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
    } else if (IsSwitch(argument, 'Q')) {
      command.quiet = true;
    } else if (IsSwitch(argument, 'S')) {
      command.extract = true;
    } else if (IsSwitch(argument, 'D')) {
      // An empty folder would put the files at the root.
      const bool hasFolder = index + 1 < arguments.size() && !arguments[index + 1].empty();
      if (!hasFolder) command.complete = false;
      // The folder is consumed here even if it reads like a switch: /D /L names a folder and lists
      // nothing.
      if (index + 1 < arguments.size())
        command.directory = FolderNameAsTaken(arguments[++index]);
    } else if (IsSwitch(argument, 'C')) {
      const bool known = index + 1 < arguments.size() &&
                         ParseCodePage(arguments[index + 1], &command.codePage);
      if (!known) command.complete = false;
      // A code page that fails to parse is stepped over too, or it would become a slide name.
      if (index + 1 < arguments.size()) ++index;
    } else {
      command.names.emplace_back(argument);
    }
  }
  return command;
}
