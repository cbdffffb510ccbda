// SPDX-License-Identifier: MIT
// Opening the slide and creating the DXF file for the run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "programs/common/console_texts.h"
#include "programs/common/dxf_file.h"
#include "programs/common/run_output.h"
#include "slide/slide_reader.h"

// True when the second argument names, exactly as given, a regular file that
// starts with a slide's signature: the command line then names several
// slides, each converted to its own derived DXF name.
bool NamesSeveralSlides(const std::vector<std::string_view>& arguments);

// The slide and the DXF file of one run: their names, the slide's size and
// the DXF file's form.
class OpenedFiles {
 public:
  OpenedFiles() = default;
  ~OpenedFiles();
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  // Resolves the slide name (argument or prompt), opens the slide and hands
  // it to reader, and derives the DXF name; the form is ASCII when asciiDxf.
  // Creates nothing. Ends the process when the slide cannot be opened or the
  // DXF name designates the slide itself (1).
  void OpenFiles(SlideReader& reader, bool asciiDxf);

  // For one slide of a run of several: opens the slide given as OpenFiles
  // does, closing the one before, and derives its own DXF name. False, after
  // its report, when it cannot be opened, or the DXF name designates it or
  // another slide.
  bool OpenSlideOfSeveral(std::string_view given, SlideReader& reader, bool asciiDxf);

  // Has dxf create the file that OpenFiles named, in its form, with the
  // ENTITIES section started; a file that cannot be created ends the process
  // (81). Called once the slide's header has passed, so that a file which is
  // not a slide never costs an existing DXF file.
  void CreateDxfFile(DxfFile& dxf);

  // Opens the slides of a run of several that are named like temporary
  // files, so that no folder's clean-up takes one for a killed run's leftover.
  void KeepSlidesNamedLikeTemporaryFiles(const std::vector<std::string_view>& names);

  // For one slide of several, once its header has passed: starts its DXF
  // file under a temporary name beside the target, through the one output
  // module, and has dxf write into it in the run's form. False, after the
  // report, when the target is not to be replaced; a temporary file that
  // cannot be created ends the process (81).
  bool StartDxfOfSeveral(DxfFile& dxf);

  // Puts the DXF file that dxf has closed in place, then shows " Hotovo.";
  // false, after the report and with the file removed, when it cannot go there.
  bool FinishDxfOfSeveral() { return dxfOfSeveral_.Finish(kDone); }

  // Removes the unfinished DXF file of one of several slides; the file at
  // the target stays as it was.
  void AbandonDxfOfSeveral() { dxfOfSeveral_.Abandon(); }

  // The names and size that OpenFiles settled.
  const std::string& SlideName() const { return slideName_; }
  const std::string& DxfName() const { return dxfName_; }
  std::int64_t SlideSize() const { return slideSize_; }

 private:
  // The slide given, open and handed to reader; false after its report
  // when it cannot be opened.
  bool OpenSlide(std::string_view given, SlideReader& reader);
  // True, after its report, when creating the DXF file would empty the slide.
  bool DxfNameIsTheSlide() const;
  // The form, chosen once for every file of the run.
  void ChooseForm(DxfFile& dxf);

  // Open to the end of the process: the run never closes it.
  FileHandle slideFile_ = kNoFile;
  std::string slideName_;
  std::string dxfName_;
  std::int64_t slideSize_ = 0;
  bool asciiDxf_ = false;
  bool formChosen_ = false;
  std::vector<FileHandle> keptSlides_;
  RunFolder folderOfSeveral_;
  RunFile dxfOfSeveral_;
};
