// SPDX-License-Identifier: MIT
// The command line of a picture program: sld2svg's, sld2png's, and any later one's.
#include "programs/common/picture_command.h"

#include <string>
#include <utility>

#include "programs/common/file_names.h"
#include "programs/common/names_command.h"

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
  std::string switchLetters = "HWMQ";
  if (switches.transparent) switchLetters += 'T';
  std::string valueLetters;
  if (switches.size) valueLetters += 'S';
  if (switches.outputFile) valueLetters += 'O';
  NamesCommand parsed = ParseNamesCommand(arguments, switchLetters, true, valueLetters);
  PictureCommand command;
  command.names = std::move(parsed.names);
  command.directory = std::move(parsed.directory);
  command.gallery = parsed.switches.find('H') != std::string::npos;
  command.whitePaper = parsed.switches.find('W') != std::string::npos;
  command.transparent = parsed.switches.find('T') != std::string::npos;
  command.codePage = parsed.codePage;
  const auto size = parsed.values.find('S');
  if (size != parsed.values.end()) command.size = AskedSize(size->second);
  const bool sizeWrong = size != parsed.values.end() && command.size == 0;
  const auto outputFile = parsed.values.find('O');
  if (outputFile != parsed.values.end()) command.outputFile = outputFile->second;
  // /O names a file, of one slide, and nothing else decides where it goes.
  const bool outputFileAlone =
      command.outputFile.empty() ||
      (!FileNamePart(command.outputFile).empty() && command.names.size() == 1 &&
       command.directory.empty() && !command.gallery);
  command.complete = parsed.complete && !sizeWrong && outputFileAlone;
  command.monochrome = parsed.switches.find('M') != std::string::npos;
  command.quiet = parsed.switches.find('Q') != std::string::npos;
  return command;
}
