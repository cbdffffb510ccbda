// SPDX-License-Identifier: MIT
// The run of slb2dxf from the banner to the exit code.
#include "programs/slb2dxf/library_run.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/command_line.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/exit_codes.h"
#include "programs/common/file_names.h"
#include "programs/common/library_report.h"
#include "programs/common/memory_report.h"
#include "programs/common/named_file.h"
#include "programs/common/quiet_run.h"
#include "programs/common/usage.h"
#include "programs/slb2dxf/library_command.h"
#include "programs/slb2dxf/slide_files.h"
#include "slide_library/library_directory.h"

namespace {

constexpr std::string_view kUsage =
    "Pouziti: slb2dxf KNIHOVNA [JMENO ...] [/A] [/F] [/L] [/Q] [/S] [/D ADRESAR]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  KNIHOVNA    knihovna slidu (.SLB)\r\n"
    "  JMENO       jen slidy techto jmen; bez nich vsechny\r\n"
    "  /A          DXF v ASCII misto binarniho\r\n"
    "  /F          vyplne take jako entity SOLID\r\n"
    "  /L          jen vypis slidu, nic se nezapise\r\n"
    "  /Q          potichu: bez uvodu a bez procent, jen radky o slidech\r\n"
    "  /S          slidy jako soubory .SLD misto DXF\r\n"
    "  /D ADRESAR  adresar pro soubory; bez nej adresar vedle knihovny\r\n";
constexpr ProgramTexts kTexts = {"slb2dxf", kBanner, kUsage, kUsageDetails, kCodePageUsage};

constexpr std::string_view kListNameHeading = "Jmeno";
constexpr std::string_view kListAddressHeading = "Adresa";
constexpr std::string_view kListSizeHeading = "Velikost";
constexpr std::string_view kListCountWords = "Pocet slidu: ";
constexpr std::size_t kListNameWidth = 32;
constexpr std::size_t kListNumberWidth = 10;

struct RunState {
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  // The run never closes the library; a run made in process lets go of it
  // when it is done.
  ~RunState() {
    if (library != kNoFile) CloseFile(library);
  }

  LibraryCommand command;
  std::string libraryName;
  // How the conversion line names the library: its file-name part, as shown.
  std::string shownLibrary;
  std::string directory;
  FileHandle library = kNoFile;
  std::vector<LibraryEntry> entries;
  std::vector<bool> selected;
  bool nameUnknown = false;
  std::size_t writtenCount = 0;
  // Of the slides written, with /F.
  FillCounts fills;
  std::size_t notWrittenCount = 0;
  SlideFiles files;
};
// The run in progress: one at a time.
RunState* run = nullptr;

[[noreturn]] void EndWithReport(const std::string& report) {
  ConsoleWrite(report);
  EndProcess(kFailureExitCode);
}

// As the converter finds a slide: the extension appended when the name has
// none, and then in lower case where file names keep their case.
void OpenLibrary(const std::string& given) {
  if (OpenNamedFile(given, kLibraryExtension, &run->libraryName, &run->library) != kFileOk) {
    EndWithReport(std::string(kFileReportStart) + ShownPath(run->libraryName) +
                  std::string(kNotFound));
  }
}

void ReadDirectory() {
  std::int64_t librarySize = 0;
  const int sizeResult = QueryFileSize(run->library, &librarySize);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  const DirectoryCheck check = ReadLibraryDirectory(run->library, librarySize, run->entries);
  if (check.fault != DirectoryFault::kNone) {
    EndWithReport(DirectoryReport(check, ShownPath(run->libraryName)));
  }
  // The run never writes the directory back: its names can be text from here on.
  for (LibraryEntry& entry : run->entries)
    entry.name = NameAsText(run->command.codePage, entry.name);
}

// "LIB(NAME)", as the console names a slide of the library.
std::string ShownSlide(std::string_view name) {
  return ShownLibrarySlide(run->shownLibrary, name);
}

// Names match ignoring case, as CAD programs look slides up; a name that
// matches nothing is reported, once, and the others still count.
void SelectSlides() {
  const bool everySlide = run->command.names.empty();
  run->selected.assign(run->entries.size(), everySlide);
  if (everySlide) return;
  std::unordered_map<std::string, std::vector<std::size_t>> entriesByName;
  for (std::size_t index = 0; index < run->entries.size(); ++index) {
    entriesByName[CaseFoldedName(run->entries[index].name)].push_back(index);
  }
  std::unordered_set<std::string> reported;
  for (const std::string& name : run->command.names) {
    const std::string folded = CaseFoldedName(name);
    const auto found = entriesByName.find(folded);
    if (found != entriesByName.end()) {
      for (std::size_t index : found->second) run->selected[index] = true;
      continue;
    }
    run->nameUnknown = true;
    if (reported.insert(folded).second) {
      ConsoleWrite(std::string(kSlideReportStart) + ShownSlide(name) + std::string(kNotFound));
    }
  }
}

// A column is at least width wide and always a blank apart from its
// neighbour: a wider text (a size of ten digits, a name with escapes) pushes
// the rest of its row along instead of running into it. A name of letters
// beyond ASCII takes a column for each of them, not for each byte.
std::string LeftAligned(std::string text, std::size_t width) {
  const std::size_t shownWidth = ShownWidth(text);
  text.append(shownWidth < width ? width - shownWidth : 1, ' ');
  return text;
}

std::string RightAligned(const std::string& text, std::size_t width) {
  return std::string(text.size() < width ? width - text.size() : 1, ' ') + text;
}

[[noreturn]] void ListSlides() {
  ConsoleWrite(LeftAligned(std::string(kListNameHeading), kListNameWidth) +
               RightAligned(std::string(kListAddressHeading), kListNumberWidth) +
               RightAligned(std::string(kListSizeHeading), kListNumberWidth) +
               std::string(kLineEnd));
  std::size_t listedCount = 0;
  for (std::size_t index = 0; index < run->entries.size(); ++index) {
    if (!run->selected[index]) continue;
    const LibraryEntry& entry = run->entries[index];
    ConsoleWrite(LeftAligned(ShownName(entry.name), kListNameWidth) +
                 RightAligned(std::to_string(entry.address), kListNumberWidth) +
                 RightAligned(std::to_string(entry.extentSize), kListNumberWidth) +
                 std::string(kLineEnd));
    ++listedCount;
  }
  ConsoleWrite(std::string(kListCountWords) + std::to_string(listedCount) +
               std::string(kLineEnd));
  EndProcess(run->nameUnknown ? kFailureExitCode : kSuccessExitCode);
}

// Only a name that is safe everywhere becomes a file, and of names that would
// be one file where case is ignored only the first.
bool MayWrite(std::size_t index, std::unordered_map<std::string, std::size_t>& firstByName) {
  const LibraryEntry& entry = run->entries[index];
  if (!IsSafeFileName(entry.name)) {
    ConsoleWrite(std::string(kSlideReportStart) + ShownSlide(entry.name) +
                 std::string(kSkippedUnsafeName));
    return false;
  }
  const auto [first, isFirst] = firstByName.emplace(CaseFoldedName(entry.name), index);
  if (isFirst) return true;
  ConsoleWrite(std::string(kSlideReportStart) + ShownSlide(entry.name) +
               std::string(kSkippedSameNameAs) + ShownName(run->entries[first->second].name) +
               std::string(kReportLineEnd));
  return false;
}

bool WriteSlide(const LibraryEntry& entry) {
  run->files.UseOutputDirectory(run->directory, run->library);
  const std::string_view extension = run->command.extract ? kSlideExtension : kDxfExtension;
  const std::string fileName = entry.name + std::string(extension);
  const std::string path = ShownPath(PathInFolder(run->directory, fileName));
  // Putting the file in place would replace the library itself.
  if (run->files.OutputNamesFile(fileName, run->library)) {
    ConsoleWrite(std::string(kFileReportStart) + path + std::string(kIsTheSourceLibrary));
    return false;
  }
  if (run->command.extract)
    return run->files.WriteSlideCopy(run->library, entry, ShownSlide(entry.name), fileName,
                                     path);
  return run->files.WriteSlideDxf(run->library, entry, ShownSlide(entry.name), fileName, path);
}

[[noreturn]] void WriteSlides() {
  const bool drawFills = run->command.fills && !run->command.extract;
  run->files.Prepare(run->command.asciiDxf, drawFills);
  std::unordered_map<std::string, std::size_t> firstByName;
  for (std::size_t index = 0; index < run->entries.size(); ++index) {
    if (!run->selected[index]) continue;
    const bool written = MayWrite(index, firstByName) && WriteSlide(run->entries[index]);
    ++(written ? run->writtenCount : run->notWrittenCount);
    if (written && drawFills) run->fills += run->files.SlideFillCounts();
  }
  ConsoleWrite(WrittenSummary(run->writtenCount, run->notWrittenCount));
  if (drawFills) ConsoleWrite(FillSummary(run->fills));
  const bool allWritten = run->notWrittenCount == 0 && !run->nameUnknown;
  EndProcess(allWritten ? kSuccessExitCode : kFailureExitCode);
}

// The run itself; RunLibrary catches an allocation that fails anywhere in it.
[[noreturn]] void RunSteps() {
  const auto state = std::make_unique<RunState>();
  run = state.get();
  run->command = ParseLibraryCommand(CommandArguments());
  SetQuietRun(run->command.quiet);
  StartRun(kTexts, Argument(1));
  if (!run->command.complete) EndWithReport(std::string(kBell) + std::string(kUsage));
  OpenLibrary(run->command.library);
  run->shownLibrary = ShownName(FileNamePart(run->libraryName));
  run->directory = run->command.directory.empty() ? DefaultDirectoryFor(run->libraryName)
                                                  : run->command.directory;
  ReadDirectory();
  SelectSlides();
  if (run->command.list) ListSlides();
  WriteSlides();
}

}  // namespace

// A library of a million entries takes some two hundred megabytes of memory:
// a run that cannot have them ends with a report, not a crash, and the
// process end removes its temporary file. The run's state, the buffers among
// it, lives on the heap and goes with a run made in process.
void RunLibrary() { RunReportingOutOfMemory(RunSteps); }
