// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#pragma once

#include <cstdint>
#include <string>

#include "slide/slide_reader.h"

// Resolves the slide name (argument or prompt), opens the slide and hands it
// to reader, and derives the DXF name and form. Creates nothing.
// Ends the process when the slide cannot be opened or the DXF name
// designates the slide itself (1).
void OpenFiles(SlideReader& reader);

// Has the DXF writer create the file that OpenFiles named, in its form, with
// the ENTITIES section started; a file that cannot be created ends the
// process (81). Called once the slide's header has passed, so that a file
// which is not a slide never costs an existing DXF file.
void CreateDxfFile();

// The names and size that OpenFiles settled.
const std::string& SlideName();
const std::string& DxfName();
std::int64_t SlideSize();
