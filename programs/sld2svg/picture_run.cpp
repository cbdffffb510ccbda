// SPDX-License-Identifier: MIT
// The run of sld2svg from the banner to the exit code.
#include "programs/sld2svg/picture_run.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/arguments.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/folder_names.h"
#include "platform/process_end.h"
#include "programs/common/console_texts.h"
#include "programs/common/entry_names.h"
#include "programs/common/file_names.h"
#include "programs/common/library_report.h"
#include "programs/common/named_file.h"
#include "programs/common/slide_report.h"
#include "programs/common/usage.h"
#include "programs/sld2svg/gallery_page.h"
#include "programs/sld2svg/output_files.h"
#include "programs/sld2svg/picture_command.h"
#include "programs/sld2svg/picture_drawing.h"
#include "slide/slide_reader.h"
#include "slide_library/library_directory.h"

namespace {

constexpr std::string_view kPictureBanner =
    "\r\nAutoCAD Slide --> SVG   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage = "Pouziti: sld2svg JMENO ... [/D ADRESAR] [/H] [/W]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  JMENO       slide (.SLD), knihovna slidu (.SLB) nebo adresar s nimi\r\n"
    "  /D ADRESAR  adresar pro obrazky a galerii; bez nej obrazky vedle slidu\r\n"
    "  /H          i galerie index.html: vsechny obrazky na jedne strance\r\n"
    "  /W          bily papir: bile pozadi, barva 7 cerne\r\n"
    "  /?          tato napoveda\r\n";

constexpr std::string_view kDrawingWords = "Kreslim Slide ";
constexpr std::string_view kIntoFileWords = " do souboru ";
constexpr std::string_view kLineDots = " ...";
constexpr std::string_view kGalleryWords = "Zapisuji galerii do souboru ";
constexpr std::string_view kDrawnWords = "Nakresleno slidu: ";
constexpr std::string_view kNotDrawnWords = ", nenakresleno: ";

constexpr std::string_view kSlideWord = "\aSlide ";
constexpr std::string_view kUnsafeName =
    " vynechan: jmeno nelze pouzit jako jmeno souboru!\r\n";
constexpr std::string_view kSameNameAs = " vynechan: stejne jmeno jako ";
constexpr std::string_view kReportEnd = "!\r\n";
constexpr std::string_view kIsTheLibrary = " je zdrojova knihovna!\r\n";
constexpr std::string_view kIsTheSlide = " je zdrojovy slide!\r\n";
constexpr std::string_view kFolderWord = "\aAdresar ";
constexpr std::string_view kCannotReadFolder = " nelze cist! @";

constexpr std::string_view kSlideExtensionWord = ".SLD";
constexpr std::string_view kLibraryExtensionWord = ".SLB";
constexpr std::string_view kPictureExtension = ".svg";
constexpr std::string_view kGalleryName = "index.html";
// The file-name endings that a picture or the gallery may have, compared
// ignoring case: an input named so may stand where the run writes.
constexpr std::string_view kWrittenEndings[] = {".svg", ".html"};

// A library's first bytes, and a slide's.
constexpr std::string_view kLibrarySignature = "AutoCAD Slide Library 1.0";
constexpr std::string_view kSlideSignature = "AutoCAD Slide\r\n\x1a";

constexpr int kSuccessExitCode = 0;
constexpr int kFailureExitCode = 1;

enum class InputKind { kSlide, kLibrary };

// A file the run reads that a picture or the gallery could replace, kept
// open so that every target can be checked against it.
struct KeptInput {
  FileHandle file = kNoFile;
  InputKind kind = InputKind::kSlide;
};

struct RunState {
  PictureCommand command;
  SvgPaper paper = SvgPaper::kBlack;
  // A name was not found, a library or folder could not be read.
  bool somethingMissed = false;
  std::size_t drawnCount = 0;
  std::size_t notDrawnCount = 0;
  // Each target of the run, its letters folded, with the slide it is for.
  std::unordered_map<std::string, std::string> slideByTarget;
  std::vector<KeptInput> keptInputs;
  OutputFile pictureFile;
  OutputFile galleryFile;
  GalleryPage gallery;
  std::string galleryPath;
};
RunState run;

std::vector<std::string_view> Arguments() {
  std::vector<std::string_view> arguments;
  for (int position = 1; position <= ArgumentCount(); ++position) {
    arguments.push_back(Argument(position));
  }
  return arguments;
}

bool EndsIgnoringCase(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() &&
         AsciiLowerCase(text.substr(text.size() - ending.size())) == AsciiLowerCase(ending);
}

// The extension after the last "." of the file-name part, with its dot.
std::string_view ExtensionOf(std::string_view name) {
  const std::string_view fileName = FileNamePart(name);
  const std::size_t dot = fileName.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : fileName.substr(dot);
}

// Told by the first bytes; a file that is neither goes by its extension, so
// that it gets the report of what it was named as.
InputKind KindOf(FileHandle file, std::string_view name) {
  std::uint8_t start[kLibrarySignature.size()] = {};
  std::size_t startSize = 0;
  while (startSize < sizeof start) {
    std::size_t count = 0;
    if (ReadBlock(file, start + startSize, sizeof start - startSize, &count) != kFileOk ||
        count == 0) {
      break;
    }
    startSize += count;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(start), startSize);
  InputKind kind = EndsIgnoringCase(ExtensionOf(name), kLibraryExtensionWord)
                       ? InputKind::kLibrary
                       : InputKind::kSlide;
  if (bytes == kLibrarySignature) kind = InputKind::kLibrary;
  if (bytes.substr(0, kSlideSignature.size()) == kSlideSignature) kind = InputKind::kSlide;
  // A file that cannot be read back from its start reads as a damaged slide.
  if (SeekFile(file, 0) != kFileOk) kind = InputKind::kSlide;
  return kind;
}

// Names that the run could write over are opened before anything is written.
void KeepInputsNamedLikeOutputs() {
  for (const std::string& name : run.command.names) {
    const bool likeOutput =
        std::any_of(std::begin(kWrittenEndings), std::end(kWrittenEndings),
                    [&](std::string_view ending) { return EndsIgnoringCase(name, ending); });
    if (!likeOutput || IsFolder(name)) continue;
    KeptInput kept;
    if (OpenForReading(name, &kept.file) != kFileOk) continue;
    kept.kind = KindOf(kept.file, name);
    run.keptInputs.push_back(kept);
  }
}

// The report when target is the input being read or another input of the
// run; empty when it is none.
std::string InputAt(const std::string& target, FileHandle input, InputKind kind) {
  const auto report = [&](InputKind inputKind) {
    return std::string(kFileReportStart) + ShownName(target) +
           std::string(inputKind == InputKind::kLibrary ? kIsTheLibrary : kIsTheSlide);
  };
  if (input != kNoFile && NamesOpenFile(target, input)) return report(kind);
  for (const KeptInput& kept : run.keptInputs) {
    if (NamesOpenFile(target, kept.file)) return report(kept.kind);
  }
  return {};
}

[[noreturn]] void PictureWriteFailed(int ioCode) {
  run.pictureFile.EndWithWriteFailure(ioCode);
}

[[noreturn]] void GalleryWriteFailed(int ioCode) {
  run.galleryFile.EndWithWriteFailure(ioCode);
}

// Where a picture goes: its path, the folder to make first (none beside a
// slide), and its link from the gallery's folder.
struct PictureTarget {
  std::string path;
  std::string folder;
  std::string link;
};

// One slide, at address in the file, drawn into its picture: never over an
// input of the run, and each target once in a run.
void DrawSlide(const std::string& shownSlide, std::string_view slideName, FileHandle file,
               InputKind inputKind, std::int64_t address, std::int64_t extentSize,
               const PictureTarget& target) {
  const auto notDrawn = [](const std::string& report) {
    if (!report.empty()) ConsoleWrite(report);
    ++run.notDrawnCount;
  };
  if (const std::string report = InputAt(target.path, file, inputKind); !report.empty()) {
    return notDrawn(report);
  }
  const auto [first, isFirst] =
      run.slideByTarget.emplace(CaseFoldedName(target.path), shownSlide);
  if (!isFirst) {
    return notDrawn(std::string(kSlideWord) + shownSlide + std::string(kSameNameAs) +
                    first->second + std::string(kReportEnd));
  }
  if (!run.command.directory.empty()) UseOutputFolder(run.command.directory);
  if (!target.folder.empty()) UseOutputFolder(target.folder);
  ConsoleWrite(std::string(kDrawingWords) + shownSlide + std::string(kIntoFileWords) +
               ShownName(target.path) + std::string(kLineDots));
  if (SeekFile(file, address) != kFileOk) {
    ShowSlideReport(kSlideReadError);
    return notDrawn({});
  }
  SlideResult result = ReadPictureHeader(file, extentSize);
  if (result.Failed()) {
    ShowSlideReport(result.failure);
    return notDrawn({});
  }
  run.pictureFile.Create(target.path);
  result = DrawPicture(run.pictureFile, run.paper, PictureWriteFailed);
  if (result.Failed()) {
    run.pictureFile.Abandon();
    ShowSlideReport(result.failure);
    return notDrawn({});
  }
  if (!run.pictureFile.PutInPlace()) return notDrawn({});
  ConsoleWrite(kDone);
  ++run.drawnCount;
  if (!run.command.gallery) return;
  const PictureCounts counts = DrawnCounts();
  GalleryTile tile;
  const std::string shownName = ShownName(slideName);
  tile.slideName = shownName;
  tile.picturePath = target.link;
  tile.header = PictureHeader();
  tile.pictureSize = PictureSize({tile.header.highX, tile.header.highY, tile.header.aspect});
  tile.vectorCount = counts.vectorCount;
  tile.fillCount = counts.fillCount;
  const int written = run.gallery.Tile(tile);
  if (written != kFileOk) GalleryWriteFailed(written);
}

// PLAN.SLD becomes PLAN.svg beside it, or in the folder given.
void DrawSingleSlide(const std::string& name, FileHandle file) {
  const std::string pictureName =
      std::string(NameBeforeExtension(FileNamePart(name))) + std::string(kPictureExtension);
  PictureTarget target;
  if (run.command.directory.empty()) {
    target.path = std::string(NameBeforeExtension(name)) + std::string(kPictureExtension);
    target.link = target.path;
  } else {
    target.path = PathInFolder(run.command.directory, pictureName);
    target.link = pictureName;
  }
  DrawSlide(ShownName(name), FileNamePart(name), file, InputKind::kSlide, 0, kWholeFile,
            target);
}

// DOOR.SLB draws into the folder DOOR beside it, or in the folder given.
void DrawLibrary(const std::string& name, FileHandle file) {
  std::int64_t librarySize = 0;
  const int sizeResult = QueryFileSize(file, &librarySize);
  if (sizeResult != kFileOk) EndWithRuntimeError(sizeResult);
  std::vector<LibraryEntry> entries;
  const DirectoryCheck check = ReadLibraryDirectory(file, librarySize, entries);
  if (check.fault != DirectoryFault::kNone) {
    ConsoleWrite(DirectoryReport(check, ShownName(name)));
    run.somethingMissed = true;
    return;
  }
  const std::string libraryFolder(NameBeforeExtension(FileNamePart(name)));
  std::string folder;
  std::string linkFolder;
  if (run.command.directory.empty()) {
    folder = libraryFolder.empty()
                 ? std::string(name.substr(0, name.size() - FileNamePart(name).size()))
                 : std::string(NameBeforeExtension(name));
    linkFolder = folder;
  } else {
    folder = libraryFolder.empty() ? run.command.directory
                                   : PathInFolder(run.command.directory, libraryFolder);
    linkFolder = libraryFolder;
  }
  const std::string shownLibrary = ShownName(name);
  for (const LibraryEntry& entry : entries) {
    const std::string shownSlide = shownLibrary + "(" + ShownName(entry.name) + ")";
    if (!IsSafeFileName(entry.name)) {
      ConsoleWrite(std::string(kSlideWord) + shownSlide + std::string(kUnsafeName));
      ++run.notDrawnCount;
      continue;
    }
    const std::string pictureName = entry.name + std::string(kPictureExtension);
    PictureTarget target;
    target.path = PathInFolder(folder, pictureName);
    target.folder = folder;
    target.link = linkFolder.empty() ? pictureName : PathInFolder(linkFolder, pictureName);
    DrawSlide(shownSlide, entry.name, file, InputKind::kLibrary, entry.address,
              entry.extentSize, target);
  }
}

void DrawFile(const std::string& name, FileHandle file) {
  if (run.command.gallery) run.gallery.StartGroup(ShownName(name));
  if (KindOf(file, name) == InputKind::kLibrary) {
    DrawLibrary(name, file);
  } else {
    DrawSingleSlide(name, file);
  }
}

bool IsSlideOrLibraryName(std::string_view name) {
  const std::string_view extension = ExtensionOf(name);
  return EndsIgnoringCase(extension, kSlideExtensionWord) ||
         EndsIgnoringCase(extension, kLibraryExtensionWord);
}

// Its slides and libraries by their extension, in name order; not the folders in it.
void DrawFolder(const std::string& folder) {
  std::vector<std::string> entryNames;
  const int listed = ReadFolderNames(folder, &entryNames);
  if (listed != kFileOk) {
    ConsoleWrite(std::string(kFolderWord) + ShownName(folder) + std::string(kCannotReadFolder) +
                 std::to_string(listed) + std::string(kLineEnd));
    run.somethingMissed = true;
    return;
  }
  std::sort(entryNames.begin(), entryNames.end());
  for (const std::string& entryName : entryNames) {
    if (ExtensionOf(entryName).size() != kSlideExtensionWord.size() ||
        !IsSlideOrLibraryName(entryName)) {
      continue;
    }
    const std::string path = PathInFolder(folder, entryName);
    if (IsFolder(path)) continue;
    FileHandle file = kNoFile;
    if (OpenForReading(path, &file) != kFileOk) {
      ConsoleWrite(std::string(kFileReportStart) + ShownName(path) + std::string(kNotFound));
      run.somethingMissed = true;
      continue;
    }
    DrawFile(path, file);
    CloseFile(file);
  }
}

// A name without an extension is a slide first, then a library, each tried
// in upper and then lower case; a name that opens no file may be a folder.
void DrawName(const std::string& given) {
  std::string name;
  FileHandle file = kNoFile;
  if (OpenNamedFile(given, kSlideExtensionWord, &name, &file) != kFileOk) {
    std::string libraryName;
    if (!LacksExtension(given) ||
        OpenNamedFile(given, kLibraryExtensionWord, &libraryName, &file) != kFileOk) {
      if (IsFolder(given)) return DrawFolder(given);
      ConsoleWrite(std::string(kFileReportStart) + ShownName(name) + std::string(kNotFound));
      run.somethingMissed = true;
      return;
    }
    name = libraryName;
  }
  DrawFile(name, file);
  CloseFile(file);
}

void StartGallery() {
  if (!run.command.directory.empty()) UseOutputFolder(run.command.directory);
  run.galleryPath = run.command.directory.empty()
                        ? std::string(kGalleryName)
                        : PathInFolder(run.command.directory, kGalleryName);
  run.galleryFile.Create(run.galleryPath);
  const int written = run.gallery.Begin(run.galleryFile, run.paper);
  if (written != kFileOk) GalleryWriteFailed(written);
}

void FinishGallery() {
  const int written = run.gallery.End();
  if (written != kFileOk) GalleryWriteFailed(written);
  if (const std::string report = InputAt(run.galleryPath, kNoFile, InputKind::kSlide);
      !report.empty()) {
    run.galleryFile.Abandon();
    ConsoleWrite(report);
    run.somethingMissed = true;
    return;
  }
  ConsoleWrite(std::string(kGalleryWords) + ShownName(run.galleryPath) +
               std::string(kLineDots));
  if (!run.galleryFile.PutInPlace()) {
    run.somethingMissed = true;
    return;
  }
  ConsoleWrite(kDone);
}

}  // namespace

void RunPictures() {
  ConsoleWrite(kPictureBanner);
  if (IsHelpRequest(Argument(1)))
    EndWithUsage(std::string(kUsage) + std::string(kUsageDetails));
  run.command = ParsePictureCommand(Arguments());
  if (!run.command.complete) {
    ConsoleWrite(std::string(kBell) + std::string(kUsage));
    EndProcess(kFailureExitCode);
  }
  run.paper = run.command.whitePaper ? SvgPaper::kWhite : SvgPaper::kBlack;
  PrepareOutputFiles();
  KeepInputsNamedLikeOutputs();
  if (run.command.gallery) StartGallery();
  for (const std::string& name : run.command.names) DrawName(name);
  if (run.command.gallery) FinishGallery();
  ConsoleWrite(std::string(kDrawnWords) + std::to_string(run.drawnCount) +
               std::string(kNotDrawnWords) + std::to_string(run.notDrawnCount) +
               std::string(kLineEnd));
  const bool allDrawn = run.notDrawnCount == 0 && !run.somethingMissed;
  EndProcess(allDrawn ? kSuccessExitCode : kFailureExitCode);
}
