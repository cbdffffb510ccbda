// SPDX-License-Identifier: MIT
// The folders and files a program writes many of, through the one output
// module: each folder opened once, each file under a temporary name of the
// run's own and put in place only when complete; the reports on them.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/console_texts.h"
#include "programs/common/output_folder.h"
#include "programs/common/output_report.h"

// Installs the process-end cleanup that removes the temporary files being
// written, so that no way out leaves a partial file. Call before the first.
void PrepareRunOutput();

// A folder that the run writes into, held open while the run writes there.
class RunFolder {
 public:
  // Opens the folder at path (made first when makeMissing says so) unless it
  // is the one open. The first time this folder opens a path, it removes the
  // leftovers there that no live run holds, never one of inputs. A folder
  // that cannot be opened or made ends the run (81) with its report.
  void Use(const std::string& path, bool makeMissing, const std::vector<FileHandle>& inputs);

  // True when fileName in the folder is the open file, by that name or a link.
  bool Names(const std::string& fileName, FileHandle file) const;

  // True when fileName in the folder is any of files, by that name or a link.
  bool NamesAny(const std::string& fileName, const std::vector<FileHandle>& files) const;

  // Closes the folder and forgets the paths it has opened.
  void Close();

 private:
  friend class RunFile;
  std::string path_;
  OutputFolder folder_;
  // Whose leftovers are gone: a folder opened again holds only this run's
  // files and other live runs'.
  std::set<std::string> clearedPaths_;
};

// One file the run writes, reported under the path the console shows.
class RunFile {
 public:
  // Starts fileName in the folder. Gives false, with the report, when the
  // target is not to be replaced (another run holds it, a folder is there);
  // a temporary file that cannot be created ends the run (81), its report led
  // by reportStart.
  bool Start(RunFolder& folder, const std::string& fileName, const std::string& shownPath,
             std::string_view reportStart = {});

  // Where the file's bytes go; a write's failure is the caller's to end with.
  ByteSink& Sink() { return file_; }

  // Ends the run with the report on a failed write of this file (82).
  [[noreturn]] void EndWithWriteFailure(int ioCode) const;

  // Closes the file (a failed close ends the run, 83), puts it in place, and
  // then shows done; false, with the report and the file abandoned, when it
  // cannot go there.
  bool Finish(std::string_view done);

  // Removes the unfinished file.
  void Abandon() { file_.Abandon(); }

 private:
  OutputFile file_;
  std::string shownPath_;
};

// The targets of a run, each under its letters folded with the input it is
// written from, so that no later input of the run writes over it.
class RunTargets {
 public:
  // Takes path for the input shown as shownInput: the empty text when path is
  // new to the run, else the report line, led by reportStart, that names the
  // input which took it first.
  std::string Take(const std::string& path, const std::string& shownInput,
                   std::string_view reportStart = kFileReportStart);

 private:
  std::unordered_map<std::string, std::string> inputByTarget_;
};
