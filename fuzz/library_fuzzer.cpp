// SPDX-License-Identifier: MIT
// The library fuzz target: arbitrary bytes as a slide library, through the
// real run of slb2dxf, as binary and ASCII drawings, as binary drawings with
// fills and as extracted slides, with what every run must leave behind checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_target.h"
#include "tests/support/in_process_run.h"
#include "tests/support/library_conversion.h"
#include "tests/support/slide_format_facts.h"

namespace {

constexpr int kWrittenExitCode = 0;
constexpr int kNotWrittenExitCode = 1;
constexpr std::string_view kTemporarySuffix = ".sld2dxf-tmp";

const char* OutputName(LibraryOutput output) {
  switch (output) {
    case LibraryOutput::kBinaryDxf: return "binary DXF";
    case LibraryOutput::kAsciiDxf: return "ASCII DXF";
    case LibraryOutput::kSlideFiles: return "slide files";
    case LibraryOutput::kBinaryDxfWithFills: return "binary DXF with fills";
  }
  return "?";
}

[[noreturn]] void Broken(const char* what, LibraryOutput output, const std::string& detail) {
  std::fprintf(stderr, "%s: %s (%s)\n", OutputName(output), what, detail.c_str());
  std::abort();
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string TailOf(const std::string& path, std::size_t tailSize) {
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) return {};
  const auto size = static_cast<std::size_t>(status.st_size);
  std::string tail(size < tailSize ? size : tailSize, '\0');
  const ssize_t got =
      pread(file, tail.data(), tail.size(), static_cast<off_t>(size - tail.size()));
  close(file);
  return got == static_cast<ssize_t>(tail.size()) ? tail : std::string();
}

// Whatever the library holds, a run writes whole files only: no temporary
// file is left, every drawing is finished, and every file is named as a slide
// of the library becomes one.
void ConvertAndCheck(std::string_view library, LibraryOutput output) {
  const int exitCode = ConvertLibrary(library, output);
  if (exitCode != kWrittenExitCode && exitCode != kNotWrittenExitCode) {
    Broken("unexpected exit code", output, std::to_string(exitCode));
  }
  const std::string& folderPath = ConvertedFolderPath();
  DIR* folder = opendir(folderPath.c_str());
  if (folder == nullptr) Broken("no output folder", output, folderPath);
  const std::string_view extension = output == LibraryOutput::kSlideFiles ? ".SLD" : ".DXF";
  const std::string_view end = output == LibraryOutput::kAsciiDxf ? kAsciiDxfEnd : kBinaryDxfEnd;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (EndsWith(name, kTemporarySuffix)) Broken("a temporary file was left", output, name);
    if (!EndsWith(name, extension)) Broken("a file of another kind", output, name);
    if (output != LibraryOutput::kSlideFiles &&
        TailOf(folderPath + "/" + name, end.size()) != end) {
      Broken("an unfinished drawing", output, name);
    }
  }
  closedir(folder);
  ClearConvertedFolder();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareLibraryConversions();
  // The console output of millions of runs goes nowhere.
  SendConsoleNowhere();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view library(reinterpret_cast<const char*>(data), size);
  ConvertAndCheck(library, LibraryOutput::kBinaryDxf);
  ConvertAndCheck(library, LibraryOutput::kAsciiDxf);
  ConvertAndCheck(library, LibraryOutput::kSlideFiles);
  ConvertAndCheck(library, LibraryOutput::kBinaryDxfWithFills);
  return 0;
}
