// SPDX-License-Identifier: MIT
// The DXF file of a program: the DXF writer's drawing in a file of its own or
// in a byte sink the program chooses, and the writer's fatal report, which
// ends the process.
//
// What it needs from the program that links it:
// - C++17, and one drawing at a time from one thread for each DxfFile.
// - Standard output (descriptor 1) as the console for its reports.
//
// What it does to the process:
// - DXFopen makes SIGXFSZ (a file-size limit) and SIGPIPE (a pipe without a
//   reader) be ignored, unless the program has already set a handler or an
//   ignore for them, so that they fail a write (exit code 82) instead of
//   killing the process; SIGPIPE stays ignored for the program's own pipes
//   and sockets too.
// - A failure writes "DXFerror/..." to standard output and ends the process
//   through EndProcess (platform/process_end.h) with exit code 81, 82 or 83,
//   after flushing the program's C and C++ standard streams. A program that
//   must end its own way sets SetProcessEndHandler before DXFopen.
// - A console write that fails ends the process with its error number after
//   "Runtime error N" on standard error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dxf/dxf_writer.h"
#include "platform/byte_sink.h"
#include "platform/files.h"
#include "programs/common/exit_codes.h"

// The DXF file of one run: the writer, its file, and the report that ends the
// process. The writer holds its buffer (some 68 KiB), so programs keep one
// for the whole run; a fresh one is the writer as it is when the process
// starts. The operations are called in this order: DXFmode, DXFbinary
// (binary output only), DXFopen (or DXFopenSink), any number of DXFcolor /
// DXFmoveTo / DXFlineTo / DXFsolid, DXFclose. A program that writes many
// files repeats DXFopen ... DXFclose (or DXFabandon) for each, in the one
// form it chose.
class DxfFile final {
 public:
  DxfFile() = default;
  // An open file is abandoned, as DXFabandon leaves it.
  ~DxfFile() { DXFabandon(); }
  DxfFile(const DxfFile&) = delete;
  DxfFile& operator=(const DxfFile&) = delete;

  // ---- Drawing writer.

  // kTwoDimensionalMode selects two-dimensional points and the ASCII comment.
  // Writes nothing.
  void DXFmode(std::uint8_t mode) { writer_.SetMode(mode); }

  // Selects binary output (and drops the ASCII comment). Writes nothing.
  void DXFbinary() { writer_.SetBinary(); }

  // Output goes to the system in blocks of blockSize bytes (1 to 65,536; 128
  // unless chosen here) and at the close, so a failed write shows at the
  // piece that completes a block. Writes nothing; call before DXFopen.
  void DXFblockSize(std::size_t blockSize) { writer_.SetBlockSize(blockSize); }

  // Creates (or empties) the file and writes its start up to the opened
  // ENTITIES section; a file that cannot be created, or that another process
  // holds locked, ends the process (81). The file stays locked until it is
  // closed. Every file counts its output from 0.
  void DXFopen(std::string_view name);

  // As DXFopen, but the output goes to sink, which the caller owns and keeps
  // open until DXFclose or DXFabandon; it is never closed here. A failed
  // write to it is reported as a failed file write (82, or 83 at DXFclose).
  void DXFopenSink(ByteSink& sink);

  // Colour of every following entity; 0 writes entities without a colour group.
  void DXFcolor(std::int16_t color) { writer_.SetColor(color); }

  // Moves the pen to (x, y). Writes nothing.
  void DXFmoveTo(double x, double y) { writer_.MoveTo(x, y); }

  // Writes one LINE from the pen to (x, y) and moves the pen there.
  void DXFlineTo(double x, double y) { Check(writer_.LineTo(x, y)); }

  // Writes one SOLID in the current colour with the four corners in the order
  // given, which is DXF's, not the outline's: a quadrilateral is passed as
  // corners 1, 2, 4, 3 of its outline, a triangle with its third corner
  // twice. Does not move the pen.
  void DXFsolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                double y4) {
    Check(writer_.Solid({x1, y1, x2, y2, x3, y3, x4, y4}));
  }

  // Ends the section, writes EOF and closes the file (a sink gets what the
  // buffer holds and stays open); a failure ends the process (83).
  void DXFclose();

  // Closes the open file as it stands, without its end and without what the
  // buffer still holds, for a program that then removes it (a sink is left
  // untouched); the next DXFopen starts afresh. Never fails.
  void DXFabandon();

  // ---- Group encoder. A failed write never returns: it ends the process (82).

  // Appends one piece of output: raw bytes in binary form, one line in ASCII form.
  void DXFwrite(std::string_view piece) { Check(writer_.Write(piece)); }

  // Writes a group with a text value.
  void DXFgroup(std::int16_t code, std::string_view value) {
    Check(writer_.Group(code, value));
  }

  // Writes a group with a 16-bit integer value.
  void DXFint(std::int16_t code, std::int16_t value) { Check(writer_.Integer(code, value)); }

  // Writes a group with a real value (six decimals in ASCII, a double in binary).
  void DXFreal(std::int16_t code, double value) { Check(writer_.Real(code, value)); }

  // Reports "DXFerror/<count>: <message> @<code>" on the console, closes the
  // file (a sink gets what the buffer holds) and ends the process with
  // exitCode. Never returns.
  [[noreturn]] void DXFerror(std::string_view message, int exitCode);

  // Output so far: lines in ASCII form, bytes in binary form.
  std::int32_t DxfCount() const { return writer_.Count(); }

  // Result code of the latest file operation of the writer.
  std::int16_t DxfIoCode() const { return ioCode_; }

 private:
  // The file that DXFopen creates. While none is open it holds kNoFile, so
  // that an operation out of order fails like a closed file instead of
  // reaching a descriptor another file now has.
  class FileSink final : public ByteSink {
   public:
    int Create(std::string_view name);
    int Write(const std::uint8_t* bytes, std::size_t size) override;
    bool IsOpen() const { return file_ != kNoFile; }
    // Releases the handle whatever the result, also when none is open.
    int Close();

   private:
    FileHandle file_ = kNoFile;
  };

  // A failed write ends the process (82).
  void Check(int result) {
    if (result != kFileOk) Fail(kWriteFailedMessage, kFileWriteFailedExitCode, result);
  }

  [[noreturn]] void Fail(std::string_view message, int exitCode, int ioCode);
  [[noreturn]] void CannotCreate(std::string_view name, int result);
  int EndOutput();
  void Report(std::string_view message, std::int32_t count) const;

  static constexpr std::string_view kWriteFailedMessage = "Chyba pri zapisu do DXF souboru!";

  DXFwriter writer_;
  FileSink file_;
  // The drawing goes to the caller's sink, not to file_.
  bool callerSink_ = false;
  std::int16_t ioCode_ = 0;
};
