// SPDX-License-Identifier: MIT
// Expected console text and DXF bytes, written from the formats, not by the program.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/slide_builder.h"

constexpr std::string_view kBanner =
    "\r\nAutoCAD Slide --> AutoCAD DXF   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kLibraryBanner =
    "\r\nAutoCAD Slide --> AutoCAD Slide Library   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kPrompt = "SlideName: ";
constexpr std::string_view kDone = " Hotovo.\r\n";
constexpr std::string_view kBreakShown = "^C\r\n";

// The conversion line up to where the first percentage field goes.
std::string ConversionLine(const std::string& slideName, const std::string& dxfName);

// The percentage fields that follow the conversion line, one for each record:
// four backspaces, the rounded percentage right-aligned in three columns, "%".
std::string ProgressFields(std::size_t slideSize,
                           const std::vector<std::size_t>& bytesReadAfterEachRecord);

// The fatal slide report as it follows the conversion line or the banner.
std::string SlideErrorReport(const std::string& message);

// The fields of ProgressFields that a program shows when it writes a field
// only where the number changes.
std::string ChangedProgressFields(std::size_t slideSize,
                                  const std::vector<std::size_t>& bytesReadAfterEachRecord);

std::string NotFoundReport(const std::string& slideName);
std::string IsTheSlideReport(const std::string& dxfName);

// A 1024 x 512 screen with the aspect 2: both scale factors are 1/1024, so
// every pixel maps to a drawing coordinate that any real format holds exactly.
SlideHeaderFields ExactScreen();

// The bytes of a DXF file as the writer should produce them.
class ExpectedDxf {
 public:
  enum class Form { kBinary, kAscii };

  // The start of the file up to the opened ENTITIES section.
  explicit ExpectedDxf(Form form);

  // One LINE entity; colour 0 leaves out the colour group. Coordinates must be
  // multiples of 2^-20 below 2^23, whose six-decimal text is computed exactly.
  ExpectedDxf& Line(int color, double x0, double y0, double x1, double y1);

  // One SOLID entity with its corners in the order given (DXF's); colour 0
  // leaves out the colour group. Coordinates as for Line.
  ExpectedDxf& Solid(int color, double x1, double y1, double x2, double y2, double x3,
                     double y3, double x4, double y4);

  // The end of the section and of the file.
  ExpectedDxf& End();

  const std::string& Bytes() const { return bytes_; }

  // What is on disk when the writer never flushed its last, partial
  // 128-byte block: the whole blocks only.
  std::string WholeBlocks() const;

 private:
  void Text(int code, std::string_view value);
  void Integer(int code, int value);
  void Real(int code, double value);

  Form form_;
  std::string bytes_;
};
