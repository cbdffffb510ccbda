// SPDX-License-Identifier: MIT
// The run of sld2txt from the command line to the exit code.
#include "programs/sld2txt/text_run.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/arguments.h"
#include "platform/byte_sink.h"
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
#include "slide_text/slide_text_writer.h"

namespace {

constexpr std::string_view kTextBanner =
    "\r\nAutoCAD Slide --> Text   (o.o) Marbelo Rev.9125\r\n\r\n";
constexpr std::string_view kUsage = "Pouziti: sld2txt JMENO ... [/D ADRESAR] [/Q]\r\n";
// What /? shows below the usage line.
constexpr std::string_view kUsageDetails =
    "  JMENO       slide (.SLD) nebo knihovna slidu (.SLB)\r\n"
    "  /D ADRESAR  adresar pro texty JMENO.txt; bez nej text na standardni vystup\r\n"
    "  /Q          potichu: bez uvodu, jen radky o souborech\r\n";
constexpr ProgramTexts kTexts = {"sld2txt", kTextBanner, kUsage, kUsageDetails};

constexpr std::string_view kListingWords = "Vypisuji ";
constexpr std::string_view kListedWords = "Vypsano souboru: ";
constexpr std::string_view kDamagedWords = ", poskozenych: ";
constexpr std::string_view kNotListedWords = ", nevypsano: ";
constexpr std::string_view kDamaged = " je poskozen: text konci radkem damage!\r\n";

constexpr std::string_view kTextExtension = ".txt";

// Standard output as a sink: a failed write ends the run as every console
// write does.
class StandardOutputSink final : public ByteSink {
 public:
  int Write(const std::uint8_t* bytes, std::size_t size) override {
    ConsoleWrite(std::string_view(reinterpret_cast<const char*>(bytes), size));
    return kFileOk;
  }
};

struct RunState {
  NamesCommand command;
  // Standard output carries the texts: the reports go to standard error.
  bool toStandardOutput = true;
  bool somethingMissed = false;
  std::size_t listedCount = 0;
  std::size_t damagedCount = 0;
  std::size_t notListedCount = 0;
  RunTargets targets;
  // The inputs named like a text, kept open so that no text replaces one.
  std::vector<FileHandle> keptInputs;
  RunFolder folder;
  RunFile file;
  std::vector<std::uint8_t> bytes;
};
RunState run;
StandardOutputSink standardOutput;
SlideTextWriter textWriter;

void Report(std::string_view text) {
  if (run.toStandardOutput) {
    ReportWrite(text);
  } else {
    ConsoleWrite(text);
  }
}

[[noreturn]] void TextWriteFailed(int ioCode) { run.file.EndWithWriteFailure(ioCode); }

// PLAN.SLD becomes PLAN.txt in the folder given; never over an input of the
// run, and each target once in a run.
void ListIntoFolder(const std::string& shownName, const std::string& name, FileHandle input) {
  const std::string fileName =
      std::string(NameBeforeExtension(FileNamePart(name))) + std::string(kTextExtension);
  const std::string path = PathInFolder(run.command.directory, fileName);
  const std::string shownPath = ShownPath(path);
  std::vector<FileHandle> inputs = run.keptInputs;
  inputs.push_back(input);
  run.folder.Use(run.command.directory, true, inputs);
  if (run.folder.NamesAny(fileName, inputs)) {
    ConsoleWrite(std::string(kFileReportStart) + shownPath + std::string(kIsTheSourceSlide));
    ++run.notListedCount;
    return;
  }
  if (const std::string report = run.targets.Take(path, shownName); !report.empty()) {
    ConsoleWrite(report);
    ++run.notListedCount;
    return;
  }
  ConsoleWrite(std::string(kListingWords) + shownName + std::string(kIntoFileWords) +
               shownPath + std::string(kStepLineEnd));
  if (!run.file.Start(run.folder, fileName, shownPath)) {
    ++run.notListedCount;
    return;
  }
  const SlideTextResult result =
      textWriter.Write(run.bytes.data(), run.bytes.size(), run.file.Sink(), kTextLineEnd);
  if (result.ioCode != kFileOk) TextWriteFailed(result.ioCode);
  if (!run.file.Finish(kDone)) {
    ++run.notListedCount;
    return;
  }
  ++run.listedCount;
  if (result.damaged) {
    ++run.damagedCount;
    ConsoleWrite(std::string(kFileReportStart) + shownName + std::string(kDamaged));
  }
}

// A name without an extension is a slide first, then a library, each tried
// in upper and then lower case.
void ListName(const std::string& given) {
  std::string name;
  FileHandle file = kNoFile;
  if (OpenNamedFile(given, kSlideExtension, &name, &file) != kFileOk) {
    std::string libraryName;
    if (!LacksExtension(given) ||
        OpenNamedFile(given, kLibraryExtension, &libraryName, &file) != kFileOk) {
      Report(std::string(kFileReportStart) + ShownPath(name) + std::string(kNotFound));
      run.somethingMissed = true;
      return;
    }
    name = libraryName;
  }
  const std::string shownName = ShownPath(name);
  const int read = ReadWholeFile(file, &run.bytes);
  if (read != kFileOk) {
    CloseFile(file);
    Report(std::string(kFileReportStart) + shownName + std::string(kCannotRead) +
           std::to_string(read) + std::string(kLineEnd));
    run.somethingMissed = true;
    return;
  }
  if (run.toStandardOutput) {
    const SlideTextResult result =
        textWriter.Write(run.bytes.data(), run.bytes.size(), standardOutput, kTextLineEnd);
    ++run.listedCount;
    if (result.damaged) ++run.damagedCount;
  } else {
    ListIntoFolder(shownName, name, file);
  }
  CloseFile(file);
}

[[noreturn]] void RunSteps() {
  run.command = ParseNamesCommand(CommandArguments(), "Q");
  run.toStandardOutput = run.command.directory.empty();
  // Standard output that holds the text holds nothing else.
  SetQuietRun(run.toStandardOutput || run.command.switches.find('Q') != std::string::npos);
  StartRun(kTexts, Argument(1));
  if (!run.command.complete) {
    Report(std::string(kBell) + std::string(kUsage));
    EndProcess(kFailureExitCode);
  }
  if (!run.toStandardOutput) {
    PrepareRunOutput();
    run.keptInputs = OpenInputsNamedLike(run.command.names, {kTextExtension});
  }
  for (const std::string& name : run.command.names) ListName(name);
  if (!run.toStandardOutput) {
    ConsoleWrite(std::string(kListedWords) + std::to_string(run.listedCount) +
                 std::string(kDamagedWords) + std::to_string(run.damagedCount) +
                 std::string(kNotListedWords) + std::to_string(run.notListedCount) +
                 std::string(kLineEnd));
  }
  const bool allListed =
      run.damagedCount == 0 && run.notListedCount == 0 && !run.somethingMissed;
  EndProcess(allListed ? kSuccessExitCode : kFailureExitCode);
}

}  // namespace

// A file larger than the memory the run can have ends with a report, not a
// crash, and the process end removes the temporary files.
void RunTexts() { RunReportingOutOfMemory(RunSteps); }
