// SPDX-License-Identifier: MIT
// Polylines drawn from their vertices: lines and bulge arcs, wide segments
// as fills inside their outline, polyface meshes and vertex grids; solids
// and faces, whose corners are their vertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/dxf_records.h"

struct DxfVertex {
  DxfPoint point;
  double startWidth = 0.0;
  double endWidth = 0.0;
  double bulge = 0.0;
  std::int64_t flags = 0;
};

// Draws vertices through a path that the caller has started.
class DxfPolylineDrawing {
 public:
  explicit DxfPolylineDrawing(DrawingPath& path);

  // The vertices that DrawVertices, DrawFaces and DrawMesh draw, filled by the caller.
  std::vector<DxfVertex>& Vertices() { return vertices_; }

  // The vertices as lines and bulge arcs, closed back to the first or not;
  // wide segments as fills inside the outline of each run of them.
  void DrawVertices(bool closed);
  // An LWPOLYLINE from its record's groups.
  void DrawLightPolyline(const DxfRecord& record);
  // The edges of a polyface mesh's faces, each face record's indexes of
  // vertices in its point (x, y, z) and bulge.
  void DrawFaces(const std::vector<DxfVertex>& faces);
  // A grid of columns by rows vertices, closed in either direction or not.
  void DrawMesh(std::int64_t columns, std::int64_t rows, bool closedM, bool closedN);
  // A SOLID or TRACE from its record: its fill and its edges.
  void DrawSolid(const DxfRecord& record);
  // A 3DFACE from its record: its visible edges.
  void DrawFace(const DxfRecord& record);
  // The polygon of count points as a fill and its edges, which readers
  // that skip fills still show.
  void DrawFilled(const DxfPoint* outline, std::size_t count);

 private:
  void DrawWideOutline(bool rings);
  std::optional<std::size_t> Neighbour(std::size_t index, int step, bool closed) const;
  bool StraightSides(std::size_t index, DxfPoint* left, DxfPoint* right) const;
  void MitreJoints(std::size_t index, bool closed, DxfPoint* left, DxfPoint* right) const;
  void AddWideSegment(std::size_t segment, bool closed);
  void CloseSide(std::vector<DxfPoint>* side);
  void AddToSide(const DxfPoint& vertex, const std::vector<DxfPoint>& own,
                 std::vector<DxfPoint>* side);

  DrawingPath& path_;
  std::vector<DxfVertex> vertices_;
  // The run of wide segments being drawn: its sides, each from its start.
  std::vector<DxfPoint> leftSide_;
  std::vector<DxfPoint> rightSide_;
  // The sides of the wide segment being added.
  std::vector<DxfPoint> leftPoints_;
  std::vector<DxfPoint> rightPoints_;
};

// The closed path of vertices, bulges flattened within path's tolerance, into *loop.
void DxfLoopOfVertices(const std::vector<DxfVertex>& vertices, const DrawingPath& path,
                       DxfLoop* loop);
