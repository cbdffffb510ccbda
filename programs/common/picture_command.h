// SPDX-License-Identifier: MIT
// The command line of a picture program: sld2svg's, and any later one's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

struct PictureCommand {
  std::vector<std::string> names;       // slides, libraries and folders, in the order given
  std::string directory;                // after /D; empty: each picture beside its slide
  unsigned codePage = kSystemCodePage;  // after /C: the code page of libraries' names
  bool gallery = false;                 // /H
  bool whitePaper = false;              // /W
  bool monochrome = false;              // /M: every colour but 0 black on white paper
  bool quiet = false;                   // /Q: no banner
  bool complete = false;                // false: no name, or /D without a folder
};

// Reads the arguments after the program name: /D, /H, /M, /Q, /W and /C (in
// either case) are switches wherever they stand, the argument after /D is the folder
// (FolderNameAsTaken), the one after /C a code page (ParseCodePage), and every
// other argument is a name.
PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments);
