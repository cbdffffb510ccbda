// SPDX-License-Identifier: MIT
// The command line as a program's command parser takes it.
#include "programs/common/command_line.h"

#include "platform/arguments.h"

std::vector<std::string_view> CommandArguments() {
  std::vector<std::string_view> arguments;
  for (int position = 1; position <= ArgumentCount(); ++position) {
    arguments.push_back(Argument(position));
  }
  return arguments;
}

bool IsSwitch(std::string_view argument, char letter) {
  return argument.size() == 2 && argument[0] == '/' &&
         (argument[1] == letter || argument[1] == letter - 'A' + 'a');
}
