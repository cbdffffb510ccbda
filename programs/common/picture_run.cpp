// SPDX-License-Identifier: MIT
// The run of a picture program from the banner to the exit code.
#include "programs/common/picture_run.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/process_end.h"
#include "programs/common/command_line.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/exit_codes.h"
#include "programs/common/file_names.h"
#include "programs/common/gallery_page.h"
#include "programs/common/library_report.h"
#include "programs/common/memory_report.h"
#include "programs/common/named_file.h"
#include "programs/common/output_folder.h"
#include "programs/common/picture_command.h"
#include "programs/common/picture_drawing.h"
#include "programs/common/quiet_run.h"
#include "programs/common/run_output.h"
#include "programs/common/slide_report.h"
#include "programs/common/usage.h"
#include "slide/slide_reader.h"
#include "slide_library/library_directory.h"

namespace {

constexpr std::string_view kDrawingWords = "Kreslim Slide ";
constexpr std::string_view kCurrentFolderHeading = "./";
constexpr std::string_view kGalleryWords = "Zapisuji galerii do souboru ";
constexpr std::string_view kDrawnWords = "Nakresleno slidu: ";
constexpr std::string_view kNotDrawnWords = ", nenakresleno: ";

// Between the two names that a name without an extension is tried with.
constexpr std::string_view kNeitherWords = " ani ";

constexpr std::string_view kGalleryName = "index.html";
constexpr std::string_view kGalleryExtension = ".html";
constexpr std::string_view kLibraryReportStart = "\aKnihovna ";
constexpr std::string_view kLibraryEmpty = " je prazdna!\r\n";
// One slide of a library, as the gallery and the console name it: LIB.SLB(NAME).
constexpr char kSlideNameStart = '(';
constexpr char kSlideNameEnd = ')';

enum class InputKind { kSlide, kLibrary };

// A file the run reads that a picture or the gallery could replace, kept
// open so that every target can be checked against it.
struct KeptInput {
  FileHandle file = kNoFile;
  InputKind kind = InputKind::kSlide;
};

struct RunState {
  explicit RunState(const PictureProgram& given) : program(given), drawing(given.drawing) {}
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
  // An in-process run's inputs are closed when it is done; a process that
  // ends takes them with it.
  ~RunState() {
    for (const KeptInput& kept : keptInputs) CloseFile(kept.file);
  }

  const PictureProgram& program;
  PictureDrawing& drawing;
  PictureCommand command;
  Paper paper = Paper::kBlack;
  PictureLook look;
  // A name was not found, a library or folder could not be read.
  bool somethingMissed = false;
  std::size_t drawnCount = 0;
  std::size_t notDrawnCount = 0;
  RunTargets targets;
  std::vector<KeptInput> keptInputs;
  // The folder given has been made.
  bool directoryMade = false;
  RunFolder pictureFolder;
  RunFile pictureFile;
  RunFolder galleryFolder;
  RunFile galleryFile;
  bool galleryStarted = false;
  GalleryPage gallery;
  std::string galleryPath;
};
// The run in progress: one at a time.
RunState* run = nullptr;

// The extension after the last "." of the file-name part, with its dot.
std::string_view ExtensionOf(std::string_view name) {
  const std::string_view fileName = FileNamePart(name);
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

// Told by the first bytes; a file that is neither goes by its extension, so
// that it gets the report of what it was named as.
InputKind KindOf(FileHandle file, std::string_view name) {
  std::uint8_t start[kLibraryStartSize] = {};
  std::size_t startSize = 0;
  while (startSize < sizeof start) {
    std::size_t count = 0;
    if (ReadBlock(file, start + startSize, sizeof start - startSize, &count) != kFileOk ||
        count == 0) {
      break;
    }
    startSize += count;
  }
  InputKind kind = EndsWithIgnoringCase(ExtensionOf(name), kLibraryExtension)
                       ? InputKind::kLibrary
                       : InputKind::kSlide;
  if (StartsAsLibrary(start, startSize)) kind = InputKind::kLibrary;
  if (StartsAsSlide(start, startSize)) kind = InputKind::kSlide;
  // A file that cannot be read back from its start reads as a damaged slide.
  if (SeekFile(file, 0) != kFileOk) kind = InputKind::kSlide;
  return kind;
}

// Names that the run could write over, or remove as a killed run's
// leftover, are opened before anything is written or removed.
void KeepInputsNamedLikeOutputs() {
  for (const std::string& name : run->command.names) {
    // The endings a picture or the gallery has, compared ignoring case.
    const bool likeOutput = EndsWithIgnoringCase(name, run->program.extension) ||
                            EndsWithIgnoringCase(name, kGalleryExtension) ||
                            IsTemporaryFileName(FileNamePart(name));
    if (!likeOutput || IsFolder(name)) continue;
    KeptInput kept;
    if (OpenForReading(name, &kept.file) != kFileOk) continue;
    kept.kind = KindOf(kept.file, name);
    run->keptInputs.push_back(kept);
  }
}

// The inputs that an output folder must not lose: the file being read and
// those kept open.
std::vector<FileHandle> InputFiles(FileHandle input) {
  std::vector<FileHandle> inputs;
  if (input != kNoFile) inputs.push_back(input);
  for (const KeptInput& kept : run->keptInputs) inputs.push_back(kept.file);
  return inputs;
}

// The report when fileName in the folder is the input being read or another
// input of the run; empty when it is none.
std::string InputAt(const RunFolder& folder, const std::string& fileName,
                    const std::string& shownPath, FileHandle input, InputKind kind) {
  const auto report = [&](InputKind inputKind) {
    return std::string(kFileReportStart) + shownPath +
           std::string(inputKind == InputKind::kLibrary ? kIsTheSourceLibrary
                                                        : kIsTheSourceSlide);
  };
  if (input != kNoFile && folder.Names(fileName, input)) return report(kind);
  for (const KeptInput& kept : run->keptInputs) {
    if (folder.Names(fileName, kept.file)) return report(kept.kind);
  }
  return {};
}

[[noreturn]] void PictureWriteFailed(int ioCode) {
  run->pictureFile.EndWithWriteFailure(ioCode);
}

[[noreturn]] void GalleryWriteFailed(int ioCode) {
  run->galleryFile.EndWithWriteFailure(ioCode);
}

// Where a picture goes: its folder (made first when missing unless it lies
// beside the slide), its name there, its path as the console shows it, and
// its link from the gallery's folder.
struct PictureTarget {
  std::string folder;
  bool makeFolder = true;
  std::string fileName;
  std::string path;
  std::string link;
};

// The folder given is made before the first folder in it.
void UsePictureFolder(const PictureTarget& target, FileHandle input) {
  const std::vector<FileHandle> inputs = InputFiles(input);
  const std::string& directory = run->command.directory;
  if (!directory.empty() && !run->directoryMade && target.folder != directory) {
    run->pictureFolder.Use(directory, true, inputs);
  }
  run->directoryMade = run->directoryMade || !directory.empty();
  run->pictureFolder.Use(target.folder, target.makeFolder, inputs);
}

void AddTile(std::string_view slideName, const PictureTarget& target) {
  const PictureCounts& counts = run->drawing.Counts();
  GalleryTile tile;
  tile.slideName = slideName;
  tile.picturePath = target.link;
  tile.header = run->drawing.Header();
  tile.pictureSize = run->drawing.NaturalSize(tile.header);
  tile.vectorCount = counts.vectorCount;
  tile.fillCount = counts.fillCount;
  const int written = run->gallery.Tile(tile);
  if (written != kFileOk) GalleryWriteFailed(written);
}

// One slide, at address in the file, drawn into its picture: never over an
// input of the run, and each target once in a run->
void DrawSlidePicture(const std::string& shownSlide, std::string_view slideName,
                      FileHandle file, InputKind inputKind, std::int64_t address,
                      std::int64_t extentSize, const PictureTarget& target) {
  const auto notDrawn = [](const std::string& report) {
    if (!report.empty()) ConsoleWrite(report);
    ++run->notDrawnCount;
  };
  UsePictureFolder(target, file);
  const std::string shownPath = ShownPath(target.path);
  if (const std::string report =
          InputAt(run->pictureFolder, target.fileName, shownPath, file, inputKind);
      !report.empty()) {
    return notDrawn(report);
  }
  if (const std::string report = run->targets.Take(target.path, shownSlide, kSlideReportStart);
      !report.empty()) {
    return notDrawn(report);
  }
  ConsoleWrite(std::string(kDrawingWords) + shownSlide + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  if (SeekFile(file, address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return notDrawn({});
  }
  SlideResult result = run->drawing.ReadHeader(file, extentSize);
  if (result.Failed()) {
    ShowSlideReport(result.failure);
    return notDrawn({});
  }
  if (!run->pictureFile.Start(run->pictureFolder, target.fileName, shownPath)) {
    return notDrawn({});
  }
  result = run->drawing.Draw(run->pictureFile.Sink(), run->look, PictureWriteFailed);
  if (result.Failed()) {
    run->pictureFile.Abandon();
    ShowSlideReport(result.failure);
    return notDrawn({});
  }
  if (!run->pictureFile.Finish(kDone)) return notDrawn({});
  ++run->drawnCount;
  if (run->galleryStarted) AddTile(slideName, target);
}

// The file that /O names, for the one slide of the run.
PictureTarget OutputFileTarget() {
  PictureTarget target;
  target.folder = FolderOf(run->command.outputFile);
  target.makeFolder = false;
  target.fileName = FileNamePart(run->command.outputFile);
  target.path = run->command.outputFile;
  target.link = target.path;
  return target;
}

// PLAN.SLD becomes PLAN with the picture's extension beside it, or in the
// folder given.
void DrawSingleSlide(const std::string& name, FileHandle file) {
  PictureTarget target;
  target.fileName = std::string(NameBeforeExtension(FileNamePart(name))) +
                    std::string(run->program.extension);
  if (!run->command.outputFile.empty()) {
    target = OutputFileTarget();
  } else if (run->command.directory.empty()) {
    target.folder = FolderOf(name);
    target.makeFolder = false;
    target.path = std::string(NameBeforeExtension(name)) + std::string(run->program.extension);
    target.link = target.path;
  } else {
    target.folder = run->command.directory;
    target.path = PathInFolder(run->command.directory, target.fileName);
    target.link = target.fileName;
  }
  DrawSlidePicture(ShownPath(name), FileNamePart(name), file, InputKind::kSlide, 0, kWholeFile,
                   target);
}

// The entries of the library that the run draws: the one named (any letter
// case), else the first alone for /O, else all.
std::vector<LibraryEntry> EntriesToDraw(const std::vector<LibraryEntry>& entries,
                                        std::string_view slideName) {
  if (slideName.empty() && run->command.outputFile.empty()) return entries;
  std::vector<LibraryEntry> chosen;
  for (const LibraryEntry& entry : entries) {
    if (slideName.empty() || AsciiLowerCase(entry.name) == AsciiLowerCase(slideName)) {
      chosen.push_back(entry);
      break;
    }
  }
  return chosen;
}

// DOOR.SLB draws into the folder DOOR beside it, or into DOOR in the folder
// given; only the slide named slideName when there is one.
void DrawLibrary(const std::string& name, FileHandle file, std::string_view slideName) {
  std::int64_t librarySize = 0;
  const int sizeResult = QueryFileSize(file, &librarySize);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  std::vector<LibraryEntry> entries;
  const DirectoryCheck check = ReadLibraryDirectory(file, librarySize, entries);
  if (check.fault != DirectoryFault::kNone) {
    ConsoleWrite(DirectoryReport(check, ShownPath(name)));
    run->somethingMissed = true;
    return;
  }
  const std::string besideLibrary = DefaultDirectoryFor(name);
  const std::string libraryFolder(FileNamePart(besideLibrary));
  const std::string folder = run->command.directory.empty()
                                 ? besideLibrary
                                 : PathInFolder(run->command.directory, libraryFolder);
  const std::string linkFolder = run->command.directory.empty() ? besideLibrary : libraryFolder;
  const std::string shownLibrary = ShownPath(name);
  for (LibraryEntry& entry : entries)
    entry.name = NameAsText(run->command.codePage, entry.name);
  const std::vector<LibraryEntry> drawnEntries = EntriesToDraw(entries, slideName);
  if (drawnEntries.empty()) {
    ConsoleWrite(slideName.empty()
                     ? std::string(kLibraryReportStart) + shownLibrary +
                           std::string(kLibraryEmpty)
                     : std::string(kSlideReportStart) +
                           ShownLibrarySlide(shownLibrary, slideName) + std::string(kNotFound));
    run->somethingMissed = true;
    return;
  }
  for (const LibraryEntry& entry : drawnEntries) {
    const std::string shownSlide = ShownLibrarySlide(shownLibrary, entry.name);
    if (!IsSafeFileName(entry.name)) {
      ConsoleWrite(std::string(kSlideReportStart) + shownSlide +
                   std::string(kSkippedUnsafeName));
      ++run->notDrawnCount;
      continue;
    }
    PictureTarget target;
    target.folder = folder;
    target.fileName = entry.name + std::string(run->program.extension);
    target.path = PathInFolder(folder, target.fileName);
    target.link = PathInFolder(linkFolder, target.fileName);
    if (!run->command.outputFile.empty()) target = OutputFileTarget();
    DrawSlidePicture(shownSlide, entry.name, file, InputKind::kLibrary, entry.address,
                     entry.extentSize, target);
  }
}

// The folder part of a slide's name as given, separator included: ./ for
// none, as a page's links write it, so that the heading reads as a folder.
std::string FolderHeading(const std::string& name) {
  const std::string folder = name.substr(0, name.size() - FileNamePart(name).size());
  return folder.empty() ? std::string(kCurrentFolderHeading) : folder;
}

// A library's tiles stand under its name; loose slides under their folder's,
// so that the slides of one folder, given one by one or as the folder, share
// one grid. A slide named in a library draws as a library of that one slide.
void DrawFile(const std::string& name, FileHandle file, std::string_view slideName = {}) {
  const bool isLibrary = !slideName.empty() || KindOf(file, name) == InputKind::kLibrary;
  if (run->galleryStarted) {
    run->gallery.StartGroup(isLibrary ? name : FolderHeading(name));
  }
  if (isLibrary) {
    DrawLibrary(name, file, slideName);
  } else {
    DrawSingleSlide(name, file);
  }
}

// Its extension is .SLD or .SLB, in any case.
bool IsSlideOrLibraryName(std::string_view name) {
  const std::string extension = AsciiLowerCase(ExtensionOf(name));
  return extension == AsciiLowerCase(kSlideExtension) ||
         extension == AsciiLowerCase(kLibraryExtension);
}

// Its slides and libraries by their extension, in name order; not the folders in it.
void DrawFolder(const std::string& folder) {
  std::vector<std::string> entryNames;
  const int listed = ReadFolderNames(folder, &entryNames);
  if (listed != kFileOk) {
    ConsoleWrite(std::string(kFolderReportStart) + ShownPath(folder) +
                 std::string(kCannotRead) + std::to_string(listed) + std::string(kLineEnd));
    run->somethingMissed = true;
    return;
  }
  std::sort(entryNames.begin(), entryNames.end());
  for (const std::string& entryName : entryNames) {
    if (!IsSlideOrLibraryName(entryName)) continue;
    const std::string path = PathInFolder(folder, entryName);
    if (IsFolder(path)) continue;
    FileHandle file = kNoFile;
    if (const int opened = OpenForReading(path, &file); opened != kFileOk) {
      ConsoleWrite(std::string(kFileReportStart) + ShownPath(path) +
                   (IsMissingFile(opened) ? std::string(kNotFound)
                                          : std::string(kCannotRead) + std::to_string(opened) +
                                                std::string(kLineEnd)));
      run->somethingMissed = true;
      continue;
    }
    DrawFile(path, file);
    CloseFile(file);
  }
}

// LIB.SLB(NAME): the library's name and the slide's, or false when the name
// is not of that form.
bool SplitLibrarySlide(const std::string& given, std::string* library, std::string* slideName) {
  const std::size_t start = given.rfind(kSlideNameStart);
  if (given.empty() || given.back() != kSlideNameEnd || start == std::string::npos ||
      start == 0 || start + 2 >= given.size()) {
    return false;
  }
  *library = given.substr(0, start);
  *slideName = given.substr(start + 1, given.size() - start - 2);
  return true;
}

// A name without an extension is a slide first, then a library, each tried
// in upper and then lower case; a name that opens no file may be a folder,
// or one slide of a library.
void DrawName(const std::string& given) {
  std::string name;
  std::string libraryName;
  std::string library;
  std::string slideName;
  FileHandle file = kNoFile;
  if (OpenNamedFile(given, kSlideExtension, &name, &file) == kFileOk) {
    DrawFile(name, file);
  } else if (LacksExtension(given) &&
             OpenNamedFile(given, kLibraryExtension, &libraryName, &file) == kFileOk) {
    DrawFile(libraryName, file);
  } else if (IsFolder(given)) {
    return DrawFolder(given);
  } else if (SplitLibrarySlide(given, &library, &slideName) &&
             OpenNamedFile(library, kLibraryExtension, &libraryName, &file) == kFileOk) {
    DrawFile(libraryName, file, slideName);
  } else {
    // Both names the run looked for, when it looked for a library too.
    const std::string tried =
        LacksExtension(given)
            ? ShownPath(name) + std::string(kNeitherWords) +
                  ShownPath(NameWithDefaultExtension(given, kLibraryExtension))
            : ShownPath(name);
    ConsoleWrite(std::string(kFileReportStart) + tried + std::string(kNotFound));
    run->somethingMissed = true;
    return;
  }
  CloseFile(file);
}

// A gallery that would replace an input of the run is not written at all.
void StartGallery() {
  const std::string& directory = run->command.directory;
  const std::string folder = directory.empty() ? std::string(kCurrentFolder) : directory;
  run->galleryFolder.Use(folder, !directory.empty(), InputFiles(kNoFile));
  run->directoryMade = !directory.empty();
  run->galleryPath =
      directory.empty() ? std::string(kGalleryName) : PathInFolder(directory, kGalleryName);
  const std::string shownPath = ShownPath(run->galleryPath);
  if (const std::string report = InputAt(run->galleryFolder, std::string(kGalleryName),
                                         shownPath, kNoFile, InputKind::kSlide);
      !report.empty()) {
    ConsoleWrite(report);
    run->somethingMissed = true;
    run->galleryStarted = false;
    return;
  }
  run->galleryStarted =
      run->galleryFile.Start(run->galleryFolder, std::string(kGalleryName), shownPath);
  if (!run->galleryStarted) {
    run->somethingMissed = true;
    return;
  }
  const int written = run->gallery.Begin(run->galleryFile.Sink(), run->paper);
  if (written != kFileOk) GalleryWriteFailed(written);
}

void FinishGallery() {
  const int written = run->gallery.End();
  if (written != kFileOk) GalleryWriteFailed(written);
  ConsoleWrite(std::string(kGalleryWords) + ShownPath(run->galleryPath) +
               std::string(kStepLineEnd));
  if (!run->galleryFile.Finish(kDone)) run->somethingMissed = true;
}

// The program of the run that RunPictures starts.
const PictureProgram* startedProgram = nullptr;

[[noreturn]] void RunSteps() {
  const auto state = std::make_unique<RunState>(*startedProgram);
  run = state.get();
  run->command = ParsePictureCommand(CommandArguments(), run->program.switches);
  SetQuietRun(run->command.quiet);
  const PictureProgram& program = run->program;
  StartRun({program.name, program.banner, program.usage, program.usageDetails, kCodePageUsage},
           Argument(1));
  if (!run->command.complete) {
    ConsoleWrite(std::string(kBell) + std::string(program.usage));
    EndProcess(kFailureExitCode);
  }
  run->paper = run->command.monochrome   ? Paper::kMonochrome
               : run->command.whitePaper ? Paper::kWhite
                                         : Paper::kBlack;
  run->look = {run->paper, run->command.transparent, run->command.size};
  PrepareRunOutput();
  KeepInputsNamedLikeOutputs();
  if (run->command.gallery) StartGallery();
  for (const std::string& name : run->command.names) DrawName(name);
  if (run->galleryStarted) FinishGallery();
  ConsoleWrite(std::string(kDrawnWords) + std::to_string(run->drawnCount) +
               std::string(kNotDrawnWords) + std::to_string(run->notDrawnCount) +
               std::string(kLineEnd));
  const bool allDrawn = run->notDrawnCount == 0 && !run->somethingMissed;
  EndProcess(allDrawn ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

// A run of very many slides holds their pictures' names: a run that cannot
// have the memory for them ends with a report, not a crash, and the process
// end removes its temporary files. The run's state, the slide reader's buffer
// among it, lives on the heap and goes with a run made in process.
void RunPictures(const PictureProgram& program) {
  startedProgram = &program;
  RunReportingOutOfMemory(RunSteps);
}
