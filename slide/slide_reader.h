// SPDX-License-Identifier: MIT
// The slide reader: consumes an AutoCAD slide and draws its vectors through
// the DXF writer's pen.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/files.h"

// The kind of the end-of-slide record.
constexpr std::uint8_t kEndOfSlide = 0xFC;

// The report on a slide whose bytes cannot be read, or end within a record.
constexpr std::string_view kSlideReadError = "Read error";

// No bound on the bytes of a slide but the end of its file.
constexpr std::int64_t kWholeFile = INT64_MAX;

// Takes the opened slide, positioned at its first byte; BytesRead becomes 0.
// The slide ends after extentSize bytes at the latest: a read past them meets
// the end of the file, never the bytes that follow in it.
void UseSlideFile(FileHandle slideFile, std::int64_t extentSize = kWholeFile);

// Slide bytes consumed so far through ReadByte and ReadWord.
std::int64_t BytesRead();

// Reads and checks the header (31 bytes, or 34 in the old form), fixes the
// slide's byte order and the drawing scale; a rejected header ends the run
// through SlideError.
void ReadSlideHeader();

// The colour of the vectors before the slide's first colour record.
constexpr std::uint16_t kStartColor = 7;

// Colour given to the vectors that follow (0-255).
void SetSlideColor(std::uint16_t color);

// Reads and handles one record, then calls ShowProgress; a bad record ends the
// run through SlideError.
void ReadSlideRecord();

// Kind of the record read last; kEndOfSlide ends the conversion.
std::uint8_t RecordKind();

// ---- Supplied by the program that runs the reader.

// The fatal slide report; never returns.
[[noreturn]] void SlideError(std::string_view message);

// Rewrites the percentage after every handled record.
void ShowProgress();
