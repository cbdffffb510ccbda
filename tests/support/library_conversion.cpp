// Whole runs of slb2dxf inside the calling process.
#include "tests/support/library_conversion.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "slide_library/library_run.h"
#include "slide_library/slide_library_test_hooks.h"
#include "tests/support/module_reset.h"

namespace {

// Memory-backed where the system has it: a run per input must not wait for a disk.
constexpr const char* kMemoryDirectory = "/dev/shm";
constexpr const char* kScratchName = "/slb2dxf-conversion-XXXXXX";
constexpr const char* kLibraryFileName = "/library.SLB";
constexpr const char* kFolderName = "/out";
constexpr mode_t kFilePermissions = 0644;
constexpr mode_t kFolderPermissions = 0755;

struct ConversionEnded {
  int exitCode;
};

struct HarnessState {
  std::string directory;
  std::string libraryPath;
  std::string folderPath;
  std::string program = "slb2dxf";
  std::string folderSwitch = "/D";
  std::string asciiSwitch = "/A";
  std::string extractSwitch = "/S";
  char* argumentValues[6] = {};
};
HarnessState harness;

[[noreturn]] void ReturnToHarness(int exitCode) { throw ConversionEnded{exitCode}; }

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void RemoveScratch() {
  ClearConvertedFolder();
  rmdir(harness.folderPath.c_str());
  unlink(harness.libraryPath.c_str());
  rmdir(harness.directory.c_str());
}

std::string ScratchParent() {
  struct stat status {};
  if (stat(kMemoryDirectory, &status) == 0 && S_ISDIR(status.st_mode) &&
      access(kMemoryDirectory, W_OK) == 0) {
    return kMemoryDirectory;
  }
  const char* temporary = std::getenv("TMPDIR");
  return temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
}

void WriteLibrary(std::string_view library) {
  int file = open(harness.libraryPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  kFilePermissions);
  if (file < 0) Fail("create " + harness.libraryPath);
  while (!library.empty()) {
    ssize_t written = write(file, library.data(), library.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("write " + harness.libraryPath);
    library.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(file) != 0) Fail("close " + harness.libraryPath);
}

}  // namespace

void PrepareLibraryConversions() {
  std::string pattern = ScratchParent() + kScratchName;
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
  harness.directory = pattern;
  harness.libraryPath = pattern + kLibraryFileName;
  harness.folderPath = pattern + kFolderName;
  if (mkdir(harness.folderPath.c_str(), kFolderPermissions) != 0) Fail("mkdir " + pattern);
  harness.argumentValues[0] = harness.program.data();
  harness.argumentValues[1] = harness.libraryPath.data();
  harness.argumentValues[2] = harness.folderSwitch.data();
  harness.argumentValues[3] = harness.folderPath.data();
  std::atexit(RemoveScratch);
  PrepareFiles();
  SetProcessEndHandler(ReturnToHarness);
}

int ConvertLibrary(std::string_view library, LibraryOutput output) {
  WriteLibrary(library);
  int argumentCount = 4;
  if (output == LibraryOutput::kAsciiDxf) {
    harness.argumentValues[argumentCount++] = harness.asciiSwitch.data();
  } else if (output == LibraryOutput::kSlideFiles) {
    harness.argumentValues[argumentCount++] = harness.extractSwitch.data();
  }
  harness.argumentValues[argumentCount] = nullptr;
  KeepArguments(argumentCount, harness.argumentValues);
  int exitCode = -1;
  try {
    RunLibrary();
  } catch (const ConversionEnded& ended) {
    exitCode = ended.exitCode;
  }
  LibraryRunResetForTest();
  SlideOutputResetForTest();
  ResetConverterModules();
  return exitCode;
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
