// SPDX-License-Identifier: MIT
// Each slide's file in the output folder: written under a temporary name of
// the run's own and put in place only when complete, a DXF drawing of the
// slide or its copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "programs/common/dxf_output.h"
#include "programs/common/run_output.h"
#include "slide/slide_reader.h"
#include "slide_library/library_directory.h"

// The slides' files of one run. It holds the slide reader's, the DXF
// writer's and the copy's buffers, so a run keeps one.
class SlideFiles {
 public:
  SlideFiles() = default;
  SlideFiles(const SlideFiles&) = delete;
  SlideFiles& operator=(const SlideFiles&) = delete;

  // Installs the process-end cleanup that removes the temporary file of
  // every slide being written, so that no way out (a DXF failure, the break
  // key, SIGTERM) leaves a partial file, and sets the drawings' form: binary
  // unless asciiDxf, fills as SOLIDs when fills. Call before the first slide.
  void Prepare(bool asciiDxf, bool fills);

  // Opens the folder, made when missing, once, before the first file goes
  // into it, and removes the leftovers that killed runs left there (never
  // the library); a folder that cannot be opened ends the run (81).
  void UseOutputDirectory(const std::string& directory, FileHandle library);

  // True when fileName in the output folder is the open file (by its name or
  // a link), so that putting a slide's file there would replace it.
  bool OutputNamesFile(const std::string& fileName, FileHandle file) const;

  // Converts the slide at entry of the open library into the DXF file
  // fileName of the output folder, showing the conversion line under the
  // names shownSlide and shownPath and rewriting its percentage when the
  // number changes. A damaged slide, or a target that another run holds or
  // that is a folder, shows its report and gives false, with no file
  // written; a DXF failure ends the run with the writer's report. True once
  // the file is in place.
  bool WriteSlideDxf(FileHandle library, const LibraryEntry& entry,
                     const std::string& shownSlide, const std::string& fileName,
                     const std::string& shownPath);

  // Copies the slide's extent, byte for byte, into the file fileName of the
  // output folder; false (with the report) when the library cannot be read
  // or the target cannot be replaced; a failed write or close ends the run
  // (82, 83).
  bool WriteSlideCopy(FileHandle library, const LibraryEntry& entry,
                      const std::string& shownSlide, const std::string& fileName,
                      const std::string& shownPath);

  // The fill polygons of the slide drawn last, while fills are drawn.
  const FillCounts& SlideFillCounts() const { return output_.SlideFillCounts(); }

 private:
  static constexpr std::size_t kCopyBufferSize = std::size_t{64} * 1024;

  SlideResult DrawLibrarySlide(FileHandle library, std::int64_t extentSize);
  bool CopyExtent(FileHandle library, const LibraryEntry& entry);

  RunFolder folder_;
  // The file being written.
  RunFile file_;
  // A slide of a million records costs a hundred console writes, not a million.
  DxfOutput output_{{false, ProgressShown::kWhenChanged}};
  SlideReader reader_{output_};
  // Left unset: only the bytes a read has filled are written.
  std::uint8_t copyBuffer_[kCopyBufferSize];
};
