// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written under a temporary name and
// put in place only when complete.
#pragma once

#include <string>

#include "platform/files.h"
#include "slide_library/library_directory.h"

// Installs the process-end cleanup that removes the temporary file of the
// slide being written, so that no way out (a DXF failure, the break key)
// leaves a partial file. Call before the first slide.
void PrepareSlideOutput();

// Makes the folder, once, before the first file goes into it; a folder that
// cannot be made ends the run (81).
void UseOutputDirectory(const std::string& directory);

// Converts the slide at entry of the open library into the DXF file at path,
// showing the conversion line under the name shownSlide. A damaged slide
// shows its report and gives false, with no file written; a DXF failure ends
// the run with the writer's report. True once the file is in place.
bool WriteSlideDxf(FileHandle library, const LibraryEntry& entry, const std::string& shownSlide,
                   const std::string& path);

// Copies the slide's extent, byte for byte, into the file at path; false
// (with the report) when the library cannot be read, a failed write or close
// ends the run (82, 83).
bool WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                    const std::string& shownSlide, const std::string& path);
