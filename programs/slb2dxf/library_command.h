// SPDX-License-Identifier: MIT
// The command line of slb2dxf.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_pages.h"

struct LibraryCommand {
  std::string library;                  // the first argument, as given
  std::vector<std::string> names;       // the slides asked for; none: every slide
  std::string directory;                // after /D; empty: the folder beside the library
  unsigned codePage = kSystemCodePage;  // after /C: the code page of the names
  bool asciiDxf = false;                // /A
  bool fills = false;                   // /F: fill polygons as SOLIDs
  bool list = false;                    // /L
  bool extract = false;                 // /S
  bool quiet = false;                   // /Q: no banner, no percentage
  bool complete = false;                // false: no library named, or /D without a folder
};

// Reads the arguments after the program name. The first is the library; after
// it /A, /F, /L, /Q, /S, /D and /C (in either case) are switches wherever they
// stand, the argument after /D is the folder (as the system takes its name:
// FolderNameAsTaken), the one after /C a code page (ParseCodePage), and every
// other argument is a slide name.
LibraryCommand ParseLibraryCommand(const std::vector<std::string_view>& arguments);
