// SPDX-License-Identifier: MIT
// A DXF file cut into the pieces its writer hands on one at a time (lines in
// ASCII form, groups in binary form), read from the file format alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "tests/cli/expected_output.h"

// Where a piece stands in the file.
constexpr int kFileStart = -1;  // the sentinel or comment, SECTION, ENTITIES
constexpr int kFileEnd = -2;    // ENDSEC and EOF

struct DxfPiece {
  std::size_t end;  // offset just past the piece, its line end included
  // The 0-based LINE entity it belongs to, or kFileStart or kFileEnd.
  int entity;
};

// Throws std::invalid_argument for bytes that are not a whole file of this
// writer's kind: the binary sentinel and groups, or CR LF lines in pairs.
std::vector<DxfPiece> SplitDxfPieces(const std::string& file, ExpectedDxf::Form form);
