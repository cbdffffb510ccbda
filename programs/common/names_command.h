// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct NamesCommand {
  std::vector<std::string> names;  // in the order given
  std::string directory;           // after /D; empty when not given
  std::string switches;            // the letters of the other switches given, once each
  bool complete = false;           // false: no name, or /D without a folder
};

// Reads the arguments after the program name: /D and the switches of
// switchLetters (upper-case letters; written in either case) are switches
// wherever they stand, the argument after /D is the folder, and every other
// argument is a name.
NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments,
                               std::string_view switchLetters = {});
