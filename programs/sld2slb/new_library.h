// SPDX-License-Identifier: MIT
// The library file of an update: the old one locked in its folder, and the
// new one written through the output module under a temporary name of the
// run's own, its directory first, then every slide in order, each given slide
// checked by the converter's reader as it is stored; put in the old one's
// place only when complete. Each failure shows its report and ends the run,
// and no way out leaves the temporary file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "slide_library/library_directory.h"

// What LockLibrary found at the library's name.
struct LibraryLock {
  int ioCode = kFileOk;          // the folder's or the lock's failure
  bool nothingThere = false;     // no file has the name: the library is to be made
  bool regularFile = true;       // false: a link, a pipe or a device, never replaced
  FileHandle library = kNoFile;  // the old library, locked, open for reading
};

// Opens the folder (once; a link at its name is refused) and takes the lock
// of the library at fileName in it, held until the new library is in place.
LibraryLock LockLibrary(const std::string& folder, const std::string& fileName);

// Starts the new library at fileName in the locked library's folder, shown
// in reports as shownLibrary (its path), and writes the directory; a file
// that cannot be created ends the run (81). A killed run's leftover in the
// folder goes first, never the old library nor any of the open slides.
void StartNewLibrary(const std::string& fileName, const std::string& shownLibrary,
                     const std::vector<std::uint8_t>& directory,
                     const std::vector<FileHandle>& slides);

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

// Completes the new library (with the old one's permission bits), puts it in
// the old one's place, or, with none, at the name while no file has it, and
// then shows summary: a break before the rename leaves the old library, one
// while the summary is shown leaves the new one in place.
void FinishNewLibrary(const std::string& summary);

// The new library file of one run: the run makes one before its first call
// above and keeps it to its end; it lets go of the files when it goes.
class NewLibraryFile {
 public:
  NewLibraryFile();
  ~NewLibraryFile();
  NewLibraryFile(const NewLibraryFile&) = delete;
  NewLibraryFile& operator=(const NewLibraryFile&) = delete;

  struct State;

 private:
  std::unique_ptr<State> state_;
};
