// SPDX-License-Identifier: MIT
// The command line of the picture programs.
#include "programs/common/picture_command.h"

#include "programs/common/command_line.h"
#include "programs/common/file_names.h"

namespace {

// A size of decimal digits alone, 1 to kLargestAskedSize; 0 for anything else.
std::int64_t AskedSize(std::string_view text) {
  if (text.empty() || text.size() > 5) return 0;
  std::int64_t size = 0;
  for (char digit : text) {
    if (digit < '0' || digit > '9') return 0;
    size = size * 10 + (digit - '0');
  }
  return size <= kLargestAskedSize ? size : 0;
}

}  // namespace

PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments,
                                   PictureSwitches switches) {
  PictureCommand command;
  bool valueMissing = false;
  // The value after a switch; an empty one would name nothing (the root for a folder).
  const auto takeValue = [&](std::size_t& index) {
    if (index + 1 >= arguments.size() || arguments[index + 1].empty()) valueMissing = true;
    return index + 1 < arguments.size() ? std::string(arguments[++index]) : std::string();
  };
  bool sizeGiven = false;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    const std::string_view argument = arguments[index];
    if (IsSwitch(argument, 'H')) {
      command.gallery = true;
    } else if (IsSwitch(argument, 'W')) {
      command.whitePaper = true;
    } else if (IsSwitch(argument, 'D')) {
      command.directory = takeValue(index);
    } else if (switches.transparent && IsSwitch(argument, 'T')) {
      command.transparent = true;
    } else if (switches.size && IsSwitch(argument, 'S')) {
      sizeGiven = true;
      command.size = AskedSize(takeValue(index));
    } else if (switches.outputFile && IsSwitch(argument, 'O')) {
      command.outputFile = takeValue(index);
    } else {
      command.names.emplace_back(argument);
    }
  }
  const bool sizeWrong = sizeGiven && command.size == 0;
  // /O names a file, of one slide, and nothing else decides where it goes.
  const bool outputFileAlone =
      command.outputFile.empty() ||
      (!FileNamePart(command.outputFile).empty() && command.names.size() == 1 &&
       command.directory.empty() && !command.gallery);
  command.complete = !command.names.empty() && !valueMissing && !sizeWrong && outputFileAlone;
  return command;
}
