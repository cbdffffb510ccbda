// SPDX-License-Identifier: MIT
// The DXF file of a program: the writer's drawing in a file or a sink, and its
// fatal report.
#include "programs/common/dxf_file.h"

#include <new>
#include <string>

#include "dxf/number_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"
#include "programs/common/exit_codes.h"

namespace {

constexpr std::string_view kCannotCreateStart = "Soubor ";
constexpr std::string_view kCannotCreateEnd = " nelze otevrit!";
constexpr std::string_view kWriteFailed = "Chyba pri zapisu do DXF souboru!";
constexpr std::string_view kCloseFailed = "Chyba pri uzavirani DXF-souboru!";

constexpr std::string_view kReportStart = "\r\n\aDXFerror/";
constexpr std::string_view kMessageStart = ": ";
constexpr std::string_view kIoCodeStart = " @";
constexpr std::string_view kReportEnd = "\r\n\r\n";

// The file that DXFopen creates. While none is open it holds kNoFile, so that
// an operation out of order fails like a closed file instead of reaching a
// descriptor another file now has.
class DxfFileSink final : public ByteSink {
 public:
  DxfFileSink() = default;
  DxfFileSink(const DxfFileSink&) = delete;
  DxfFileSink& operator=(const DxfFileSink&) = delete;
  ~DxfFileSink() = default;

  int Create(std::string_view name) {
    FileHandle file = kNoFile;
    const int result = CreateForWriting(std::string(name), &file);
    if (result == kFileOk) file_ = file;
    return result;
  }

  int Write(const std::uint8_t* bytes, std::size_t size) override {
    return WriteBlock(file_, bytes, size);
  }

  bool IsOpen() const { return file_ != kNoFile; }

  // Releases the handle whatever the result, also when none is open.
  int Close() {
    const int result = CloseFile(file_);
    file_ = kNoFile;
    return result;
  }

 private:
  FileHandle file_ = kNoFile;
};

void AppendInteger(std::string& report, std::int32_t value) {
  char text[kIntegerTextCapacity];
  report.append(text, DXFintegerText(value, text));
}

// The drawing, its file, and the code of the file operation that failed.
class DxfFile {
 public:
  DxfFile() = default;
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;

  DXFwriter& Writer() { return writer_; }

  void OpenFile(std::string_view name) {
    // A program that embeds the writer may never have prepared its files.
    PrepareFiles();
    ioCode_ = kFileOk;
    const int result = file_.Create(name);
    if (result != kFileOk) CannotCreate(name, result);
    Check(writer_.Start(file_));
  }

  void OpenSink(ByteSink& sink) {
    ioCode_ = kFileOk;
    callerSink_ = true;
    Check(writer_.Start(sink));
  }

  // A failed write ends the process (82).
  void Check(int result) {
    if (result != kFileOk) Fail(kWriteFailed, kFileWriteFailedExitCode, result);
  }

  void Close() {
    Check(writer_.End());
    const int result = EndOutput();
    if (result != kFileOk) Fail(kCloseFailed, kFileCloseFailedExitCode, result);
  }

  void Abandon() {
    if (file_.IsOpen()) file_.Close();
    writer_.Abandon();
    callerSink_ = false;
  }

  [[noreturn]] void Fail(std::string_view message, int exitCode, int ioCode) {
    if (ioCode != kFileOk) ioCode_ = static_cast<std::int16_t>(ioCode);
    Report(message, writer_.Count());
    // The report is out: a failure of this close has nowhere left to go.
    EndOutput();
    EndProcess(exitCode);
  }

  std::int16_t IoCode() const { return ioCode_; }

 private:
  // Sends what the buffer holds and closes the file, which is released
  // whatever the result; a caller's sink stays as it is. Returns the code of
  // the first failure.
  int EndOutput() {
    const int sendResult = writer_.Flush();
    const int closeResult = file_.IsOpen() && !callerSink_ ? file_.Close() : kFileOk;
    callerSink_ = false;
    return sendResult != kFileOk ? sendResult : closeResult;
  }

  // The name stays whole in the report, however long: a cut name would point
  // the user at another file. Nothing is counted yet.
  [[noreturn]] void CannotCreate(std::string_view name, int result) {
    ioCode_ = static_cast<std::int16_t>(result);
    std::string message(kCannotCreateStart);
    message.append(name).append(kCannotCreateEnd);
    Report(message, 0);
    EndProcess(kFileNotCreatedExitCode);
  }

  // Built whole, so that the console takes the report in one write.
  void Report(std::string_view message, std::int32_t count) const {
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

  DXFwriter writer_;
  DxfFileSink file_;
  // The drawing goes to the caller's sink, not to file_.
  bool callerSink_ = false;
  std::int16_t ioCode_ = kFileOk;
};

DxfFile dxfFile;

}  // namespace

void DXFmode(std::uint8_t mode) { dxfFile.Writer().SetMode(mode); }

void DXFbinary() { dxfFile.Writer().SetBinary(); }

void DXFblockSize(std::size_t blockSize) { dxfFile.Writer().SetBlockSize(blockSize); }

void DXFopen(std::string_view name) { dxfFile.OpenFile(name); }

void DXFopenSink(ByteSink& sink) { dxfFile.OpenSink(sink); }

void DXFcolor(std::int16_t color) { dxfFile.Writer().SetColor(color); }

void DXFmoveTo(double x, double y) { dxfFile.Writer().MoveTo(x, y); }

void DXFlineTo(double x, double y) { dxfFile.Check(dxfFile.Writer().LineTo(x, y)); }

void DXFsolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4) {
  dxfFile.Check(dxfFile.Writer().Solid({x1, y1, x2, y2, x3, y3, x4, y4}));
}

void DXFclose() { dxfFile.Close(); }

void DXFabandon() { dxfFile.Abandon(); }

void DXFnewWriter() {
  dxfFile.Abandon();
  dxfFile.~DxfFile();
  new (&dxfFile) DxfFile();
}

void DXFwrite(std::string_view piece) { dxfFile.Check(dxfFile.Writer().Write(piece)); }

void DXFgroup(std::int16_t code, std::string_view value) {
  dxfFile.Check(dxfFile.Writer().Group(code, value));
}

void DXFint(std::int16_t code, std::int16_t value) {
  dxfFile.Check(dxfFile.Writer().Integer(code, value));
}

void DXFreal(std::int16_t code, double value) {
  dxfFile.Check(dxfFile.Writer().Real(code, value));
}

void DXFerror(std::string_view message, int exitCode) {
  dxfFile.Fail(message, exitCode, kFileOk);
}

std::int32_t DxfCount() { return dxfFile.Writer().Count(); }

std::int16_t DxfIoCode() { return dxfFile.IoCode(); }
