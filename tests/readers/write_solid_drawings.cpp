// SPDX-License-Identifier: MIT
// Writes SOLID entities (and a LINE after them) through the DXF writer in both
// forms, for a real DXF reader to read back.
//
// usage: write_solid_drawings DIRECTORY
// The directory receives solids-binary.DXF, solids-ascii.DXF and solids.entities,
// whose lines are "SOLID colour x1 y1 x2 y2 x3 y3 x4 y4" or "LINE colour x0 y0
// x1 y1", the coordinates as hexadecimal floating-point literals, in file order.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "programs/common/dxf_file.h"

namespace {

struct Solid {
  std::int16_t color;
  double corners[8];
};

// A triangle (its third corner twice), a quadrilateral in DXF's corner order
// (outline corners 1, 2, 4, 3) without a colour, and extreme and fractional
// coordinates.
const Solid kSolids[] = {
    {1, {0.0, 0.0, 10.0, 0.0, 5.0, 8.5, 5.0, 8.5}},
    {0, {1.0, 1.0, 4.0, 1.0, 1.0, 3.0, 4.0, 3.0}},
    {255, {-32768.0, -0.0078125, 32767.0, 2.0 / 3.0, -1.5, 0.0000001, 0.25, -123.456789}},
    {7, {0.1, 0.2, 0.3, 0.2, 0.1, 0.4, 0.3, 0.4}},
};

// The pen stands here before the SOLIDs; the LINE after them starts here.
constexpr double kPenX = 2.0;
constexpr double kPenY = 3.0;
constexpr double kLineEndX = 5.0;
constexpr double kLineEndY = 6.0;
constexpr std::int16_t kLineColor = 3;

void DrawAll(DxfFile& dxf) {
  dxf.DXFmoveTo(kPenX, kPenY);
  for (const Solid& solid : kSolids) {
    const double* c = solid.corners;
    dxf.DXFcolor(solid.color);
    dxf.DXFsolid(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
  }
  dxf.DXFcolor(kLineColor);
  dxf.DXFlineTo(kLineEndX, kLineEndY);
}

void WriteDrawing(const std::string& name, bool binary) {
  const auto dxf = std::make_unique<DxfFile>();
  dxf->DXFmode(kTwoDimensionalMode);
  if (binary) dxf->DXFbinary();
  dxf->DXFopen(name);
  DrawAll(*dxf);
  dxf->DXFclose();
}

bool WriteEntities(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "w");
  if (file == nullptr) return false;
  for (const Solid& solid : kSolids) {
    std::fprintf(file, "SOLID %d", solid.color);
    for (double corner : solid.corners) std::fprintf(file, " %a", corner);
    std::fprintf(file, "\n");
  }
  std::fprintf(file, "LINE %d %a %a %a %a\n", kLineColor, kPenX, kPenY, kLineEndX, kLineEndY);
  return std::fclose(file) == 0;
}

}  // namespace

int main(int argumentCount, char** arguments) {
  if (argumentCount != 2) {
    std::fprintf(stderr, "usage: write_solid_drawings DIRECTORY\n");
    return 2;
  }
  const std::string directory = arguments[1];
  WriteDrawing(directory + "/solids-binary.DXF", true);
  WriteDrawing(directory + "/solids-ascii.DXF", false);
  return WriteEntities(directory + "/solids.entities") ? 0 : 1;
}
