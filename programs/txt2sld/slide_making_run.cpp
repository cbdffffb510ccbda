// SPDX-License-Identifier: MIT
// The run of txt2sld from the banner to the exit code.
#include "programs/txt2sld/slide_making_run.h"

#include <cstdint>
#include <string>
#include <string_view>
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
#include "programs/common/names_command.h"
#include "programs/common/quiet_run.h"
#include "programs/common/run_output.h"
#include "programs/common/usage.h"
#include "programs/common/whole_file.h"
#include "slide_library/library_directory.h"
#include "slide_text/slide_text_reader.h"

namespace {

// The opening line of the run, handed to StartRun through kTexts. The messages spell Czech without
// accents, so they are plain ASCII.
constexpr std::string_view kMakingBanner =
    "\r\nText --> AutoCAD Slide   (o.o) Marbelo Rev.9125\r\n\r\n";
// Used twice: as part of kTexts, and after a bell when the command line is incomplete.
constexpr std::string_view kUsage = "Pouziti: txt2sld TEXT ... [/D ADRESAR] [/Q]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  TEXT        text slidu nebo knihovny, jak ho vypise sld2txt (.txt)\r\n"
    "  /D ADRESAR  adresar pro slidy a knihovny; bez nej vedle textu\r\n"
    "  /Q          potichu: bez uvodu, jen radky o souborech\r\n";
constexpr ProgramTexts kTexts = {"txt2sld", kMakingBanner, kUsage, kUsageDetails};

constexpr std::string_view kMakingWords = "Prevadim text ";
// With kNotMadeWords forms the closing line: three files made and one refused give "Vytvoreno
// souboru: 3, nevytvoreno: 1".
constexpr std::string_view kMadeWords = "Vytvoreno souboru: ";
constexpr std::string_view kNotMadeWords = ", nevytvoreno: ";
constexpr std::string_view kLineWords = ", radek ";
constexpr std::string_view kReasonStart = ": ";

constexpr std::string_view kTextExtension = ".TXT";

// Gives a view of a literal, so the result stays valid for the whole run. A fault without a case
// gives an empty reason, and the report then ends after the colon.
std::string_view ReasonFor(TextFault fault) {
  switch (fault) {
    case TextFault::kEmpty: return "text je prazdny";
    case TextFault::kUnknownKind: return "neznamy druh radku";
    case TextFault::kOutOfPlace: return "radek sem nepatri";
    case TextFault::kMissingValue: return "chybi hodnota";
    case TextFault::kExtraValue: return "hodnota navic";
    case TextFault::kBadValue: return "chybna hodnota";
    case TextFault::kOutOfRange: return "hodnota mimo rozsah";
    // The 15 is written out here and equals kMostFillVertices; a change of that limit must change
    // this text too.
    case TextFault::kFillTooLong: return "vypln s vice nez 15 vrcholy";
    case TextFault::kFillOrder: return "zacatek nebo konec vyplne mimo poradi";
    case TextFault::kNameTooLong: return "jmeno delsi nez 31 bajtu";
    case TextFault::kPointsDiffer: return "body vektoru nesouhlasi se zaznamem";
    case TextFault::kAspectDiffers: return "pomer stran nesouhlasi s ulozenou hodnotou";
    case TextFault::kHeaderForm: return "hlavicka v nemozne forme";
    case TextFault::kAddressDiffers: return "adresa slidu nesouhlasi s adresarem";
    case TextFault::kSizeDiffers: return "velikost slidu nesouhlasi s adresarem";
    case TextFault::kNoEnd: return "text konci uprostred slidu";
    default: return "";
  }
}

// Everything the steps share, in one static object. The text and byte buffers are refilled for
// each name, while the counts, the targets and the kept inputs last from the first name to the
// last.
struct RunState {
  NamesCommand command;
  // A name not found or not readable sets this and is left out of notMadeCount: one text made and
  // one missing show 1 made and 0 not made, yet the exit code is that of a failure.
  bool somethingMissed = false;
  std::size_t madeCount = 0;
  std::size_t notMadeCount = 0;
  RunTargets targets;
  // The inputs named like a slide or library, kept open so that no file
  // made replaces one.
  std::vector<FileHandle> keptInputs;
  RunFolder folder;
  RunFile file;
  std::vector<std::uint8_t> text;
  std::vector<std::uint8_t> bytes;
};
RunState run;
SlideTextReader textReader;

// A library's text, or bytes that start as a library's do, make a .SLB.
bool MakesLibrary(bool libraryText) {
  // Looks at run.bytes, so it is right only after the current text has been parsed into them.
  return libraryText || StartsAsLibrary(run.bytes.data(), run.bytes.size());
}

void ShowTextFault(const std::string& shownText, const TextParse& parse) {
  std::string report = std::string(kFileReportStart) + shownText;
  if (parse.lineNumber != 0)
    report += std::string(kLineWords) + std::to_string(parse.lineNumber);
  ConsoleWrite(report + std::string(kReasonStart) + std::string(ReasonFor(parse.fault)) +
               std::string(kReportLineEnd));
}

// PLAN.txt becomes PLAN.SLD (PLAN.SLB for a library) beside it, or in the
// folder given; never over an input of the run, and each target once.
void MakeFile(const std::string& shownText, const std::string& name, FileHandle input,
              bool library) {
  // The folder is cut off before the extension, so only the file's own name is changed.
  const std::string fileName = std::string(NameBeforeExtension(FileNamePart(name))) +
                               std::string(library ? kLibraryExtension : kSlideExtension);
  const bool besideText = run.command.directory.empty();
  const std::string folder = besideText ? FolderOf(name) : run.command.directory;
  const std::string path = besideText ? PathInFolder(FolderOf(name), fileName)
                                      : PathInFolder(run.command.directory, fileName);
  // A file made beside a text in the current folder is shown by its bare name, any other with its
  // folder.
  const std::string shownPath =
      ShownPath(besideText && FolderOf(name) == kCurrentFolder ? fileName : path);
  // A copy, because the current text's handle counts only for this call: MakeFromName closes it
  // afterwards, and it must not stay among the kept ones.
  std::vector<FileHandle> inputs = run.keptInputs;
  inputs.push_back(input);
  // Comes before NamesAny and Start, which both work on the folder set here.
  run.folder.Use(folder, !besideText, inputs);
  if (run.folder.NamesAny(fileName, inputs)) {
    ConsoleWrite(std::string(kFileReportStart) + shownPath +
                 std::string(library ? kIsTheSourceLibrary : kIsTheSourceSlide));
    ++run.notMadeCount;
    return;
  }
  if (const std::string report = run.targets.Take(path, shownText); !report.empty()) {
    ConsoleWrite(report);
    ++run.notMadeCount;
    return;
  }
  ConsoleWrite(std::string(kMakingWords) + shownText + std::string(kIntoFileWords) + shownPath +
               std::string(kStepLineEnd));
  if (!run.file.Start(run.folder, fileName, shownPath)) {
    ++run.notMadeCount;
    return;
  }
  // The bytes were complete before the file was started, so a text with a fault never gets this
  // far.
  const int written = run.file.Sink().Write(run.bytes.data(), run.bytes.size());
  if (written != kFileOk) run.file.EndWithWriteFailure(written);
  if (!run.file.Finish(kDone)) {
    ++run.notMadeCount;
    return;
  }
  // Counted only after Finish has succeeded, so a file that was started but not finished is never
  // reported as made.
  ++run.madeCount;
}

// A name without an extension is a text, tried as .TXT and then .txt.
void MakeFromName(const std::string& given) {
  std::string name;
  FileHandle file = kNoFile;
  // The name is used in the report even when the opening fails.
  if (OpenNamedFile(given, kTextExtension, &name, &file) != kFileOk) {
    ConsoleWrite(std::string(kFileReportStart) + ShownPath(name) + std::string(kNotFound));
    run.somethingMissed = true;
    return;
  }
  const std::string shownText = ShownPath(name);
  const int read = ReadWholeFile(file, &run.text);
  if (read != kFileOk) {
    CloseFile(file);
    ConsoleWrite(std::string(kFileReportStart) + shownText + std::string(kCannotRead) +
                 std::to_string(read) + std::string(kLineEnd));
    run.somethingMissed = true;
    return;
  }
  bool library = false;
  const TextParse parse = textReader.Read(reinterpret_cast<const char*>(run.text.data()),
                                          run.text.size(), &run.bytes, &library);
  if (parse.Failed()) {
    ShowTextFault(shownText, parse);
    ++run.notMadeCount;
  } else {
    // The input is still open here, since MakeFile compares the target with its handle; it is
    // closed only afterwards.
    MakeFile(shownText, name, file, MakesLibrary(library));
  }
  CloseFile(file);
}

// Settles the switches, opens the kept inputs, makes a file from each name in the order given, and
// ends the process with the summary's verdict. One bad text does not stop those after it.
[[noreturn]] void RunSteps() {
  run.command = ParseNamesCommand(CommandArguments(), "Q");
  // Set before StartRun, so that the quiet switch is already known when the run opens.
  SetQuietRun(run.command.switches.find('Q') != std::string::npos);
  StartRun(kTexts, Argument(1));
  if (!run.command.complete) {
    ConsoleWrite(std::string(kBell) + std::string(kUsage));
    EndProcess(kFailureExitCode);
  }
  PrepareRunOutput();
  // Opened before the first file is made. In "txt2sld PLAN.txt PLAN.SLD" the first text would make
  // PLAN.SLD, which is still to be read as the second input; the kept handle lets MakeFile refuse
  // it.
  run.keptInputs = OpenInputsNamedLike(run.command.names, {kSlideExtension, kLibraryExtension});
  for (const std::string& name : run.command.names) MakeFromName(name);
  ConsoleWrite(std::string(kMadeWords) + std::to_string(run.madeCount) +
               std::string(kNotMadeWords) + std::to_string(run.notMadeCount) +
               std::string(kLineEnd));
  const bool allMade = run.notMadeCount == 0 && !run.somethingMissed;
  EndProcess(allMade ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

// A text larger than the memory the run can have ends with a report, not a
// crash, and the process end removes the temporary files.
void RunSlideMaking() { RunReportingOutOfMemory(RunSteps); }
