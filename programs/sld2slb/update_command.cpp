// SPDX-License-Identifier: MIT
// The command line of sld2slb.
#include "programs/sld2slb/update_command.h"

#include "programs/common/command_line.h"

// One pass over the arguments after the library: deleting sends each plain name to the deletions
// or to the slides. A fault only clears complete, which is not set again, and parsing goes on, so
// a /Q further along still counts for a run that then ends with the usage.
UpdateCommand ParseUpdateCommand(const std::vector<std::string_view>& arguments) {
  UpdateCommand command;
  if (arguments.empty()) return command;
  command.library = arguments[0];
  command.complete = true;
  bool deleting = false;
  bool deletionSwitch = false;
  // A /X with no name before the next switch or the end.
  bool deletionWithoutName = false;
  for (std::size_t index = 1; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    const bool isDeletion = IsSwitch(argument, 'X');
    bool* const flag = IsSwitch(argument, 'N')   ? &command.newLibrary
                       : IsSwitch(argument, 'K') ? &command.keepGoing
                       : IsSwitch(argument, 'Q') ? &command.quiet
                                                 : nullptr;
    if (IsSwitch(argument, 'C')) {
      const bool known = index + 1 < arguments.size() &&
                         ParseCodePage(arguments[index + 1], &command.codePage);
      if (!known) command.complete = false;
      // The value is stepped over even when ParseCodePage refuses it, or it would be taken for a
      // slide. /C leaves deleting as it is: in "LIB /X A /C value B", B is a deletion too.
      if (index + 1 < arguments.size()) ++index;
    } else if (flag != nullptr || isDeletion) {
      // A switch straight after /X leaves that /X without a name.
      if (deletionWithoutName) command.complete = false;
      if (flag != nullptr) *flag = true;
      deleting = isDeletion;
      deletionWithoutName = isDeletion;
      deletionSwitch = deletionSwitch || isDeletion;
    } else if (deleting) {
      command.deletions.emplace_back(argument);
      deletionWithoutName = false;
    } else {
      command.slides.emplace_back(argument);
    }
  }
  // A new library holds nothing to delete.
  if (deletionWithoutName || (deletionSwitch && command.newLibrary)) command.complete = false;
  return command;
}
