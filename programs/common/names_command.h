// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct NamesCommand {
  std::vector<std::string> names;      // in the order given
  std::string directory;               // after /D; empty when not given
  std::string switches;                // the letters of the other switches given, once each
  std::map<char, std::string> values;  // each switch of valueLetters given, with its value
  bool complete = false;  // false: no name, or /D or a switch of valueLetters without its value
};

// Reads the arguments after the program name: /D and the switches of
// switchLetters and valueLetters (upper-case letters; written in either case)
// are switches wherever they stand, the argument after /D is the folder, the
// argument after a switch of valueLetters its value (the last one given
// counts), and every other argument is a name.
NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments,
                               std::string_view switchLetters = {},
                               std::string_view valueLetters = {});
