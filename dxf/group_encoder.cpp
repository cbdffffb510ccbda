// SPDX-License-Identifier: MIT
// The DXF group encoder: the public group calls, the blocks sent from the output buffer,
// the file, the fatal report.
#include <cstring>
#include <string>

#include "dxf/dxf_state.h"
#include "dxf/dxf_test_hooks.h"
#include "dxf/dxf_writer.h"
#include "dxf/group_placer.h"
#include "dxf/number_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"

DxfState dxfState;

namespace {

constexpr std::string_view kWriteFailed = "Chyba pri zapisu do DXF souboru!";

constexpr std::string_view kReportStart = "\r\n\aDXFerror/";
constexpr std::string_view kMessageStart = ": ";
constexpr std::string_view kIoCodeStart = " @";
constexpr std::string_view kReportEnd = "\r\n\r\n";

int DXFsendBlock(std::size_t start, std::size_t size) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(dxfState.buffer + start);
  if (dxfState.sink != nullptr) return dxfState.sink->Write(bytes, size);
  return WriteBlock(dxfState.dxfFile, bytes, size);
}

// The count goes up to the piece that holds the block's last byte: lines in
// ASCII form, bytes in binary form. A failed block is never written again,
// and the bytes after it are dropped with it, so the close in the report
// writes nothing more of them.
[[noreturn]] void DXFblockFailed(std::size_t blockEnd, const char* const* pieceEnds,
                                 std::size_t pieceCount, int result) {
  std::size_t piece = 0;
  while (piece + 1 < pieceCount && pieceEnds[piece] < dxfState.buffer + blockEnd) ++piece;
  const char* placedStart = dxfState.buffer + dxfState.bufferedSize;
  DXFaddToCount(dxfState.dxfBinary ? static_cast<std::size_t>(pieceEnds[piece] - placedStart)
                                   : piece + 1);
  dxfState.bufferedSize = 0;
  dxfState.dxfIoCode = DXFioCodeOf(result);
  DXFerror(kWriteFailed, kDxfWriteFailedExitCode);
}

// ---- The report.

void DXFappendInteger(std::string& report, std::int32_t value) {
  char text[kIntegerTextCapacity];
  report.append(text, DXFintegerText(value, text));
}

// Built whole, so that the console takes the report in one write.
void DXFreport(std::string_view message) {
  std::string report(kReportStart);
  DXFappendInteger(report, dxfState.dxfCount);
  report.append(kMessageStart).append(message);
  if (dxfState.dxfIoCode != kFileOk) {
    report.append(kIoCodeStart);
    DXFappendInteger(report, dxfState.dxfIoCode);
  }
  report.append(kReportEnd);
  ConsoleWrite(report);
}

}  // namespace

std::size_t DXFsendFullBlocks(std::size_t end, const char* const* pieceEnds,
                              std::size_t pieceCount) {
  const std::size_t blockSize = dxfState.blockSize;
  std::size_t sent = 0;
  for (; end - sent >= blockSize; sent += blockSize) {
    const int result = DXFsendBlock(sent, blockSize);
    if (result != kFileOk) DXFblockFailed(sent + blockSize, pieceEnds, pieceCount, result);
  }
  std::memmove(dxfState.buffer, dxfState.buffer + sent, end - sent);
  return end - sent;
}

// ---- The file.

int DXFcreateFile(std::string_view name, DxfCreation creation) {
  dxfState.dxfCount = 0;
  FileHandle file = kNoFile;
  const int result = creation == DxfCreation::kOnlyNew
                         ? CreateNewForWriting(std::string(name), &file)
                         : CreateForWriting(std::string(name), &file);
  if (result != kFileOk) return result;
  dxfState.dxfFile = file;
  dxfState.bufferedSize = 0;
  return kFileOk;
}

void DXFuseSink(ByteSink& sink) {
  dxfState.dxfCount = 0;
  dxfState.sink = &sink;
  dxfState.bufferedSize = 0;
}

void DXFdropFile() {
  if (dxfState.dxfFile != kNoFile) CloseFile(dxfState.dxfFile);
  dxfState.dxfFile = kNoFile;
  dxfState.sink = nullptr;
  dxfState.bufferedSize = 0;
}

// A sink is the caller's: it is flushed to, never closed.
int DXFcloseFile() {
  const std::size_t bufferedSize = dxfState.bufferedSize;
  // The last block is dropped whether or not it is written.
  dxfState.bufferedSize = 0;
  const int sendResult = bufferedSize > 0 ? DXFsendBlock(0, bufferedSize) : kFileOk;
  const int closeResult = dxfState.sink != nullptr ? kFileOk : CloseFile(dxfState.dxfFile);
  dxfState.dxfFile = kNoFile;
  dxfState.sink = nullptr;
  return sendResult != kFileOk ? sendResult : closeResult;
}

// ---- Public groups: one placed and sent.

void DXFwrite(std::string_view piece) {
  DXFplacer placer;
  placer.Piece(piece);
  placer.Send();
}

void DXFgroup(std::int16_t code, std::string_view value) {
  DXFplacer placer;
  placer.Text(code, value);
  placer.Send();
}

void DXFint(std::int16_t code, std::int16_t value) {
  DXFplacer placer;
  placer.Integer(code, value);
  placer.Send();
}

void DXFreal(std::int16_t code, double value) {
  DXFplacer placer;
  placer.Real(code, value);
  placer.Send();
}

void DXFerror(std::string_view message, int exitCode) {
  DXFreport(message);
  // The report is out: a failure of this close has nowhere left to go.
  if (dxfState.dxfFile != kNoFile) DXFcloseFile();
  dxfState.sink = nullptr;
  EndProcess(exitCode);
}

std::int32_t DxfCount() { return dxfState.dxfCount; }

std::int16_t DxfIoCode() { return dxfState.dxfIoCode; }

void DXFresetForTest() {
  if (dxfState.dxfFile != kNoFile) CloseFile(dxfState.dxfFile);
  dxfState = DxfState{};
}
