// SPDX-License-Identifier: MIT
// Whole runs of slb2dxf inside the calling process: the library fuzz target
// goes through the real run this way.
#pragma once

#include <string>
#include <string_view>

enum class LibraryOutput { kBinaryDxf, kAsciiDxf, kSlideFiles, kBinaryDxfWithFills };

// Makes the scratch directory that holds the library and the output folder,
// and makes every end of the process return to ConvertLibrary instead. Call
// once, before the first run; the directory goes when the process exits.
void PrepareLibraryConversions();

// Runs "slb2dxf LIBRARY /D FOLDER" (with /A, /S or /F for the other outputs) on
// the bytes and returns the exit code the process would have ended with. The
// console is whatever descriptor 1 is. Each run starts afresh and lets go of
// its files when it is done; the folder keeps what the run left until
// ClearConvertedFolder.
int ConvertLibrary(std::string_view library, LibraryOutput output);

// The output folder of the runs.
const std::string& ConvertedFolderPath();

// Removes every file from the output folder.
void ClearConvertedFolder();
