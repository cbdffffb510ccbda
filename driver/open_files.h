// Opening the slide and creating the DXF file for the run.
#pragma once

#include <cstdint>
#include <string>

// Resolves the slide name (argument or prompt), opens the slide and hands it
// to the slide reader, derives the DXF name and form, and has the DXF writer
// create the file. Ends the process when the slide cannot be opened, when the
// DXF name designates the slide itself, or when the DXF file cannot be created.
void OpenFiles();

// The names and size that OpenFiles settled.
const std::string& SlideName();
const std::string& DxfName();
std::int64_t SlideSize();
