// SPDX-License-Identifier: MIT
// The command line as a program's command parser takes it.
#include "programs/common/command_line.h"

#include "platform/arguments.h"

// Gathers the arguments as views that own no text, then tests single ones as a switch or a code
// page number.
std::vector<std::string_view> CommandArguments() {
  std::vector<std::string_view> arguments;
  for (int position = 1; position <= ArgumentCount(); ++position) {
    arguments.push_back(Argument(position));
  }
  return arguments;
}

bool IsSwitch(std::string_view argument, char letter) {
  // The size is tested first, so neither index passes the end of a shorter argument.
  return argument.size() == 2 && argument[0] == '/' &&
         (argument[1] == letter || argument[1] == letter - 'A' + 'a');
}

bool ParseCodePage(std::string_view argument, unsigned* codePage) {
  constexpr std::size_t kMostDigits = 5;
  // At most 99999 fits five digits, so number cannot overflow; leading zeros count too: "000852"
  // fails.
  if (argument.empty() || argument.size() > kMostDigits) return false;
  unsigned number = 0;
  for (char digit : argument) {
    if (digit < '0' || digit > '9') return false;
    number = number * 10 + static_cast<unsigned>(digit - '0');
  }
  if (number == kSystemCodePage || !IsKnownCodePage(number)) return false;
  *codePage = number;
  return true;
}
