// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#include "programs/common/names_command.h"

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
                               std::string_view switchLetters, std::string_view valueLetters) {
  NamesCommand command;
  bool valueMissing = false;
  // The argument after a switch; an empty one would name nothing (for /D the root).
  const auto takeValue = [&](std::size_t& index) {
    if (index + 1 >= arguments.size() || arguments[index + 1].empty()) valueMissing = true;
    return index + 1 < arguments.size() ? std::string(arguments[++index]) : std::string();
  };
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (const char letter = SwitchOf(argument, switchLetters); letter != 0) {
      if (command.switches.find(letter) == std::string::npos) command.switches += letter;
    } else if (const char valued = SwitchOf(argument, valueLetters); valued != 0) {
      command.values[valued] = takeValue(index);
    } else if (IsSwitch(argument, 'D')) {
      command.directory = takeValue(index);
    } else {
      command.names.emplace_back(argument);
    }
  }
  command.complete = !command.names.empty() && !valueMissing;
  return command;
}
