// SPDX-License-Identifier: MIT
// Slides of many lines for slb2dxf's fault tests, their drawings, and the
// console lines that slb2dxf shows for them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"
#include "tests/cli/run_program.h"

using Form = ExpectedDxf::Form;

// A slide of lineCount vectors on the exact screen, and its DXF file.
struct LibrarySlide {
  std::string name;
  std::string bytes;
  std::string binaryDxf;
  std::string asciiDxf;
  const std::string& Dxf(Form form) const {
    return form == Form::kBinary ? binaryDxf : asciiDxf;
  }
};

LibrarySlide SlideOfLines(std::string name, int lineCount);

// The library of the slides, in their order.
std::string LibraryOf(const std::vector<LibrarySlide>& slides);

// The library LIB.SLB of the slides, and the previous file of each slide's
// name in the folder LIB.
std::vector<Placed> LibraryWithPreviousFiles(const std::vector<LibrarySlide>& slides,
                                             const std::string& extension = ".DXF");

// What a previous file holds.
extern const std::string kPreviousFile;

// slb2dxf's conversion line for the slide of the library (as the line names
// it) into folder/NAME.DXF up to its first percentage field, that field
// included.
std::string LineToFirstField(const LibrarySlide& slide, const std::string& folder,
                             const std::string& library = "LIB.SLB");

// The whole conversion line of the slide, " Hotovo." included.
std::string ConvertedLine(const LibrarySlide& slide, const std::string& folder,
                          const std::string& library = "LIB.SLB");

// The paths in folder other than the files the slides become there
// (folder/NAME.DXF): temporary files, whatever their names.
std::vector<std::string> StrayFiles(const FileTree& files, const std::string& folder,
                                    const std::vector<LibrarySlide>& slides);

// What is at path, or an entry of no kind that says it is missing.
FileEntry EntryAt(const FileTree& files, const std::string& path);
