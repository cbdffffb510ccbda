// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#include "programs/common/names_command.h"

#include "programs/common/command_line.h"

NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments) {
  NamesCommand command;
  bool folderMissing = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (IsSwitch(argument, 'D')) {
      // An empty folder would put the files at the root.
      if (index + 1 >= arguments.size() || arguments[index + 1].empty()) folderMissing = true;
      if (index + 1 < arguments.size()) command.directory = arguments[++index];
    } else {
      command.names.emplace_back(argument);
    }
  }
  command.complete = !command.names.empty() && !folderMissing;
  return command;
}
