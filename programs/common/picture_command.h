// SPDX-License-Identifier: MIT
// The command line of a picture program: sld2svg's, and any later one's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

// The switches that a picture program takes beyond /D, /H, /W and /C.
struct PictureSwitches {
  bool transparent = false;  // /T
  bool size = false;         // /S N
  bool outputFile = false;   // /O FILE
};

// The longest side that /S may ask for.
constexpr std::int64_t kLargestAskedSize = 8192;

struct PictureCommand {
  std::vector<std::string> names;       // slides, libraries and folders, in the order given
  std::string directory;                // after /D; empty: each picture beside its slide
  unsigned codePage = kSystemCodePage;  // after /C: the code page of libraries' names
  bool gallery = false;                 // /H
  bool whitePaper = false;              // /W
  bool transparent = false;             // /T
  bool monochrome = false;              // /M: every colour but 0 black on white paper
  bool quiet = false;                   // /Q: no banner
  std::int64_t size = 0;   // /S N: the picture's longer side; 0 for one pixel a point
  std::string outputFile;  // /O FILE: the one picture's file; empty for none
  // false: no name, /D, /S or /O without its value, /C without a known code
  // page, /S without a size of 1 to kLargestAskedSize, /O naming a folder, or
  // /O with more than one name, /D or /H.
  bool complete = false;
};

// Reads the arguments after the program name: /D, /H, /M, /Q, /W, /C and
// those of switches (in either case) are switches wherever they stand, the
// argument after /D is the folder (FolderNameAsTaken), the one after /C a
// code page (ParseCodePage), the one after /S or /O its value, and every
// other argument is a name.
PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments,
                                   PictureSwitches switches = {});
