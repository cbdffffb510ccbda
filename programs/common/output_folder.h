// SPDX-License-Identifier: MIT
// The one way a program writes an output file: into a folder opened once,
// under a temporary name of the run's own, created exclusively and locked
// while written, and renamed over the target, whose lock it holds (taken,
// then checked to be the file the name leads to), when complete; a rename to
// a name that was free refuses to replace whatever came there meanwhile. Nothing that is an
// input or another live run's file is removed or replaced.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/files.h"

// The temporary name of a run's file for target: "TARGET.P-N-C.sld2dxf-tmp",
// P the process number, N a count of the process's names and C a check code
// of what precedes it, TARGET cut (at a character) so that the whole has at
// most longestNameSize bytes.
std::string TemporaryFileName(std::string_view target, std::uint32_t processNumber,
                              std::uint32_t count, std::size_t longestNameSize);

// True when name is a temporary file of this module (any program's, any
// run's), its check code included.
bool IsTemporaryFileName(std::string_view name);

// Removes the temporary file of every OutputFile of the process that is still
// being written and lets go of its locks; for the process end's clean-up, so
// that no way out (a failure, a break, SIGTERM) leaves one.
void RemoveTemporaryFiles();

// The folder a run writes into, held open from Open to Close.
class OutputFolder {
 public:
  OutputFolder() = default;
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Opens the folder at name, made first when missing and makeMissing says so;
  // a symbolic link at the name is refused (ENOTDIR), "lnk/" and "lnk/." as
  // "lnk" is. Returns kFileOk or the system's error.
  int Open(const std::string& name, bool makeMissing);

  // Removes every temporary file in the folder that no live run holds (one
  // whose lock can be taken), a killed run's leftover whatever it was for,
  // never one that is any of inputs, and nothing else. Call after Open,
  // before the first file.
  void RemoveLeftovers(const std::vector<FileHandle>& inputs);

  // True when name in the folder is the open file, by that name or through a
  // link: putting a file in place there would replace it.
  bool Names(const std::string& name, FileHandle file) const;

  bool IsOpen() const { return handle_.handle != kNoFile; }

  // Lets go of the folder; the files being written in it must be done first.
  void Close();

 private:
  friend class OutputFile;
  FolderHandle handle_;
};

// The step of an OutputFile that failed.
enum class OutputStep {
  kNone,
  kLockTarget,   // another run holds the target's lock (the system's code)
  kCreate,       // the temporary file cannot be created
  kClose,        // the close reported a failure
  kPermissions,  // the target's permission bits cannot be given to the file
  kReplace,      // the rename into place failed (a folder at the target)
};

struct OutputResult {
  OutputStep step = OutputStep::kNone;
  int code = kFileOk;
  bool Failed() const { return code != kFileOk; }
};

struct OutputOptions {
  // The new file gets the permission bits of the file it replaces.
  bool keepTargetPermissions = false;
  // Where nothing was at the target when the file started, it goes in place
  // only while the name is still free: a file that appeared there meanwhile
  // is another run's work and is never replaced (kReplace, kNameTaken).
  bool onlyWhileFree = false;
};

// One output file, from Start through PutInPlace (or Abandon); one at a time
// per object. The bytes go to a temporary file of its own beside the target.
class OutputFile final : public ByteSink {
 public:
  OutputFile() = default;
  ~OutputFile() { Abandon(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Takes the lock of the file now at name in the folder, for a program that
  // reads the target before it replaces it; held until PutInPlace or Abandon.
  // Nothing to lock (no regular file there) is no failure. A file whose lock
  // another run holds is refused (kLockTarget) and stays untouched.
  OutputResult LockTarget(OutputFolder& folder, const std::string& name);

  // The target locked by LockTarget or Start, open for reading; kNoFile when
  // none was there.
  FileHandle Target() const { return target_; }

  // What LockTarget or Start found at the target's name: a program that
  // replaces only a regular file refuses a link, a pipe or a device there.
  FoundFile TargetFound() const { return targetFound_; }

  // Starts the file that will be name in the folder: the target's lock taken
  // (unless LockTarget took it; refused as LockTarget is) and a temporary file
  // of the run's own created, locked. A failure leaves nothing behind.
  OutputResult Start(OutputFolder& folder, const std::string& name, OutputOptions options = {});

  // Appends bytes to the temporary file (ByteSink).
  int Write(const std::uint8_t* bytes, std::size_t size) override;

  // Makes the file ready to go in place, everything that can fail but the
  // rename itself: the close's report, the target's lock (a file that
  // appeared meanwhile), its permission bits, a folder at the target. A
  // failure leaves the file for Abandon.
  OutputResult Complete();

  // Renames the file over the target while both locks are held, then closes
  // both; the program shows that the file is done only after this. A failure
  // leaves the file for Abandon.
  OutputResult PutInPlace();

  // Removes the temporary file and lets go of every lock; nothing when no
  // file is being written. Never fails.
  void Abandon();

  // True from Start until PutInPlace or Abandon.
  bool IsStarted() const { return temporary_ != kNoFile; }

 private:
  friend void RemoveTemporaryFiles();
  void Enlist();
  void Delist();
  OutputResult LockFoundTarget();
  void ReleaseTarget();
  // True when the target was free at the start and must stay so.
  bool StaysFree() const;

  OutputFolder* folder_ = nullptr;
  std::string targetName_;
  std::string temporaryName_;
  FileHandle temporary_ = kNoFile;
  FileHandle target_ = kNoFile;
  FoundFile targetFound_ = FoundFile::kNothing;
  bool targetLooked_ = false;
  OutputOptions options_;
  // The files being written, for RemoveTemporaryFiles.
  OutputFile* previous_ = nullptr;
  OutputFile* next_ = nullptr;
};
