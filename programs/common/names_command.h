// SPDX-License-Identifier: MIT
// The command line of a program that takes names and an output folder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

struct NamesCommand {
  std::vector<std::string> names;       // in the order given
  std::string directory;                // after /D; empty when not given
  std::string switches;                 // the letters of the other switches given, once each
  unsigned codePage = kSystemCodePage;  // after /C: the code page of libraries' names
  std::map<char, std::string> values;   // each switch of valueLetters given, with its value
  // false: no name, /D without a folder, /C without a known code page, or a
  // switch of valueLetters without its value.
  bool complete = false;
};

// Reads the arguments after the program name: /D and the switches of
// switchLetters (upper-case letters; written in either case) are switches
// wherever they stand, and /C where readsLibraries says so; the argument after
// /D is the folder (as the system takes its name: FolderNameAsTaken), the one
// after /C a code page (ParseCodePage), the one after a switch of valueLetters
// its value (the last one given counts), and every other argument is a name.
NamesCommand ParseNamesCommand(const std::vector<std::string_view>& arguments,
                               std::string_view switchLetters = {},
                               bool readsLibraries = false, std::string_view valueLetters = {});
