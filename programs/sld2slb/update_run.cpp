// SPDX-License-Identifier: MIT
// The run of sld2slb from the banner to the exit code.
#include "programs/sld2slb/update_run.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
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
#include "programs/common/output_folder.h"
#include "programs/common/quiet_run.h"
#include "programs/common/usage.h"
#include "programs/sld2slb/new_library.h"
#include "programs/sld2slb/update_command.h"
#include "programs/sld2slb/update_plan.h"
#include "slide_library/library_directory.h"

namespace {

constexpr std::string_view kLibraryBanner =
    "\r\nAutoCAD Slide --> AutoCAD Slide Library   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage =
    "Pouziti: sld2slb KNIHOVNA [SLIDE[=JMENO] ...] [/X JMENO ...] [/N] [/K] [/Q]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  KNIHOVNA    knihovna slidu (.SLB); chybi-li, vytvori se\r\n"
    "  SLIDE       slide (.SLD) k pridani nebo k nahrazeni slidu stejneho jmena;\r\n"
    "              bez nich a bez /X jmena souboru ze standardniho vstupu\r\n"
    "  =JMENO      jmeno slidu v knihovne; bez nej jmeno souboru (velkymi pismeny)\r\n"
    "  /X JMENO    smazat slidy techto jmen\r\n"
    "  /N          nova knihovna jen z uvedenych slidu\r\n"
    "  /K          slidy s nepouzitelnym jmenem vynechat, ostatni zapsat\r\n"
    "  /Q          potichu: bez uvodu, jen radky o slidech\r\n";
constexpr ProgramTexts kTexts = {"sld2slb", kLibraryBanner, kUsage, kUsageDetails,
                                 kCodePageUsage};
constexpr std::string_view kNoSlideGiven = "\aNeni zadan zadny slide!\r\n";
// With /K a slide whose name cannot stand is reported as skipped.
constexpr std::string_view kSkippedWord = " vynechan";
constexpr std::string_view kNameTooLong = ": jmeno slidu je delsi nez 31 znaku!\r\n";
constexpr std::string_view kNameUnsafe = ": jmeno slidu nelze pouzit!\r\n";
constexpr std::string_view kSameNameAs = ": stejne jmeno slidu jako ";
constexpr std::string_view kAddedAndDeleted = " se ma pridat i smazat!\r\n";
constexpr std::string_view kIsTheLibrary = " je zapisovana knihovna!\r\n";
constexpr std::string_view kCannotOpen = " nelze otevrit! @";
constexpr std::string_view kNotAFile = " neni obycejny soubor!\r\n";
constexpr std::string_view kPastAddressRange = " by presahla 4 GiB!\r\n";

constexpr std::string_view kAddingWords = "Pridavam Slide ";
constexpr std::string_view kIntoWords = " do ";
constexpr std::string_view kReplacingWords = "Nahrazuji Slide ";
constexpr std::string_view kWithFileWords = " souborem ";
constexpr std::string_view kDeletingWords = "Mazu Slide ";
constexpr std::string_view kSlideCountWords = "V knihovne slidu: ";
constexpr std::string_view kAddedWords = ", pridano: ";
constexpr std::string_view kReplacedWords = ", nahrazeno: ";
constexpr std::string_view kDeletedWords = ", smazano: ";
constexpr std::string_view kSkippedWords = ", vynechano: ";

struct RunState {
  RunState() = default;
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  // A run made in process lets go of the slide it was storing; the new
  // library's file lets go of the old library.
  ~RunState() {
    if (slide != kNoFile) CloseFile(slide);
  }

  // Made first, gone last.
  NewLibraryFile newLibrary;
  UpdateCommand command;
  // The slide files as given (without "=NAME"), and the name each gives its slide.
  std::vector<std::string> slideFiles;
  std::vector<std::string> slideNames;
  // The bytes that the library stores for each slide name, in its code page.
  std::vector<std::string> storedSlideNames;
  // The file each slide was found at, and its size then.
  std::vector<std::string> foundFiles;
  std::vector<std::int64_t> foundSizes;
  std::string libraryName;
  // Its name in its folder, and how the console names it in a slide's name.
  std::string libraryFileName;
  std::string shownLibrary;
  // The old library, open and locked by the new library's file, which lets
  // go of it; kNoFile when there is none.
  FileHandle library = kNoFile;
  FileFacts libraryFacts;
  // The slide file being stored; a report that ends the run leaves it open.
  FileHandle slide = kNoFile;
  // The old library's entries, their names as text (NameAsText), and the
  // bytes that it stores for each, which a kept entry keeps.
  std::vector<LibraryEntry> entries;
  std::vector<std::string> storedEntryNames;
  UpdatePlan plan;
  std::size_t addedCount = 0;
  std::size_t replacedCount = 0;
  std::size_t deletedCount = 0;
  // With /K: the slides left out for their names.
  std::size_t skippedCount = 0;
};
// The run in progress: one at a time.
RunState* run = nullptr;

[[noreturn]] void EndWithReport(const std::string& report, int exitCode = kFailureExitCode) {
  ConsoleWrite(report);
  EndProcess(exitCode);
}

// "LIB.SLB(NAME)", as the family names a slide of a library.
std::string ShownSlide(std::string_view name) {
  return ShownLibrarySlide(run->shownLibrary, name);
}

// The slide file as the converter finds its slide: the extension appended
// when the name has none, and then in lower case where file names keep their
// case. A name that holds a NUL names no file the system could open.
int FindSlideFile(std::string_view given, std::string* name, std::int64_t* size) {
  *name = SlideNameFor(given);
  int result = given.find('\0') == std::string::npos ? QueryNamedFileSize(*name, size) : 1;
  if (result != kFileOk && result != 1 && LacksExtension(given)) {
    const std::string lowerCaseName = WithLowerCaseExtension(*name, kSlideExtension.size());
    result = QueryNamedFileSize(lowerCaseName, size);
    if (result == kFileOk) *name = lowerCaseName;
  }
  return result;
}

bool SlideFileExists(std::string_view given) {
  std::string name;
  std::int64_t size = 0;
  return FindSlideFile(given, &name, &size) == kFileOk;
}

// The slides that the command line names or, when it names none and no
// deletion either, the lines of standard input that is not a terminal, one
// slide a line, blank lines skipped; each as its file and its name.
void GatherSlideFiles() {
  std::vector<std::string> given = std::move(run->command.slides);
  if (given.empty() && run->command.deletions.empty() && !InputIsTerminal()) {
    std::string line;
    while (ReadInputLine(&line)) {
      if (!line.empty()) given.push_back(line);
    }
  }
  for (const std::string& slide : given) {
    GivenSlide read = ReadGivenSlide(slide, SlideFileExists, run->command.codePage);
    run->slideFiles.push_back(std::move(read.file));
    run->slideNames.push_back(std::move(read.name));
  }
}

// The slides not marked, in their order.
void KeepUnmarkedSlides(const std::vector<bool>& marked) {
  std::size_t kept = 0;
  for (std::size_t index = 0; index < marked.size(); ++index) {
    if (marked[index]) continue;
    if (kept != index) {
      run->slideFiles[kept] = std::move(run->slideFiles[index]);
      run->slideNames[kept] = std::move(run->slideNames[index]);
      run->storedSlideNames[kept] = std::move(run->storedSlideNames[index]);
    }
    ++kept;
  }
  run->skippedCount += marked.size() - kept;
  run->slideFiles.resize(kept);
  run->slideNames.resize(kept);
  run->storedSlideNames.resize(kept);
}

// Every name that cannot stand in the library is reported, then every clash:
// the run ends, or with /K goes on without those slides.
void CheckSlideNames() {
  const bool keepGoing = run->command.keepGoing;
  const std::string skipped(keepGoing ? kSkippedWord : "");
  std::vector<bool> refused(run->slideNames.size(), false);
  run->storedSlideNames.assign(run->slideNames.size(), std::string());
  for (std::size_t index = 0; index < run->slideNames.size(); ++index) {
    const SlideNameFault fault = CheckSlideName(run->slideNames[index], run->command.codePage,
                                                &run->storedSlideNames[index]);
    if (fault == SlideNameFault::kNone) continue;
    refused[index] = true;
    ConsoleWrite(std::string(kFileReportStart) +
                 ShownPath(SlideNameFor(run->slideFiles[index])) + skipped +
                 std::string(fault == SlideNameFault::kTooLong ? kNameTooLong : kNameUnsafe));
  }
  const bool anyRefused = std::find(refused.begin(), refused.end(), true) != refused.end();
  if (anyRefused && !keepGoing) EndProcess(kFailureExitCode);
  KeepUnmarkedSlides(refused);
  const std::vector<NameClash> clashes = FindNameClashes(run->slideNames);
  std::vector<bool> clashing(run->slideNames.size(), false);
  for (const NameClash& clash : clashes) {
    clashing[clash.later] = true;
    ConsoleWrite(
        std::string(kFileReportStart) + ShownPath(SlideNameFor(run->slideFiles[clash.later])) +
        skipped + std::string(kSameNameAs) +
        ShownPath(SlideNameFor(run->slideFiles[clash.first])) + std::string(kReportLineEnd));
  }
  if (!clashes.empty() && !keepGoing) EndProcess(kFailureExitCode);
  KeepUnmarkedSlides(clashing);
}

// Each slide file found; every file missing is reported before anything is
// opened.
void FindSlideFiles() {
  bool missing = false;
  for (const std::string& given : run->slideFiles) {
    std::string name;
    std::int64_t size = 0;
    const int result = FindSlideFile(given, &name, &size);
    if (result != kFileOk) {
      missing = true;
      ConsoleWrite(std::string(kFileReportStart) + ShownPath(SlideNameFor(given)) +
                   std::string(kNotFound));
    }
    run->foundFiles.push_back(name);
    run->foundSizes.push_back(size);
  }
  if (missing) EndProcess(kFailureExitCode);
}

// As the slides are found: the extension appended when the name has none,
// then in lower case where file names keep their case; nothing at either
// name is a library still to be made, under the first. The library is locked
// from here until the new one is in place.
void OpenLibrary() {
  const std::string& given = run->command.library;
  run->libraryName = NameWithDefaultExtension(given, kLibraryExtension);
  const std::string folder = FolderOf(run->libraryName);
  run->libraryFileName = std::string(FileNamePart(run->libraryName));
  LibraryLock lock = LockLibrary(folder, run->libraryFileName);
  if (lock.ioCode == kFileOk && lock.nothingThere && LacksExtension(given)) {
    const std::string lowerCaseName =
        WithLowerCaseExtension(run->libraryFileName, kLibraryExtension.size());
    const LibraryLock lowerCase = LockLibrary(folder, lowerCaseName);
    if (lowerCase.ioCode != kFileOk || !lowerCase.nothingThere) {
      lock = lowerCase;
      run->libraryName = WithLowerCaseExtension(run->libraryName, kLibraryExtension.size());
      run->libraryFileName = lowerCaseName;
    }
  }
  run->shownLibrary = ShownName(run->libraryFileName);
  run->library = lock.library;
  const std::string shownPath = ShownPath(run->libraryName);
  if (lock.ioCode != kFileOk) {
    EndWithReport(std::string(kFileReportStart) + shownPath + std::string(kCannotOpen) +
                      std::to_string(lock.ioCode) + std::string(kLineEnd),
                  kFileNotCreatedExitCode);
  }
  if (!lock.regularFile) {
    EndWithReport(std::string(kFileReportStart) + shownPath + std::string(kNotAFile),
                  kFileNotCreatedExitCode);
  }
}

// A new library replaces only a library: a mistyped name must not cost a
// drawing or a slide. Its directory may be damaged; nothing of it is kept.
void ReadDirectory() {
  if (run->library == kNoFile) {
    if (!run->command.deletions.empty()) {
      EndWithReport(std::string(kFileReportStart) + ShownPath(run->libraryName) +
                    std::string(kNotFound));
    }
    return;
  }
  const int queried = QueryFileFacts(run->library, &run->libraryFacts);
  if (queried != kFileOk) EndWithRuntimeError(queried);
  const DirectoryCheck check =
      ReadLibraryDirectory(run->library, run->libraryFacts.size, run->entries);
  const bool refused = run->command.newLibrary ? check.fault == DirectoryFault::kNotALibrary ||
                                                     check.fault == DirectoryFault::kReadFailed
                                               : check.fault != DirectoryFault::kNone;
  if (refused) EndWithReport(DirectoryReport(check, run->shownLibrary));
  if (run->command.newLibrary) run->entries.clear();
  for (LibraryEntry& entry : run->entries) {
    run->storedEntryNames.push_back(entry.name);
    entry.name = NameAsText(run->command.codePage, entry.name);
  }
}

void PlanTheUpdate() {
  run->plan = PlanUpdate(run->entries, run->slideNames, run->command.deletions);
  for (std::size_t index : run->plan.unknownDeletions) {
    ConsoleWrite(std::string(kSlideReportStart) + ShownSlide(run->command.deletions[index]) +
                 std::string(kNotFound));
  }
  for (std::size_t index : run->plan.deletionsOfGivenSlides) {
    ConsoleWrite(std::string(kSlideReportStart) + ShownSlide(run->command.deletions[index]) +
                 std::string(kAddedAndDeleted));
  }
  if (!run->plan.unknownDeletions.empty() || !run->plan.deletionsOfGivenSlides.empty()) {
    EndProcess(kFailureExitCode);
  }
}

// The new directory, whole, from the extents kept and the sizes the slides
// were found with: every byte of the new library must lie at a 32-bit
// address, or nothing is written.
std::vector<std::uint8_t> BuildDirectory() {
  LibraryDirectoryWriter directory(run->plan.entryCount);
  for (const UpdateStep& step : run->plan.steps) {
    EntryFault fault = EntryFault::kNone;
    if (step.kind == StepKind::kKeep) {
      fault =
          directory.Add(run->storedEntryNames[step.entry], run->entries[step.entry].extentSize);
    } else if (step.kind != StepKind::kDelete) {
      // An empty slide file holds no slide: the reader says so when it is stored.
      const std::int64_t size = run->foundSizes[step.slide];
      fault = directory.Add(run->storedSlideNames[step.slide], size > 0 ? size : 1);
    }
    if (fault != EntryFault::kNone) {
      EndWithReport(std::string(kLibraryReportStart) + run->shownLibrary +
                    std::string(kPastAddressRange));
    }
  }
  return directory.Bytes();
}

// The slide files that the clean-up of leftovers would take for a killed
// run's, open so that it knows them for inputs.
std::vector<FileHandle> OpenSlidesNamedLikeLeftovers() {
  std::vector<FileHandle> slides;
  for (const std::string& name : run->foundFiles) {
    FileHandle file = kNoFile;
    if (IsTemporaryFileName(FileNamePart(name)) && OpenForReading(name, &file) == kFileOk) {
      slides.push_back(file);
    }
  }
  return slides;
}

// The slide file where it was found; one that has gone since is not found.
FileHandle OpenSlide(std::size_t slide, FileFacts* facts) {
  const std::string& name = run->foundFiles[slide];
  FileHandle file = kNoFile;
  if (OpenFoundFileForReading(name, &file, facts) != kFileOk) {
    EndWithReport(std::string(kFileReportStart) + ShownPath(name) + std::string(kNotFound));
  }
  run->slide = file;
  if (run->library != kNoFile && SameFile(*facts, run->libraryFacts)) {
    EndWithReport(std::string(kFileReportStart) + ShownPath(name) + std::string(kIsTheLibrary));
  }
  return file;
}

void StoreSlide(std::size_t slide, FileHandle file, const FileFacts& facts,
                const std::string& line) {
  StoreGivenSlide(file, facts, ShownPath(run->foundFiles[slide]), run->foundSizes[slide], line);
  run->slide = kNoFile;
  CloseFile(file);
}

void RunStep(const UpdateStep& step) {
  switch (step.kind) {
    case StepKind::kKeep: StoreKeptSlide(run->library, run->entries[step.entry]); break;
    case StepKind::kReplace: {
      FileFacts facts;
      const FileHandle file = OpenSlide(step.slide, &facts);
      StoreSlide(step.slide, file, facts,
                 std::string(kReplacingWords) + ShownSlide(run->entries[step.entry].name) +
                     std::string(kWithFileWords) + ShownPath(run->foundFiles[step.slide]) +
                     std::string(kStepLineEnd));
      ++run->replacedCount;
      break;
    }
    case StepKind::kDelete:
      ConsoleWrite(std::string(kDeletingWords) + ShownSlide(run->entries[step.entry].name) +
                   std::string(kStepLineEnd) + std::string(kDone));
      ++run->deletedCount;
      break;
    case StepKind::kAdd: {
      FileFacts facts;
      const FileHandle file = OpenSlide(step.slide, &facts);
      StoreSlide(step.slide, file, facts,
                 std::string(kAddingWords) + ShownPath(run->foundFiles[step.slide]) +
                     std::string(kIntoWords) + ShownSlide(run->slideNames[step.slide]) +
                     std::string(kStepLineEnd));
      ++run->addedCount;
      break;
    }
  }
}

// The summary counts the slides left out only in a run that may leave some out.
std::string SkippedCountWords() {
  if (!run->command.keepGoing) return {};
  return std::string(kSkippedWords) + std::to_string(run->skippedCount);
}

[[noreturn]] void RunSteps() {
  const auto state = std::make_unique<RunState>();
  run = state.get();
  run->command = ParseUpdateCommand(CommandArguments());
  SetQuietRun(run->command.quiet);
  StartRun(kTexts, Argument(1));
  // A library name must name a file: "" or "dir/" would make a hidden ".SLB".
  if (!run->command.complete || FileNamePart(run->command.library).empty()) {
    EndWithReport(std::string(kBell) + std::string(kUsage));
  }
  GatherSlideFiles();
  // A new library may be empty; an update must change something.
  if (run->slideFiles.empty() && run->command.deletions.empty() && !run->command.newLibrary) {
    EndWithReport(std::string(kNoSlideGiven));
  }
  CheckSlideNames();
  FindSlideFiles();
  OpenLibrary();
  ReadDirectory();
  PlanTheUpdate();
  const std::vector<FileHandle> slidesNamedLikeLeftovers = OpenSlidesNamedLikeLeftovers();
  StartNewLibrary(run->libraryFileName, ShownPath(run->libraryName), BuildDirectory(),
                  slidesNamedLikeLeftovers);
  for (const FileHandle slide : slidesNamedLikeLeftovers) CloseFile(slide);
  for (const UpdateStep& step : run->plan.steps) {
    EndIfBreakPending();
    RunStep(step);
  }
  FinishNewLibrary(std::string(kSlideCountWords) + std::to_string(run->plan.entryCount) +
                   std::string(kAddedWords) + std::to_string(run->addedCount) +
                   std::string(kReplacedWords) + std::to_string(run->replacedCount) +
                   std::string(kDeletedWords) + std::to_string(run->deletedCount) +
                   SkippedCountWords() + std::string(kLineEnd));
  EndProcess(run->skippedCount == 0 ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

// A run that cannot have the memory its names and directory take ends with a
// report, not a crash, and the process end removes its temporary file. The
// run's state, the new library's stage among it, lives on the heap and goes
// with a run made in process.
void RunUpdate() { RunReportingOutOfMemory(RunSteps); }
