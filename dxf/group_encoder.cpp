// SPDX-License-Identifier: MIT
// The DXF group encoder: ASCII and binary groups, the output buffer and count, the fatal
// report.
#include <algorithm>
#include <cstring>
#include <string>

#include "dxf/dxf_state.h"
#include "dxf/dxf_test_hooks.h"
#include "dxf/dxf_writer.h"
#include "dxf/number_text.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/process_end.h"

DxfState dxfState;

namespace {

constexpr std::string_view kWriteFailed = "Chyba pri zapisu do DXF souboru!";

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kReportStart = "\r\n\aDXFerror/";
constexpr std::string_view kMessageStart = ": ";
constexpr std::string_view kIoCodeStart = " @";
constexpr std::string_view kReportEnd = "\r\n\r\n";

// A text group keeps room for its code byte and the NUL that ends the text.
constexpr std::size_t kMaxBinaryTextSize = kMaxPieceSize - 2;
constexpr std::size_t kBinaryIntegerSize = 3;
constexpr std::size_t kBinaryRealSize = 9;
constexpr std::uint64_t kSignBit = 1ull << 63;

// ---- Output buffer.

// The block is dropped whether or not the write succeeds: a failed block is
// never written again.
int DXFsendBuffer() {
  const int result = WriteBlock(dxfState.dxfFile, dxfState.buffer, dxfState.bufferedSize);
  dxfState.bufferedSize = 0;
  return result;
}

// Sends every block that fills; after a failed block the rest of the bytes
// are not kept either, so the close in the report writes nothing more of them.
int DXFappendFilling(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t taken =
        std::min(dxfState.blockSize - dxfState.bufferedSize, bytes.size());
    std::memcpy(dxfState.buffer + dxfState.bufferedSize, bytes.data(), taken);
    dxfState.bufferedSize += taken;
    bytes.remove_prefix(taken);
    if (dxfState.bufferedSize == dxfState.blockSize) {
      const int result = DXFsendBuffer();
      if (result != kFileOk) return result;
    }
  }
  return kFileOk;
}

// Most pieces leave the buffer short of full: one copy, nothing to send.
inline int DXFappend(std::string_view bytes) {
  if (bytes.size() >= dxfState.blockSize - dxfState.bufferedSize)
    return DXFappendFilling(bytes);
  std::memcpy(dxfState.buffer + dxfState.bufferedSize, bytes.data(), bytes.size());
  dxfState.bufferedSize += bytes.size();
  return kFileOk;
}

// Unsigned arithmetic, so that a count past 2^31 wraps instead of overflowing.
void DXFaddToCount(std::size_t added) {
  dxfState.dxfCount = static_cast<std::int32_t>(static_cast<std::uint32_t>(dxfState.dxfCount) +
                                                static_cast<std::uint32_t>(added));
}

// ---- Binary pieces: the code as one byte, the value least significant byte first.

// A piece that fits in what the buffer has left sends no block, so nothing in
// it can fail: it is copied in at once. One that completes a block goes
// through DXFwrite, which reports a failed block.
void DXFbinaryPiece(const char* piece, std::size_t size) {
  if (size >= dxfState.blockSize - dxfState.bufferedSize) {
    DXFwrite(std::string_view(piece, size));
    return;
  }
  std::memcpy(dxfState.buffer + dxfState.bufferedSize, piece, size);
  dxfState.bufferedSize += size;
  DXFaddToCount(size);
  dxfState.dxfIoCode = DXFioCodeOf(kFileOk);
}

char DXFbyte(std::uint64_t value, int byteIndex) {
  return static_cast<char>((value >> (8 * byteIndex)) & 0xFF);
}

char DXFcodeByte(std::int16_t code) { return DXFbyte(static_cast<std::uint16_t>(code), 0); }

void DXFbinaryText(std::int16_t code, std::string_view value) {
  value = value.substr(0, kMaxBinaryTextSize);
  char piece[kMaxPieceSize];
  piece[0] = DXFcodeByte(code);
  std::memcpy(piece + 1, value.data(), value.size());
  piece[1 + value.size()] = '\0';
  DXFbinaryPiece(piece, value.size() + 2);
}

void DXFbinaryInteger(std::int16_t code, std::int16_t value) {
  const std::uint16_t word = static_cast<std::uint16_t>(value);
  const char piece[kBinaryIntegerSize] = {DXFcodeByte(code), DXFbyte(word, 0),
                                          DXFbyte(word, 1)};
  DXFbinaryPiece(piece, kBinaryIntegerSize);
}

// Zero has no sign: negative zero is written as eight bytes 0.
void DXFbinaryReal(std::int16_t code, double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  if ((bits & ~kSignBit) == 0) bits = 0;
  char piece[kBinaryRealSize];
  piece[0] = DXFcodeByte(code);
  for (int i = 0; i < 8; ++i) piece[1 + i] = DXFbyte(bits, i);
  DXFbinaryPiece(piece, kBinaryRealSize);
}

// ---- ASCII pieces.

// A blank, the code and the line end: the first line of every ASCII group.
struct DXFcodeLine {
  char text[kCodeLineCapacity] = {};
  std::size_t size = 0;
};
static_assert(1 + kIntegerTextCapacity + kLineEnd.size() <= kCodeLineCapacity);

constexpr DXFcodeLine DXFmakeCodeLine(std::int16_t code) {
  DXFcodeLine line;
  char digits[kIntegerTextCapacity] = {};
  const std::size_t digitCount = DXFintegerText(code, digits);
  line.text[line.size++] = ' ';
  for (std::size_t i = 0; i < digitCount; ++i) line.text[line.size++] = digits[i];
  for (char end : kLineEnd) line.text[line.size++] = end;
  return line;
}

// The codes that DXF defines, 0 to 1071, have their code line made by the
// compiler; any other is made as it is written.
constexpr std::int16_t kMadeCodeLineCount = 1072;

struct DXFcodeLines {
  DXFcodeLine lines[kMadeCodeLineCount];
};

constexpr DXFcodeLines DXFmakeCodeLines() {
  DXFcodeLines table;
  for (std::int16_t code = 0; code < kMadeCodeLineCount; ++code) {
    table.lines[code] = DXFmakeCodeLine(code);
  }
  return table;
}

constexpr DXFcodeLines kCodeLines = DXFmakeCodeLines();

// A group that fits in what the buffer has left sends no block, so nothing
// in it can fail: its two lines are copied in at once. A group that completes
// a block goes line by line, so that a failed block is reported with the
// count of the line that completed it.
void DXFasciiGroup(const DXFcodeLine& codeLine, std::string_view value) {
  // Cut as DXFwrite cuts every piece, whichever way the group goes.
  value = value.substr(0, kMaxPieceSize);
  const std::size_t groupSize = codeLine.size + value.size() + kLineEnd.size();
  if (groupSize >= dxfState.blockSize - dxfState.bufferedSize) {
    DXFwrite(std::string_view(codeLine.text, codeLine.size - kLineEnd.size()));
    DXFwrite(value);
    return;
  }
  std::uint8_t* end = dxfState.buffer + dxfState.bufferedSize;
  std::memcpy(end, codeLine.text, kCodeLineCapacity);
  end += codeLine.size;
  std::memcpy(end, value.data(), value.size());
  std::memcpy(end + value.size(), kLineEnd.data(), kLineEnd.size());
  dxfState.bufferedSize += groupSize;
  DXFaddToCount(2);
  dxfState.dxfIoCode = DXFioCodeOf(kFileOk);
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

void DXFdropFile() {
  if (dxfState.dxfFile != kNoFile) CloseFile(dxfState.dxfFile);
  dxfState.dxfFile = kNoFile;
  dxfState.bufferedSize = 0;
}

int DXFcloseFile() {
  const int sendResult = dxfState.bufferedSize > 0 ? DXFsendBuffer() : kFileOk;
  const int closeResult = CloseFile(dxfState.dxfFile);
  dxfState.dxfFile = kNoFile;
  return sendResult != kFileOk ? sendResult : closeResult;
}

void DXFwrite(std::string_view piece) {
  piece = piece.substr(0, kMaxPieceSize);
  DXFaddToCount(dxfState.dxfBinary ? piece.size() : 1);
  int result = DXFappend(piece);
  if (result == kFileOk && !dxfState.dxfBinary) result = DXFappend(kLineEnd);
  dxfState.dxfIoCode = DXFioCodeOf(result);
  if (result != kFileOk) DXFerror(kWriteFailed, kDxfWriteFailedExitCode);
}

void DXFgroup(std::int16_t code, std::string_view value) {
  if (dxfState.dxfBinary) {
    DXFbinaryText(code, value);
    return;
  }
  if (code >= 0 && code < kMadeCodeLineCount) {
    DXFasciiGroup(kCodeLines.lines[code], value);
  } else {
    DXFasciiGroup(DXFmakeCodeLine(code), value);
  }
}

void DXFint(std::int16_t code, std::int16_t value) {
  if (dxfState.dxfBinary) {
    DXFbinaryInteger(code, value);
    return;
  }
  char text[kIntegerTextCapacity];
  DXFgroup(code, std::string_view(text, DXFintegerText(value, text)));
}

void DXFreal(std::int16_t code, double value) {
  if (dxfState.dxfBinary) {
    DXFbinaryReal(code, value);
    return;
  }
  char text[kFixedTextCapacity];
  DXFgroup(code, std::string_view(text, DXFfixedText(value, text)));
}

void DXFerror(std::string_view message, int exitCode) {
  DXFreport(message);
  // The report is out: a failure of this close has nowhere left to go.
  if (dxfState.dxfFile != kNoFile) DXFcloseFile();
  EndProcess(exitCode);
}

std::int32_t DxfCount() { return dxfState.dxfCount; }

std::int16_t DxfIoCode() { return dxfState.dxfIoCode; }

void DXFresetForTest() {
  if (dxfState.dxfFile != kNoFile) CloseFile(dxfState.dxfFile);
  dxfState = DxfState{};
}
