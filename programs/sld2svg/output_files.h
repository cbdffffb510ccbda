// SPDX-License-Identifier: MIT
// The files sld2svg writes: each under a temporary name beside its target,
// put in place only when complete, and removed on every other way out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/byte_sink.h"
#include "platform/files.h"

// The exit codes of a run that an output file ends: it could not be created,
// a write failed, the close failed.
constexpr int kNotCreatedExitCode = 81;
constexpr int kWriteFailedExitCode = 82;
constexpr int kCloseFailedExitCode = 83;

// Installs the process-end cleanup that removes the temporary files being
// written, so that no way out leaves a partial file. Call before the first.
void PrepareOutputFiles();

// Makes the folder, once in a run, before the first file goes into it; a
// folder that cannot be made ends the run (81) with its report.
void UseOutputFolder(const std::string& folder);

// One file being written. A file that cannot be created, written or closed
// ends the run (81, 82, 83) with its report.
class OutputFile final : public ByteSink {
 public:
  // Starts the file that will be put at target.
  void Create(const std::string& target);

  // Returns kFileOk or the write's result code, for the writer to hand back.
  int Write(const std::uint8_t* bytes, std::size_t size) override;

  // Ends the run with the report on a failed write of this file (82).
  [[noreturn]] void EndWithWriteFailure(int ioCode) const;

  // Closes the file and puts it at its target, replacing what is there (a
  // symbolic link is replaced, never followed). When that fails, reports it,
  // removes the temporary file and gives false; the old file stays.
  bool PutInPlace();

  // Closes and removes the unfinished file.
  void Abandon();

  bool IsOpen() const { return file_ != kNoFile; }

 private:
  std::string target_;
  std::string temporaryPath_;
  FileHandle file_ = kNoFile;
};
