// SPDX-License-Identifier: MIT
// The DXF file of a program: the DXF writer's drawing in a file of its own or
// in a byte sink the program chooses, and the writer's fatal report, which
// ends the process.
//
// What it needs from the program that links it:
// - C++17, and one drawing at a time from one thread.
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
#include <string_view>

#include "dxf/dxf_writer.h"
#include "platform/byte_sink.h"

// ---- Drawing writer, called in this order: DXFmode, DXFbinary (binary output
// only), DXFopen (or DXFopenSink), any number of DXFcolor / DXFmoveTo /
// DXFlineTo / DXFsolid, DXFclose. A program that writes many files repeats
// DXFopen ... DXFclose (or DXFabandon) for each, in the one form it chose.

// kTwoDimensionalMode selects two-dimensional points and the ASCII comment.
// Writes nothing.
void DXFmode(std::uint8_t mode);

// Selects binary output (and drops the ASCII comment). Writes nothing.
void DXFbinary();

// Output goes to the system in blocks of blockSize bytes (1 to 65,536; 128
// unless chosen here) and at the close, so a failed write shows at the piece
// that completes a block. Writes nothing; call before DXFopen.
void DXFblockSize(std::size_t blockSize);

// Creates (or empties) the file and writes its start up to the opened
// ENTITIES section; a file that cannot be created, or that another process
// holds locked, ends the process (81). The file stays locked until it is
// closed. Every file counts its output from 0.
void DXFopen(std::string_view name);

// As DXFopen, but the output goes to sink, which the caller owns and keeps
// open until DXFclose or DXFabandon; it is never closed here. A failed write
// to it is reported as a failed file write (82, or 83 at DXFclose).
void DXFopenSink(ByteSink& sink);

// Colour of every following entity; 0 writes entities without a colour group.
void DXFcolor(std::int16_t color);

// Moves the pen to (x, y). Writes nothing.
void DXFmoveTo(double x, double y);

// Writes one LINE from the pen to (x, y) and moves the pen there.
void DXFlineTo(double x, double y);

// Writes one SOLID in the current colour with the four corners in the order
// given, which is DXF's, not the outline's: a quadrilateral is passed as
// corners 1, 2, 4, 3 of its outline, a triangle with its third corner twice.
// Does not move the pen.
void DXFsolid(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
              double y4);

// Ends the section, writes EOF and closes the file (a sink gets what the buffer
// holds and stays open); a failure ends the process (83).
void DXFclose();

// Closes the open file as it stands, without its end and without what the
// buffer still holds, for a program that then removes it (a sink is left
// untouched); the next DXFopen starts afresh. Never fails.
void DXFabandon();

// Makes the writer as it is when the process starts (form, block size, pen,
// count), for a process that runs independent conversions one after another:
// an open file is abandoned, a sink let go untouched. Never fails.
void DXFnewWriter();

// ---- Group encoder. A failed write never returns: it ends the process (82).

// Appends one piece of output: raw bytes in binary form, one line in ASCII form.
void DXFwrite(std::string_view piece);

// Writes a group with a text value.
void DXFgroup(std::int16_t code, std::string_view value);

// Writes a group with a 16-bit integer value.
void DXFint(std::int16_t code, std::int16_t value);

// Writes a group with a real value (six decimals in ASCII, a double in binary).
void DXFreal(std::int16_t code, double value);

// Reports "DXFerror/<count>: <message> @<code>" on the console, closes the
// file (a sink gets what the buffer holds) and ends the process with exitCode.
// Never returns.
[[noreturn]] void DXFerror(std::string_view message, int exitCode);

// Output so far: lines in ASCII form, bytes in binary form.
std::int32_t DxfCount();

// Result code of the latest file operation of the writer.
std::int16_t DxfIoCode();
