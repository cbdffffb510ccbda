// SPDX-License-Identifier: MIT
// The command line of a picture program: sld2svg's, and any later one's.
#include "programs/common/picture_command.h"

#include <string>
#include <utility>

#include "programs/common/names_command.h"

PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments) {
  NamesCommand parsed = ParseNamesCommand(arguments, "HWMQ", true);
  PictureCommand command;
  command.names = std::move(parsed.names);
  command.directory = std::move(parsed.directory);
  command.gallery = parsed.switches.find('H') != std::string::npos;
  command.whitePaper = parsed.switches.find('W') != std::string::npos;
  command.codePage = parsed.codePage;
  command.complete = parsed.complete;
  command.monochrome = parsed.switches.find('M') != std::string::npos;
  command.quiet = parsed.switches.find('Q') != std::string::npos;
  return command;
}
