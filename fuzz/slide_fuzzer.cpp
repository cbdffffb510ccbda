// SPDX-License-Identifier: MIT
// The fuzz target: arbitrary bytes as the slide, through the real run, in
// both DXF forms, with what every run must leave behind checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_target.h"
#include "tests/support/in_process_run.h"
#include "tests/support/slide_conversion.h"
#include "tests/support/slide_format_facts.h"

namespace {

constexpr int kConvertedExitCode = 0;
constexpr int kSlideErrorExitCode = 1;

[[noreturn]] void Broken(const char* what, DxfForm form, long long value) {
  std::fprintf(stderr, "%s DXF: %s (%lld)\n", form == DxfForm::kAscii ? "ASCII" : "binary",
               what, value);
  std::abort();
}

// The last bytes of the DXF file, at most tailSize of them, and its size; -1
// as the size when there is no file.
std::string TailOf(const std::string& path, DxfForm form, std::size_t tailSize,
                   long long* fileSize) {
  *fileSize = -1;
  int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return {};
  struct stat status {};
  if (fstat(file, &status) != 0) Broken("unreadable DXF file", form, 0);
  *fileSize = status.st_size;
  std::size_t size = static_cast<std::size_t>(status.st_size);
  std::string tail(size < tailSize ? size : tailSize, '\0');
  ssize_t got = pread(file, tail.data(), tail.size(), static_cast<off_t>(size - tail.size()));
  close(file);
  if (got != static_cast<ssize_t>(tail.size())) Broken("unreadable DXF file", form, got);
  return tail;
}

// Slide bytes end a run in one of two ways: converted, with the file
// finished, or through the slide report, which leaves either no file (a
// rejected header) or the whole blocks that its writer had sent. Any other
// end is a fault.
void ConvertAndCheck(std::string_view slide, DxfForm form) {
  const int exitCode = ConvertSlide(slide, form);
  const std::string_view end = form == DxfForm::kAscii ? kAsciiDxfEnd : kBinaryDxfEnd;
  long long fileSize = 0;
  const std::string tail = TailOf(ConvertedDxfPath(), form, end.size(), &fileSize);
  if (exitCode == kConvertedExitCode) {
    if (fileSize < 0) Broken("no DXF file", form, 0);
    if (tail != end) Broken("a converted file does not end with EOF", form, fileSize);
  } else if (exitCode == kSlideErrorExitCode) {
    if (fileSize >= 0 && fileSize % static_cast<long long>(kDxfBlockSize) != 0) {
      Broken("a rejected slide left a partial block", form, fileSize);
    }
  } else {
    Broken("unexpected exit code", form, exitCode);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareSlideConversions();
  // The console output of millions of runs goes nowhere.
  SendConsoleNowhere();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view slide(reinterpret_cast<const char*>(data), size);
  ConvertAndCheck(slide, DxfForm::kBinary);
  ConvertAndCheck(slide, DxfForm::kAscii);
  return 0;
}
