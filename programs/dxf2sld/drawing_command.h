// SPDX-License-Identifier: MIT
// The command line of dxf2sld.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The screen a slide records: its pixels across and up.
struct ScreenSize {
  int width = 1024;
  int height = 768;
};

// The part of the drawing that fills the screen, in drawing units.
struct ViewWindow {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
};

struct DrawingCommand {
  std::vector<std::string> names;  // drawings, in the order given
  std::string directory;           // after /D; empty: each slide beside its drawing
  ScreenSize screen;               // /S
  bool viewGiven = false;          // /V; otherwise the extents of what is drawn
  ViewWindow view;
  bool bigEndian = false;  // /B
  bool quiet = false;      // /Q: no banner
  bool complete = false;   // false: no name, or a switch without its value
};

// Each side of the screen: 2 to 32768 pixels, so that a pixel coordinate fits
// a slide's signed 16 bits.
constexpr int kLeastScreenSide = 2;
constexpr int kMostScreenSide = 32768;

// Reads the arguments after the program name: /D, /S, /V, /B and /Q (in either
// case) are switches wherever they stand, the argument after /D, /S or /V is
// its value, and every other argument is a name. /S takes WIDTHxHEIGHT, /V
// X0,Y0,X1,Y1 with X1 > X0 and Y1 > Y0; a value that does not parse leaves
// the command incomplete.
DrawingCommand ParseDrawingCommand(const std::vector<std::string_view>& arguments);
