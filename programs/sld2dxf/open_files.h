// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#pragma once

#include <cstdint>
#include <string>

#include "platform/files.h"
#include "programs/common/dxf_file.h"
#include "slide/slide_reader.h"

// The slide and the DXF file of one run: their names, the slide's size and
// the DXF file's form.
class OpenedFiles {
 public:
  OpenedFiles() = default;
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Resolves the slide name (argument or prompt), opens the slide and hands
  // it to reader, and derives the DXF name and form. Creates nothing. Ends
  // the process with the usage when the command line asks for it (0), and
  // when the slide cannot be opened or the DXF name designates the slide
  // itself (1).
  void OpenFiles(SlideReader& reader);

  // Has dxf create the file that OpenFiles named, in its form, with the
  // ENTITIES section started; a file that cannot be created ends the process
  // (81). Called once the slide's header has passed, so that a file which is
  // not a slide never costs an existing DXF file.
  void CreateDxfFile(DxfFile& dxf) const;

  // The names and size that OpenFiles settled.
  const std::string& SlideName() const { return slideName_; }
  const std::string& DxfName() const { return dxfName_; }
  std::int64_t SlideSize() const { return slideSize_; }

 private:
  // Open to the end of the process: the run never closes it.
  FileHandle slideFile_ = kNoFile;
  std::string slideName_;
  std::string dxfName_;
  std::int64_t slideSize_ = 0;
  bool asciiDxf_ = false;
};
