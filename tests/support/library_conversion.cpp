// SPDX-License-Identifier: MIT
// Whole runs of slb2dxf inside the calling process.
#include "tests/support/library_conversion.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programs/slb2dxf/library_run.h"
#include "tests/support/in_process_run.h"

namespace {

constexpr const char* kScratchStem = "slb2dxf-conversion";
constexpr const char* kLibraryFileName = "/library.SLB";
constexpr const char* kFolderName = "/out";
constexpr mode_t kFolderPermissions = 0755;

struct HarnessState {
  std::string directory;
  std::string libraryPath;
  std::string folderPath;
  std::string program = "slb2dxf";
  std::string folderSwitch = "/D";
  std::string asciiSwitch = "/A";
  std::string extractSwitch = "/S";
  std::string fillSwitch = "/F";
  char* argumentValues[6] = {};
};
HarnessState harness;

void RemoveScratch() {
  ClearConvertedFolder();
  rmdir(harness.folderPath.c_str());
  unlink(harness.libraryPath.c_str());
  rmdir(harness.directory.c_str());
}

}  // namespace

void PrepareLibraryConversions() {
  harness.directory = MakeRunDirectory(kScratchStem);
  harness.libraryPath = harness.directory + kLibraryFileName;
  harness.folderPath = harness.directory + kFolderName;
  if (mkdir(harness.folderPath.c_str(), kFolderPermissions) != 0) {
    throw std::runtime_error("mkdir " + harness.directory + ": " + std::strerror(errno));
  }
  harness.argumentValues[0] = harness.program.data();
  harness.argumentValues[1] = harness.libraryPath.data();
  harness.argumentValues[2] = harness.folderSwitch.data();
  harness.argumentValues[3] = harness.folderPath.data();
  std::atexit(RemoveScratch);
  PrepareInProcessRuns();
}

int ConvertLibrary(std::string_view library, LibraryOutput output) {
  WriteRunInput(harness.libraryPath, library);
  int argumentCount = 4;
  if (output == LibraryOutput::kAsciiDxf) {
    harness.argumentValues[argumentCount++] = harness.asciiSwitch.data();
  } else if (output == LibraryOutput::kSlideFiles) {
    harness.argumentValues[argumentCount++] = harness.extractSwitch.data();
  } else if (output == LibraryOutput::kBinaryDxfWithFills) {
    harness.argumentValues[argumentCount++] = harness.fillSwitch.data();
  }
  harness.argumentValues[argumentCount] = nullptr;
  return RunInProcess(argumentCount, harness.argumentValues, RunLibrary);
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
