// SPDX-License-Identifier: MIT
// The command line of sld2slb.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

struct UpdateCommand {
  std::string library;                 // the first argument, as given
  std::vector<std::string> slides;     // slide file names, as given
  std::vector<std::string> deletions;  // the names after /X, as given
  bool newLibrary = false;             // /N
  // false: no library named, /X without a name after it, or /X beside /N.
  bool complete = false;
  unsigned codePage = kSystemCodePage;  // after /C: the code page of the names
  bool keepGoing = false;               // /K: a slide whose name cannot stand is skipped
  bool quiet = false;                   // /Q: no banner
};

// Reads the arguments after the program name. The first is the library; after
// it /K, /N, /Q and /X (in either case, and only in these forms) are switches
// wherever they stand; the arguments after /X up to the next switch are names
// to delete; /C takes the argument after it as a code page (ParseCodePage);
// every other argument is a slide file.
UpdateCommand ParseUpdateCommand(const std::vector<std::string_view>& arguments);
