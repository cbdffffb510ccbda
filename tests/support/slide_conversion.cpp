// Whole conversions run inside the calling process.
#include "tests/support/slide_conversion.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/run.h"
#include "platform/arguments.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "tests/support/module_reset.h"

namespace {

// Memory-backed where the system has it: a conversion per input must not
// wait for a disk.
constexpr const char* kMemoryDirectory = "/dev/shm";
constexpr const char* kScratchName = "/sld2dxf-conversion-XXXXXX";
constexpr const char* kSlideFileName = "/slide.SLD";
// The run derives "dxf.DXF" from this.
constexpr const char* kDxfArgumentName = "/dxf";
constexpr const char* kDxfFileName = "/dxf.DXF";
constexpr const char* kAsciiSwitch = "/A";
constexpr mode_t kFilePermissions = 0644;

struct ConversionEnded {
  int exitCode;
};

struct HarnessState {
  std::string directory;
  std::string slidePath;
  std::string dxfArgument;
  std::string dxfPath;
  std::string program = "sld2dxf";
  std::string asciiSwitch = kAsciiSwitch;
  char* argumentValues[5] = {};
};
HarnessState harness;

[[noreturn]] void ReturnToHarness(int exitCode) { throw ConversionEnded{exitCode}; }

[[noreturn]] void Fail(const std::string& what) {
  throw std::runtime_error(what + ": " + std::strerror(errno));
}

void RemoveScratch() {
  unlink(harness.slidePath.c_str());
  unlink(harness.dxfPath.c_str());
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

void WriteSlide(std::string_view slide) {
  int file = open(harness.slidePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                  kFilePermissions);
  if (file < 0) Fail("create " + harness.slidePath);
  while (!slide.empty()) {
    ssize_t written = write(file, slide.data(), slide.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) Fail("write " + harness.slidePath);
    slide.remove_prefix(static_cast<std::size_t>(written));
  }
  if (close(file) != 0) Fail("close " + harness.slidePath);
}

}  // namespace

void PrepareSlideConversions() {
  std::string pattern = ScratchParent() + kScratchName;
  if (mkdtemp(pattern.data()) == nullptr) Fail("mkdtemp " + pattern);
  harness.directory = pattern;
  harness.slidePath = pattern + kSlideFileName;
  harness.dxfArgument = pattern + kDxfArgumentName;
  harness.dxfPath = pattern + kDxfFileName;
  harness.argumentValues[0] = harness.program.data();
  harness.argumentValues[1] = harness.slidePath.data();
  harness.argumentValues[2] = harness.dxfArgument.data();
  std::atexit(RemoveScratch);
  PrepareFiles();
  SetProcessEndHandler(ReturnToHarness);
}

int ConvertSlide(std::string_view slide, DxfForm form) {
  WriteSlide(slide);
  // A run that creates no DXF file must not leave the previous one to be judged.
  unlink(harness.dxfPath.c_str());
  const bool ascii = form == DxfForm::kAscii;
  harness.argumentValues[3] = ascii ? harness.asciiSwitch.data() : nullptr;
  KeepArguments(ascii ? 4 : 3, harness.argumentValues);
  int exitCode = -1;
  try {
    RunConversion();
  } catch (const ConversionEnded& ended) {
    exitCode = ended.exitCode;
  }
  ResetConverterModules();
  return exitCode;
}

const std::string& ConvertedSlidePath() { return harness.slidePath; }

const std::string& ConvertedDxfPath() { return harness.dxfPath; }
