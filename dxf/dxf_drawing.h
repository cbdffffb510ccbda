// SPDX-License-Identifier: MIT
// The DXF drawing reader: the header's settings, the layer and linetype
// tables, the blocks and the modelspace entities of a drawing held in memory,
// drawn through a pen; results back, never the end of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/drawing_geometry.h"

// Why a drawing cannot be drawn.
enum class DxfFault {
  kNone,
  kMalformed,   // a group code or value that does not parse
  kNotFinite,   // a real that is NaN or infinite
  kCutShort,    // the bytes end within a section
  kSelfInsert,  // a block inserts itself, directly or through others
  kTooDeep,     // blocks nested beyond reason
  kTooComplex,  // more pieces than any screen could show
};

struct DxfResult {
  DxfFault fault = DxfFault::kNone;
  // Where the fault was met: the byte offset in the drawing.
  std::size_t offset = 0;
  // The block that inserts itself, for kSelfInsert.
  std::string blockName;
  bool Failed() const { return fault != DxfFault::kNone; }
};

// Entities of one kind that the reader does not draw, and how many.
struct DxfSkippedKind {
  std::string kind;
  std::uint64_t count = 0;
};

// The most pieces (lines, dots, fills) and entity visits one drawing of the
// drawing may take: arrays of nested blocks beyond it are refused.
constexpr std::uint64_t kMostDrawingPieces = std::uint64_t{1} << 26;

// One drawing, opened over bytes that must stay valid while it is used.
class DxfDrawing {
 public:
  DxfDrawing();
  ~DxfDrawing();
  DxfDrawing(const DxfDrawing&) = delete;
  DxfDrawing& operator=(const DxfDrawing&) = delete;

  // Reads the sections in one pass, checking every group of the file: the
  // header's settings, the tables, where each block starts, and draws the
  // modelspace entities through pen as Draw does.
  DxfResult Open(const std::uint8_t* bytes, std::size_t size, DrawingPen& pen,
                 const DxfTolerance& tolerance);

  // Draws the modelspace entities, blocks inserted, through pen, curves
  // within tolerance, once more. Counts the kinds it skips (again from
  // nothing at every call).
  DxfResult Draw(DrawingPen& pen, const DxfTolerance& tolerance);

  // True when the drawing is binary.
  bool IsBinary() const;
  // The header's $ACADVER and $DWGCODEPAGE, empty when absent.
  std::string_view Version() const;
  std::string_view CodePage() const;

  // Entities drawn by the last Draw (a block's entities for every insert),
  // and those of each kind it left out, in the order first met.
  std::uint64_t DrawnEntityCount() const;
  const std::vector<DxfSkippedKind>& SkippedKinds() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};
