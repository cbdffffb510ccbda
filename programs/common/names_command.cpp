// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#include "programs/common/names_command.h"

#include "platform/paths.h"
#include "programs/common/command_line.h"

namespace {

// The letter of switchLetters that argument is the switch of, or 0.
char SwitchOf(std::string_view argument, std::string_view switchLetters) {
  for (char letter : switchLetters) {
    if (IsSwitch(argument, letter)) return letter;
  }
  return 0;
}

}  // namespace

NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments,
                               std::string_view switchLetters, bool readsLibraries) {
  NamesCommand command;
  // /D without a folder, or /C without a code page the system knows.
  bool folderMissing = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (const char letter = SwitchOf(argument, switchLetters); letter != 0) {
      if (command.switches.find(letter) == std::string::npos) command.switches += letter;
    } else if (IsSwitch(argument, 'D')) {
      // An empty folder would put the files at the root.
      if (index + 1 >= arguments.size() || arguments[index + 1].empty()) folderMissing = true;
      if (index + 1 < arguments.size())
        command.directory = FolderNameAsTaken(arguments[++index]);
    } else if (readsLibraries && IsSwitch(argument, 'C')) {
      const bool known = index + 1 < arguments.size() &&
                         ParseCodePage(arguments[index + 1], &command.codePage);
      if (!known) folderMissing = true;
      if (index + 1 < arguments.size()) ++index;
    } else {
      command.names.emplace_back(argument);
    }
  }
  command.complete = !command.names.empty() && !folderMissing;
  return command;
}
