// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct NamesCommand {
  std::vector<std::string> names;  // in the order given
  std::string directory;           // after /D; empty when not given
  bool complete = false;           // false: no name, or /D without a folder
};

// Reads the arguments after the program name: /D (in either case) is a
// switch wherever it stands, the argument after it is the folder, and every
// other argument is a name.
NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments);
