// SPDX-License-Identifier: MIT
// The new library file: written under a temporary name beside the library,
// every given slide checked as it is stored, and put in the library's place
// only when complete. Each failure shows its report and ends the run, and no
// way out leaves the temporary file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "slide_library/library_directory.h"

// Creates the temporary file for a library of entryCount slides at
// libraryName, shown in reports as shownLibrary; a file that cannot be
// created ends the run (81).
void StartNewLibrary(const std::string& libraryName, const std::string& shownLibrary,
                     std::size_t entryCount);

// True when the open slide file is the new library's temporary file.
bool IsNewLibrary(FileHandle slide);

// Stores the slide of the old library, open as library, under its name as it
// stands: its extent, byte for byte.
void StoreKeptSlide(FileHandle library, const LibraryEntry& entry);

// Stores the open slide file under name as its file holds it, once the
// converter's reader has read it to its end record; a slide the reader
// rejects ends the run with its report (1).
void StoreGivenSlide(FileHandle slide, std::string_view name);

// Writes the directory and puts the new file at the library's name: in the
// place of the old library, open and locked as oldLibrary, with its
// permission bits, or, with kNoFile, only while no file has the name.
void FinishNewLibrary(FileHandle oldLibrary);
