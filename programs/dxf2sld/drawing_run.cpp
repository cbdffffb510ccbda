// SPDX-License-Identifier: MIT
// The run of dxf2sld from the banner to the exit code.
#include "programs/dxf2sld/drawing_run.h"

#include <string>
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
#include "programs/common/memory_report.h"
#include "programs/common/named_file.h"
#include "programs/common/quiet_run.h"
#include "programs/common/run_output.h"
#include "programs/common/usage.h"
#include "programs/dxf2sld/drawing_command.h"
#include "programs/dxf2sld/drawing_slide.h"

namespace {

constexpr std::string_view kDrawingBanner =
    "\r\nAutoCAD DXF --> AutoCAD Slide   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage =
    "Pouziti: dxf2sld VYKRES ... [/D ADRESAR] [/S SIRKAxVYSKA] [/V X0,Y0,X1,Y1] [/B] [/Q]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  VYKRES         vykres DXF (ASCII nebo binarni); bez pripony .DXF\r\n"
    "  /D ADRESAR     adresar pro slidy; bez nej kazdy slide vedle sveho vykresu\r\n"
    "  /S SIRKAxVYSKA obrazovka slidu v bodech (2 az 32768), jinak 1024x768\r\n"
    "  /V X0,Y0,X1,Y1 okno vykresu v jeho jednotkach, jinak vse nakreslene\r\n"
    "  /B             slide s vyssim bajtem napred (big-endian)\r\n"
    "  /Q             potichu: bez uvodu, jen radky o vykresech\r\n";
// The shared details stay empty, so the lines of the requests follow kUsageDetails directly.
constexpr ProgramTexts kTexts = {"dxf2sld", kDrawingBanner, kUsage, kUsageDetails};

constexpr std::string_view kConvertingDrawing = "Prevadim vykres ";
constexpr std::string_view kSkippedWords = "  Vynechane entity:";
constexpr std::string_view kConvertedWords = "Prevedeno vykresu: ";
constexpr std::string_view kNotConvertedWords = ", neprevedeno: ";
constexpr std::string_view kIsTheSourceDrawing = " je zdrojovy vykres!\r\n";

// The reports on a drawing, each on a line of its own after the run's line.
constexpr std::string_view kDrawingCannotRead = "Vykres nelze cist! @";
constexpr std::string_view kTooLarge = "Vykres je prilis velky!";
// The byte offset and kByteEnd complete this text and the next, as in "Nespravna skupina DXF na
// bajtu 120!".
constexpr std::string_view kMalformed = "Nespravna skupina DXF na bajtu ";
constexpr std::string_view kNotFinite = "Cislo NaN nebo nekonecno na bajtu ";
constexpr std::string_view kCutShort = "Vykres je zkraceny!";
constexpr std::string_view kSelfInsertStart = "Blok ";
constexpr std::string_view kSelfInsertEnd = " vklada sam sebe!";
constexpr std::string_view kTooDeep = "Bloky jsou vnoreny prilis hluboko!";
constexpr std::string_view kTooComplex = "Vykres je prilis slozity!";
constexpr std::string_view kEmpty = "Vykres je prazdny!";
constexpr std::string_view kNoSize = "Nakreslene nema zadnou velikost!";
constexpr std::string_view kUnusableView = "Okno nema pomer stran slidu (0.1 az 200)!";
constexpr std::string_view kByteEnd = "!";

constexpr std::string_view kSlideFileExtension = ".SLD";

// Larger drawings than this are refused before they are read.
constexpr std::int64_t kMostDrawingSize = std::int64_t{1} << 30;

// What the steps of a run share. The counts and targets build up over all the drawings, while
// mapped and bytes hold one drawing at a time and are used again for the next.
struct RunState {
  DrawingCommand command;
  std::size_t convertedCount = 0;
  std::size_t notConvertedCount = 0;
  RunTargets targets;
  bool directoryMade = false;
  RunFolder folder;
  RunFile file;
  DrawingSlide slide;
  // The drawing being converted: its file mapped, or else read into bytes.
  FileView mapped;
  std::vector<std::uint8_t> bytes;
};
RunState run;

void ShowReport(std::string_view message) {
  ConsoleWrite(std::string(kLineEnd) + std::string(kBell) + std::string(message) +
               std::string(kLineEnd));
}

// kTooComplex leaves the switch and gets the text below it, as does kNone, so each fault yields
// some report.
std::string DxfReport(const DxfResult& dxf) {
  switch (dxf.fault) {
    case DxfFault::kMalformed:
      return std::string(kMalformed) + std::to_string(dxf.offset) + std::string(kByteEnd);
    case DxfFault::kNotFinite:
      return std::string(kNotFinite) + std::to_string(dxf.offset) + std::string(kByteEnd);
    case DxfFault::kCutShort: return std::string(kCutShort);
    case DxfFault::kSelfInsert:
      return std::string(kSelfInsertStart) + ShownName(dxf.blockName) +
             std::string(kSelfInsertEnd);
    case DxfFault::kTooDeep: return std::string(kTooDeep);
    case DxfFault::kTooComplex:
    case DxfFault::kNone: break;
  }
  return std::string(kTooComplex);
}

// The window's report also stands for kSinkFailed and kNone. ConvertDrawing asks only about failed
// results, and passes a sink failure to EndWithWriteFailure before it gets here.
std::string DrawingReport(const DrawingResult& result) {
  switch (result.fault) {
    case DrawingFault::kDxf: return DxfReport(result.dxf);
    case DrawingFault::kEmpty: return std::string(kEmpty);
    case DrawingFault::kNoSize: return std::string(kNoSize);
    case DrawingFault::kUnusableView:
    case DrawingFault::kSinkFailed:
    case DrawingFault::kNone: break;
  }
  return std::string(kUnusableView);
}

// The whole file in memory; false, with the report, when it cannot be read.
bool ReadDrawing(FileHandle file) {
  // The previous drawing's mapping goes first: DrawingBytes prefers a mapping to run.bytes, so one
  // left over would be drawn in place of a drawing that had to be read.
  UnmapFile(&run.mapped);
  std::int64_t size = 0;
  int code = QueryFileSize(file, &size);
  // Exactly 1,073,741,824 bytes still pass; one more is refused before anything is mapped or
  // allocated.
  if (code == kFileOk && size > kMostDrawingSize) {
    ShowReport(kTooLarge);
    return false;
  }
  // A failed mapping is no error: the file is then read in blocks below. An empty file skips the
  // mapping and comes out as zero bytes, for Prepare to judge.
  if (code == kFileOk && size > 0 &&
      MapFile(file, static_cast<std::size_t>(size), &run.mapped) == kFileOk) {
    return true;
  }
  // When the size query failed, the buffer is empty and the loop does not run, so the query's code
  // reaches the report below.
  run.bytes.resize(code == kFileOk ? static_cast<std::size_t>(size) : 0);
  std::size_t readSize = 0;
  while (code == kFileOk && readSize < run.bytes.size()) {
    std::size_t count = 0;
    code = ReadBlock(file, run.bytes.data() + readSize, run.bytes.size() - readSize, &count);
    // A block may bring less than was asked for, so reading goes on until the buffer is full. A
    // count of zero means that the file ended before its queried size.
    if (count == 0) break;
    readSize += count;
  }
  // Cuts off the part of the buffer that no read filled, so that its zeros are not taken for
  // drawing data.
  run.bytes.resize(readSize);
  if (code != kFileOk) {
    ShowReport(std::string(kDrawingCannotRead) + std::to_string(code));
    return false;
  }
  return true;
}

// The bytes of the drawing read last.
FileView DrawingBytes() {
  // The result only points at the mapping or at run.bytes, so it is good until the next
  // ReadDrawing.
  if (run.mapped.bytes != nullptr) return run.mapped;
  return FileView{run.bytes.data(), run.bytes.size()};
}

// False, with the report, when another process cut the mapped drawing short
// while it was being read: what was read of it is not the drawing.
bool DrawingStayedWhole() {
  const int code = FileViewState(run.mapped);
  if (code == kFileOk) return true;
  ShowReport(std::string(kDrawingCannotRead) + std::to_string(code));
  return false;
}

// For a kind TEXT left out three times the line ends in " TEXT 3x". The kinds are those of the
// last Write, so this comes after it.
void ShowSkippedKinds() {
  const std::vector<DxfSkippedKind>& skipped = run.slide.SkippedKinds();
  if (skipped.empty()) return;
  std::string line(kSkippedWords);
  for (const DxfSkippedKind& kind : skipped) {
    line += " " + ShownName(kind.kind) + " " + std::to_string(kind.count) + "x";
  }
  ConsoleWrite(line + std::string(kLineEnd));
}

// Where a slide goes: its folder, its name there and its path as shown.
struct SlideTarget {
  std::string folder;
  // False for a slide beside its drawing: that folder exists already, since the drawing was opened
  // from it.
  bool makeFolder = true;
  std::string fileName;
  std::string path;
};

// With /D, drawings of the same name from different folders get the same path here; run.targets in
// ConvertDrawing is what keeps the second from replacing the first.
SlideTarget TargetFor(const std::string& name) {
  SlideTarget target;
  target.fileName =
      std::string(NameBeforeExtension(FileNamePart(name))) + std::string(kSlideFileExtension);
  if (run.command.directory.empty()) {
    target.folder = FolderOf(name);
    target.makeFolder = false;
    target.path = std::string(NameBeforeExtension(name)) + std::string(kSlideFileExtension);
  } else {
    target.folder = run.command.directory;
    target.path = PathInFolder(run.command.directory, target.fileName);
  }
  return target;
}

// One drawing, open as file, into its slide: never over its drawing, and
// each target once in a run.
void ConvertDrawing(const std::string& name, FileHandle file) {
  const std::string shownDrawing = ShownPath(name);
  const SlideTarget target = TargetFor(name);
  const std::vector<FileHandle> inputs = {file};
  if (!run.command.directory.empty() && !run.directoryMade) {
    run.folder.Use(run.command.directory, true, inputs);
    run.directoryMade = true;
  }
  run.folder.Use(target.folder, target.makeFolder, inputs);
  const std::string shownPath = ShownPath(target.path);
  // Tested before the target is taken or any output is started, so a drawing that is its own
  // target is left as it is and claims no path.
  if (run.folder.Names(target.fileName, file)) {
    ConsoleWrite(std::string(kFileReportStart) + shownPath + std::string(kIsTheSourceDrawing));
    ++run.notConvertedCount;
    return;
  }
  // An empty report means that the target was free; otherwise the text is shown as it comes.
  if (const std::string report = run.targets.Take(target.path, shownDrawing); !report.empty()) {
    ConsoleWrite(report);
    ++run.notConvertedCount;
    return;
  }
  ConsoleWrite(std::string(kConvertingDrawing) + shownDrawing + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  // ReadDrawing has shown its own report, so only the count is left to do.
  if (!ReadDrawing(file)) {
    ++run.notConvertedCount;
    return;
  }
  SlideOptions options;
  options.screen = run.command.screen;
  options.viewGiven = run.command.viewGiven;
  options.view = run.command.view;
  options.bigEndian = run.command.bigEndian;
  // Prepare and Write both work from these bytes, so run.mapped and run.bytes must not change
  // until Write has returned.
  const FileView drawing = DrawingBytes();
  DrawingResult result = run.slide.Prepare(drawing.bytes, drawing.size, options);
  // Asked before the result is looked at: a fault found in a file that was cut short meanwhile
  // would blame the drawing's content.
  if (!DrawingStayedWhole()) {
    ++run.notConvertedCount;
    return;
  }
  if (result.Failed()) {
    ShowReport(DrawingReport(result));
    ++run.notConvertedCount;
    return;
  }
  // Started only once Prepare has passed, so a drawing refused there touches no output file.
  if (!run.file.Start(run.folder, target.fileName, shownPath)) {
    ++run.notConvertedCount;
    return;
  }
  result = run.slide.Write(run.file.Sink());
  if (result.fault == DrawingFault::kSinkFailed) run.file.EndWithWriteFailure(result.ioCode);
  // Write goes through the drawing's bytes again, so they are checked again. From here on a
  // failure must also abandon the file that was started.
  if (!DrawingStayedWhole()) {
    run.file.Abandon();
    ++run.notConvertedCount;
    return;
  }
  // Write draws with a tolerance taken from the settled view, not the one Prepare used, so it can
  // fail where Prepare did not.
  if (result.Failed()) {
    run.file.Abandon();
    ShowReport(DrawingReport(result));
    ++run.notConvertedCount;
    return;
  }
  // A slide counts as converted only after its file is finished.
  if (!run.file.Finish(kDone)) {
    ++run.notConvertedCount;
    return;
  }
  ShowSkippedKinds();
  ++run.convertedCount;
}

// The report shows the name that OpenNamedFile filled in, not the one given, and any failure to
// open counts as not found. ConvertDrawing returns from many places, so the file is closed here,
// once for all of them.
void ConvertName(const std::string& given) {
  std::string name;
  FileHandle file = kNoFile;
  if (OpenNamedFile(given, kDxfExtension, &name, &file) != kFileOk) {
    ConsoleWrite(std::string(kFileReportStart) + ShownPath(name) + std::string(kNotFound));
    ++run.notConvertedCount;
    return;
  }
  ConvertDrawing(name, file);
  CloseFile(file);
}

// The quiet flag is set before StartRun, which asks for it when it decides on the banner. StartRun
// also comes before the test for completeness, so that a request such as "/?" is answered and not
// taken for a drawing's name.
[[noreturn]] void RunSteps() {
  run.command = ParseDrawingCommand(CommandArguments());
  SetQuietRun(run.command.quiet);
  StartRun(kTexts, Argument(1));
  if (!run.command.complete) {
    ConsoleWrite(std::string(kBell) + std::string(kUsage));
    EndProcess(kFailureExitCode);
  }
  PrepareRunOutput();
  // A drawing that fails does not stop the ones after it.
  for (const std::string& name : run.command.names) ConvertName(name);
  ConsoleWrite(std::string(kConvertedWords) + std::to_string(run.convertedCount) +
               std::string(kNotConvertedWords) + std::to_string(run.notConvertedCount) +
               std::string(kLineEnd));
  // Each name adds one to exactly one of the two counts. Of three names with one not found, the
  // line shows 2 and 1, and the exit code is that of a failure.
  EndProcess(run.notConvertedCount == 0 ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

// A drawing is held whole in memory while it is drawn: a run that cannot
// have the memory ends with a report, not a crash.
void RunDrawings() { RunReportingOutOfMemory(RunSteps); }
