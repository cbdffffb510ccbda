// SPDX-License-Identifier: MIT
// The DXF file of a program: the writer's drawing in a file or a sink, and its
// fatal report.
#include "programs/common/dxf_file.h"

#include <string>

#include "dxf/number_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/exit_codes.h"

namespace {

constexpr std::string_view kCannotCreateStart = "Soubor ";
constexpr std::string_view kCannotCreateEnd = " nelze otevrit!";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani DXF-souboru!";

constexpr std::string_view kReportStart = "\r\n\aDXFerror/";
constexpr std::string_view kMessageStart = ": ";
constexpr std::string_view kIoCodeStart = " @";
constexpr std::string_view kReportEnd = "\r\n\r\n";

void AppendInteger(std::string& report, std::int32_t value) {
  char text[kIntegerTextCapacity];
  report.append(text, DXFintegerText(value, text));
}

}  // namespace

int DxfFile::FileSink::Create(std::string_view name) {
  FileHandle file = kNoFile;
  const int result = CreateForWriting(std::string(name), &file);
  if (result == kFileOk) file_ = file;
  return result;
}

int DxfFile::FileSink::Write(const std::uint8_t* bytes, std::size_t size) {
  return WriteBlock(file_, bytes, size);
}

int DxfFile::FileSink::Close() {
  const int result = CloseFile(file_);
  file_ = kNoFile;
  return result;
}

void DxfFile::DXFopen(std::string_view name) {
  // A program that embeds the writer may never have prepared its files.
  PrepareFiles();
  ioCode_ = kFileOk;
  const int result = file_.Create(name);
  if (result != kFileOk) CannotCreate(name, result);
  Check(writer_.Start(file_));
}

void DxfFile::DXFopenSink(ByteSink& sink) {
  ioCode_ = kFileOk;
  callerSink_ = true;
  Check(writer_.Start(sink));
}

void DxfFile::DXFclose() {
  Check(writer_.End());
  const int result = EndOutput();
  if (result != kFileOk) Fail(kCloseFailed, kFileCloseFailedExitCode, result);
}

void DxfFile::DXFabandon() {
  if (file_.IsOpen()) file_.Close();
  writer_.Abandon();
  callerSink_ = false;
}

void DxfFile::DXFerror(std::string_view message, int exitCode) {
  Fail(message, exitCode, kFileOk);
}

void DxfFile::Fail(std::string_view message, int exitCode, int ioCode) {
  if (ioCode != kFileOk) ioCode_ = static_cast<std::int16_t>(ioCode);
  Report(message, writer_.Count());
  // The report is out: a failure of this close has nowhere left to go.
  EndOutput();
  EndProcess(exitCode);
}

// The name stays whole in the report, however long: a cut name would point
// the user at another file; only bytes that would control the terminal are
// escaped. Nothing is counted yet.
void DxfFile::CannotCreate(std::string_view name, int result) {
  ioCode_ = static_cast<std::int16_t>(result);
  std::string message(kCannotCreateStart);
  message.append(ShownWithControlsEscaped(name)).append(kCannotCreateEnd);
  Report(message, 0);
  EndProcess(kFileNotCreatedExitCode);
}

// Sends what the buffer holds and closes the file, which is released whatever
// the result; a caller's sink stays as it is. Returns the code of the first
// failure.
int DxfFile::EndOutput() {
  const int sendResult = writer_.Flush();
  const int closeResult = file_.IsOpen() && !callerSink_ ? file_.Close() : kFileOk;
  callerSink_ = false;
  return sendResult != kFileOk ? sendResult : closeResult;
}

// Built whole, so that the console takes the report in one write.
void DxfFile::Report(std::string_view message, std::int32_t count) const {
  std::string report(kReportStart);
  AppendInteger(report, count);
  report.append(kMessageStart).append(message);
  if (ioCode_ != kFileOk) {
    report.append(kIoCodeStart);
    AppendInteger(report, ioCode_);
  }
  report.append(kReportEnd);
  ConsoleWrite(report);
}
