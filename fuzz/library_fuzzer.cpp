// SPDX-License-Identifier: MIT
// The library fuzz target: arbitrary bytes as a slide library, through the
// real run of slb2dxf, as binary and ASCII drawings, as binary drawings with
// fills and as extracted slides, and through the real updates of sld2slb, the
// same bytes also as a slide, with what every run must leave behind checked.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fuzz/fuzz_target.h"
#include "programs/common/file_names.h"
#include "programs/common/output_folder.h"
#include "slide/slide_output.h"
#include "slide/slide_reader.h"
#include "slide_library/library_directory.h"
#include "tests/support/in_process_run.h"
#include "tests/support/library_builder.h"
#include "tests/support/library_conversion.h"
#include "tests/support/library_update.h"
#include "tests/support/slide_builder.h"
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
  const std::string_view end =
      output == LibraryOutput::kAsciiDxf ? kAsciiDxfEnd : kBinaryDxfEnd;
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

// ---- Updates.

constexpr int kUpdatedExitCode = 0;
constexpr int kRefusedExitCode = 1;
const std::string kAdded = SlideBuilder().Color(2).Vector(1, 1, 300, 200).End().Bytes();
const std::string kReplacement = SlideBuilder().CommonEndpoint(9, 9).End().Bytes();

[[noreturn]] void UpdateBroken(const char* what, const std::string& detail) {
  std::fprintf(stderr, "update: %s (%s)\n", what, detail.c_str());
  std::abort();
}

std::vector<LibraryEntry> DirectoryOf(std::string_view bytes, DirectoryCheck* check) {
  std::vector<LibraryEntry> entries;
  *check = ReadLibraryDirectory(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                bytes.size(), entries);
  return entries;
}

std::string ExtentOf(std::string_view library, const LibraryEntry& entry) {
  return std::string(library.substr(entry.address, static_cast<std::size_t>(entry.extentSize)));
}

// A name that any file system takes as a file's, so the replacing slide can
// have it.
bool IsPlainName(const std::string& name) {
  for (char character : name) {
    const bool plain = (character >= 'A' && character <= 'Z') ||
                       (character >= 'a' && character <= 'z') ||
                       (character >= '0' && character <= '9') || character == '_';
    if (!plain) return false;
  }
  return !name.empty();
}

// A plain name as a library stores a slide's file name.
std::string PlainNameInUpperCase(std::string name) {
  for (char& character : name) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  return name;
}

// How many files the process holds open, the listing's own left out.
int OpenFileCount() {
  DIR* descriptors = opendir("/proc/self/fd");
  if (descriptors == nullptr) return -1;
  int count = 0;
  while (dirent* entry = readdir(descriptors)) {
    if (entry->d_name[0] != '.') ++count;
  }
  closedir(descriptors);
  return count - 1;
}

// No temporary file stays, and no file stays open, whatever ended the run.
void CheckNothingLeft(int openBefore) {
  for (const std::string& name : UpdateFolderNames()) {
    if (IsTemporaryFileName(name)) UpdateBroken("a temporary file was left", name);
  }
  if (OpenFileCount() != openBefore) UpdateBroken("a file left open", "");
}

// What an update puts in place: a directory that every reader expects (the
// slides in directory order, the first right after it, no gaps), the old
// slides that no name of the run touches, in their order and byte for byte,
// and the named ones as the run gave them.
void CheckUpdated(std::string_view before, const std::vector<LibraryEntry>& oldEntries,
                  const std::string& replaced, const std::string& deleted) {
  const std::string after = UpdateFileBytes("LIB.SLB");
  DirectoryCheck check;
  const std::vector<LibraryEntry> entries = DirectoryOf(after, &check);
  if (check.fault != DirectoryFault::kNone) UpdateBroken("a malformed library written", "");
  std::int64_t address = static_cast<std::int64_t>(LibraryBuilder::kHeaderSize) +
                         static_cast<std::int64_t>(LibraryBuilder::kEntrySize) *
                             static_cast<std::int64_t>(entries.size() + 1);
  for (const LibraryEntry& entry : entries) {
    if (entry.address != address) UpdateBroken("a gap or a slide out of order", entry.name);
    address += entry.extentSize;
  }
  std::vector<std::string> expected;
  std::vector<std::string> expectedBytes;
  const auto expect = [&](const std::string& name, const std::string& bytes) {
    expected.push_back(name);
    expectedBytes.push_back(bytes);
  };
  bool addedInPlace = false;
  bool replacedDone = false;
  for (const LibraryEntry& entry : oldEntries) {
    const std::string folded = AsciiLowerCase(entry.name);
    if (!replaced.empty() && folded == AsciiLowerCase(replaced)) {
      // The replacing slide is stored under its file's name, in upper case.
      if (!replacedDone) expect(PlainNameInUpperCase(replaced), kReplacement);
      replacedDone = true;
    } else if (folded == "added") {
      if (!addedInPlace) expect("ADDED", kAdded);
      addedInPlace = true;
    } else if (deleted.empty() || folded != AsciiLowerCase(deleted)) {
      expect(entry.name, ExtentOf(before, entry));
    }
  }
  if (!addedInPlace) expect("ADDED", kAdded);
  if (entries.size() != expected.size()) UpdateBroken("slides lost or gained", "");
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (entries[index].name != expected[index])
      UpdateBroken("a slide out of its place", expected[index]);
    if (ExtentOf(after, entries[index]) != expectedBytes[index]) {
      UpdateBroken("a slide not byte for byte", expected[index]);
    }
  }
}

// Adds a slide to the library, replaces its first slide when that has a
// plain name and deletes its last when there are more than two: a
// malformed library is refused and stays as it was, a good one is updated.
void UpdateAndCheck(std::string_view library) {
  ClearUpdateFolder();
  const std::string& folder = UpdateFolderPath();
  PlaceUpdateFile("LIB.SLB", library);
  PlaceUpdateFile("ADDED.SLD", kAdded);
  DirectoryCheck check;
  const std::vector<LibraryEntry> entries = DirectoryOf(library, &check);
  std::vector<std::string> arguments = {folder + "/LIB.SLB", folder + "/ADDED.SLD"};
  std::string replaced;
  std::string deleted;
  if (check.fault == DirectoryFault::kNone && !entries.empty()) {
    const std::string& first = entries.front().name;
    if (IsPlainName(first) && AsciiLowerCase(first) != "added") {
      replaced = first;
      PlaceUpdateFile(first + ".SLD", kReplacement);
      arguments.push_back(folder + "/" + first + ".SLD");
    }
    const std::string& last = entries.back().name;
    const std::string folded = AsciiLowerCase(last);
    if (entries.size() > 2 && folded != "added" && folded != AsciiLowerCase(replaced)) {
      deleted = last;
      arguments.insert(arguments.end(), {"/X", last});
    }
  }
  const int openBefore = OpenFileCount();
  const int exitCode = RunLibraryUpdate(arguments);
  CheckNothingLeft(openBefore);
  if (exitCode == kUpdatedExitCode) {
    if (check.fault != DirectoryFault::kNone) UpdateBroken("a malformed library updated", "");
    CheckUpdated(library, entries, replaced, deleted);
  } else if (exitCode == kRefusedExitCode) {
    if (UpdateFileBytes("LIB.SLB") != library)
      UpdateBroken("a refused update changed the library", "");
  } else {
    UpdateBroken("unexpected exit code", std::to_string(exitCode));
  }
}

// The bytes as a slide of a new library: stored exactly when the reader
// reads them to their end record, refused with nothing written otherwise.
void StoreAsSlideAndCheck(std::string_view slide) {
  ClearUpdateFolder();
  const std::string& folder = UpdateFolderPath();
  PlaceUpdateFile("FUZZ.SLD", slide);
  const int openBefore = OpenFileCount();
  const int exitCode = RunLibraryUpdate({folder + "/NEW.SLB", "/N", folder + "/FUZZ.SLD"});
  CheckNothingLeft(openBefore);
  static NoSlideOutput noOutput;
  static SlideReader reader(noOutput);
  reader.UseSlideBytes(reinterpret_cast<const std::uint8_t*>(slide.data()), slide.size());
  const bool isSlide = !reader.ReadSlide().Failed();
  if (exitCode == kUpdatedExitCode && isSlide) {
    if (UpdateFileBytes("NEW.SLB") !=
        LibraryBuilder().Slide("FUZZ", std::string(slide)).Bytes()) {
      UpdateBroken("the slide not stored byte for byte", "");
    }
  } else if (exitCode == kRefusedExitCode && !isSlide) {
    if (!UpdateFileBytes("NEW.SLB").empty()) UpdateBroken("a refused slide left a library", "");
  } else {
    UpdateBroken("a slide stored against the reader's verdict", std::to_string(exitCode));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  PrepareLibraryConversions();
  PrepareLibraryUpdates();
  // The console output of millions of runs goes nowhere.
  SendConsoleNowhere();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view library(reinterpret_cast<const char*>(data), size);
  ConvertAndCheck(library, LibraryOutput::kBinaryDxf);
  ConvertAndCheck(library, LibraryOutput::kAsciiDxf);
  ConvertAndCheck(library, LibraryOutput::kSlideFiles);
  UpdateAndCheck(library);
  StoreAsSlideAndCheck(library);
  ConvertAndCheck(library, LibraryOutput::kBinaryDxfWithFills);
  return 0;
}
