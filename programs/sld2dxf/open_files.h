// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "slide/slide_reader.h"

// Resolves the slide name (argument or prompt), opens the slide and hands it
// to reader, and derives the DXF name; the form is ASCII when asciiDxf.
// Creates nothing. Ends the process when the slide cannot be opened or the
// DXF name designates the slide itself (1).
void OpenFiles(SlideReader& reader, bool asciiDxf);

// True when the second argument names, exactly as given, a file that starts
// with a slide's signature: the command line then names several slides, each
// converted to its own derived DXF name.
bool NamesSeveralSlides(const std::vector<std::string_view>& arguments);

// For one slide of a run of several: opens the slide given as OpenFiles does,
// closing the one before, and derives its own DXF name. False, after its
// report, when it cannot be opened, or the DXF name designates it or another
// slide.
bool OpenSlideOfSeveral(std::string_view given, SlideReader& reader, bool asciiDxf);

// Has the DXF writer create the file that OpenFiles named, in its form, with
// the ENTITIES section started; a file that cannot be created ends the
// process (81). Called once the slide's header has passed, so that a file
// which is not a slide never costs an existing DXF file.
void CreateDxfFile();

// The names and size that OpenFiles settled.
const std::string& SlideName();
const std::string& DxfName();
std::int64_t SlideSize();
