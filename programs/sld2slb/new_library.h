// SPDX-License-Identifier: MIT
// The new library file: written under a temporary name beside the library,
// its directory first, then every slide in order, each given slide checked by
// the converter's reader as it is stored; put in the library's place only
// when complete. Each failure shows its report and ends the run, and no way
// out leaves the temporary file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files.h"
#include "slide_library/library_directory.h"

// Creates the temporary file for the library at libraryName, shown in
// reports as shownLibrary, and writes the directory into it; a file that
// cannot be created ends the run (81).
void StartNewLibrary(const std::string& libraryName, const std::string& shownLibrary,
                     const std::vector<std::uint8_t>& directory);

// True when the slide file of these facts is the new library's temporary file.
bool IsNewLibrary(const FileFacts& slide);

// Stores the slide of the old library, open as library, as it stands: its
// extent, byte for byte.
void StoreKeptSlide(FileHandle library, const LibraryEntry& entry);

// Stores the open slide file, of the facts given, exactly as it holds its
// slideSize bytes, the size it was found with, once the converter's reader has
// read them to the end record. A slide the reader rejects, or one whose size
// has changed since, ends the run with its report (1); shownFile names it
// there. The console shows line, then " Hotovo." once the slide is stored:
// in one write for a slide stored at once, and line always before a report.
void StoreGivenSlide(FileHandle slide, const FileFacts& facts, const std::string& shownFile,
                     std::int64_t slideSize, const std::string& line);

// Puts the new file at the library's name: in the place of the old library,
// open and locked as oldLibrary, with its permission bits, or, with kNoFile,
// only while no file has the name.
void FinishNewLibrary(FileHandle oldLibrary);
