// SPDX-License-Identifier: MIT
// The command line of the picture programs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The switches that a picture program takes beyond /D, /H and /W.
struct PictureSwitches {
  bool transparent = false;  // /T
  bool size = false;         // /S N
  bool outputFile = false;   // /O FILE
};

// The longest side that /S may ask for.
constexpr std::int64_t kLargestAskedSize = 8192;

struct PictureCommand {
  std::vector<std::string> names;  // slides, libraries and folders, in the order given
  std::string directory;           // after /D; empty: each picture beside its slide
  bool gallery = false;            // /H
  bool whitePaper = false;         // /W
  bool transparent = false;        // /T
  std::int64_t size = 0;           // /S N: the picture's longer side; 0 for one pixel a point
  std::string outputFile;          // /O FILE: the one picture's file; empty for none
  // false: no name, /D, /S or /O without its value, /S without a size of 1
  // to kLargestAskedSize, /O naming a folder, or /O with more than one
  // name, /D or /H.
  bool complete = false;
};

// Reads the arguments after the program name: /D, /H, /W and those of
// switches (in either case) are switches wherever they stand, the argument
// after /D, /S or /O is its value, and every other argument is a name.
PictureCommand ParsePictureCommand(const std::vector<std::string_view>& arguments,
                                   PictureSwitches switches = {});
