// SPDX-License-Identifier: MIT
// Texts drawn from their groups: TEXT and ATTRIB lines placed and aligned,
// MTEXT paragraphs wrapped and attached, in the stroke font.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/drawing_text.h"
#include "dxf/dxf_records.h"

// Draws texts through a path, each run of a style started in its colour.
class DxfTextDrawing {
 public:
  DxfTextDrawing(DrawingPath& path, const DxfTolerance& tolerance);

  // A TEXT or ATTRIB (verticalCode 73 or 74, its vertical alignment's group)
  // in its object system object, in color where its codes say none.
  void DrawText(const DxfRecord& record, const DxfTextEncoding& encoding,
                const DxfTransform& object, int color, int verticalCode);
  // An MTEXT placed in world, in color where its codes say none.
  void DrawMtext(const DxfRecord& record, const DxfTextEncoding& encoding,
                 const DxfTransform& world, int color);

 private:
  void DrawTextLine(std::size_t line, const DxfTransform& placement, int color);

  DrawingPath& path_;
  DxfTolerance tolerance_;
  // The text being drawn, its room kept from one entity to the next.
  std::u32string characters_;
  DxfText text_;
  std::vector<DxfTextRun> runs_;
};
