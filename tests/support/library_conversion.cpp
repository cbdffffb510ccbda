// SPDX-License-Identifier: MIT
// Whole runs of slb2dxf inside the calling process.
#include "tests/support/library_conversion.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/slb2dxf/library_run.h"
#include "tests/support/in_process_run.h"

namespace {

// Converts slide libraries by running RunLibrary in process, over and over, against one scratch
// directory. The file-wide harness holds the program and the output folder's path;
// PrepareLibraryConversions fills it, and the other functions rely on that. Output files pile up
// from run to run until the folder is cleared.
constexpr const char* kFolderName = "/out";
constexpr mode_t kFolderPermissions = 0755;

struct HarnessState {
  std::unique_ptr<InProcessProgram> program;
  std::string folderPath;
};
HarnessState harness;

// rmdir removes only empty directories, so the order goes from the inside out: the converted
// files, their folder, the library, then the scratch directory.
void RemoveScratch() {
  ClearConvertedFolder();
  rmdir(harness.folderPath.c_str());
  unlink(harness.program->InputPath().c_str());
  rmdir(harness.program->Directory().c_str());
}

}  // namespace

void PrepareLibraryConversions() {
  harness.program =
      std::make_unique<InProcessProgram>("slb2dxf", "slb2dxf-conversion", "library.SLB");
  harness.folderPath = harness.program->Directory() + kFolderName;
  if (mkdir(harness.folderPath.c_str(), kFolderPermissions) != 0) {
    throw std::runtime_error("mkdir " + harness.folderPath + ": " + std::strerror(errno));
  }
  // Registered after harness was constructed, so the removal runs before its destructor and can
  // still read the paths.
  std::atexit(RemoveScratch);
}

int ConvertLibrary(std::string_view library, LibraryOutput output) {
  // kBinaryDxf adds no switch; kAsciiDxf, for example, gives "/D FOLDER /A" after the program and
  // the library.
  std::vector<std::string> arguments = {"/D", harness.folderPath};
  if (output == LibraryOutput::kAsciiDxf) {
    arguments.emplace_back("/A");
  } else if (output == LibraryOutput::kSlideFiles) {
    arguments.emplace_back("/S");
  } else if (output == LibraryOutput::kBinaryDxfWithFills) {
    arguments.emplace_back("/F");
  }
  return harness.program->Run(library, arguments, RunLibrary);
}

const std::string& ConvertedFolderPath() { return harness.folderPath; }

void ClearConvertedFolder() {
  DIR* folder = opendir(harness.folderPath.c_str());
  if (folder == nullptr) return;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") unlink((harness.folderPath + "/" + name).c_str());
  }
  closedir(folder);
}
