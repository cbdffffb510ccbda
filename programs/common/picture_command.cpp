// SPDX-License-Identifier: MIT
// The command line of sld2svg.
#include "programs/common/picture_command.h"

#include "programs/common/command_line.h"

PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments) {
  PictureCommand command;
  bool folderMissing = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (IsSwitch(argument, 'H')) {
      command.gallery = true;
    } else if (IsSwitch(argument, 'W')) {
      command.whitePaper = true;
    } else if (IsSwitch(argument, 'M')) {
      command.monochrome = true;
    } else if (IsSwitch(argument, 'Q')) {
      command.quiet = true;
    } else if (IsSwitch(argument, 'D')) {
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
