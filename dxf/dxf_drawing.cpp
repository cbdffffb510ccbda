// SPDX-License-Identifier: MIT
// The DXF drawing reader: the sections in order, each entity's layer,
// colour and linetype, and each entity drawn by its family's module; those
// that read on through the records or into blocks (polylines' vertices,
// inserts, dimensions, leaders) are read here.
#include "dxf/dxf_drawing.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dxf/drawing_tables.h"
#include "dxf/dxf_records.h"
#include "dxf/entity_curves.h"
#include "dxf/entity_polylines.h"
#include "dxf/entity_text.h"

namespace {

// Blocks inside blocks this deep are not what any drawing needs.
constexpr std::size_t kMostNesting = 64;
// Polyline flag bits, vertex flag bits, the leader path flag.
constexpr std::int64_t kPolylineClosed = 1;
constexpr std::int64_t kPolyline3D = 8;
constexpr std::int64_t kPolylineMesh = 16;
constexpr std::int64_t kPolylineClosedN = 32;
constexpr std::int64_t kPolyface = 64;
constexpr std::int64_t kVertexControlFrame = 16;
constexpr std::int64_t kVertexFaceRecord = 128;
constexpr std::int64_t kLeaderSplinePath = 1;

// What an insert hands down to the entities of its block.
struct Context {
  DxfTransform transform;
  // The insert's layer, which entities on layer 0 take; empty at the top.
  std::string layer;
  int blockColor = kDxfDefaultColor;
  std::string blockLinetype;
  bool topLevel = true;
  // How many times the block is drawn: the cells of every array around it.
  std::uint64_t multiplicity = 1;
};

}  // namespace

struct DxfDrawing::State {
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::optional<DxfRecordReader> records;
  DxfTables tables;
  DxfResult fault;
  std::optional<std::size_t> entitiesOffset;
  // The leader being drawn: its vertices.
  std::vector<DxfPoint> leaderPoints;
  std::vector<std::string> insertChain;

  // Set for a Draw.
  std::optional<DrawingPath> path;
  std::optional<DxfPolylineDrawing> polylines;
  std::optional<DxfCurveDrawing> curves;
  std::optional<DxfTextDrawing> texts;
  DxfTolerance tolerance;
  std::uint64_t visitCount = 0;
  std::uint64_t drawnCount = 0;
  std::vector<DxfSkippedKind> skipped;

  // ---- Records

  bool Failed(DxfFault kind, std::size_t offset) {
    fault.fault = kind;
    fault.offset = offset;
    return false;
  }

  // The records ran out before the ones being drawn ended: the reader's own
  // fault when it met one, else the drawing is cut short.
  bool CutShort() { return fault.Failed() ? false : Failed(DxfFault::kCutShort, size); }

  // The next record: a group 0 and its kind, and every group up to the next
  // group 0 in Record(). False at the end of the bytes (fault untouched) or
  // on a fault (set). A block's records are read once and kept.
  bool NextRecord(std::string_view* kind) {
    return records->Next(kind, !insertChain.empty(), &fault);
  }

  const DxfRecord& Record() const { return records->Record(); }
  const std::vector<DxfGroup>& Groups() const { return Record().Groups(); }
  const DxfGroup* Find(int code) const { return Record().Find(code); }
  double Real(int code, double fallback) const { return Record().Real(code, fallback); }
  std::int64_t Integer(int code, std::int64_t fallback) const {
    return Record().Integer(code, fallback);
  }
  std::string_view Text(int code) const { return Record().Text(code); }
  DxfPoint Point(int code, DxfPoint fallback = {}) const {
    return Record().Point(code, fallback);
  }
  DxfPoint Extrusion() const { return Record().Extrusion(); }

  // ---- Sections

  // Reads the sections in one pass and draws the entities through pen as it
  // meets them: the tables and blocks come before.
  DxfResult Open(const std::uint8_t* drawingBytes, std::size_t drawingSize, DrawingPen& pen,
                 const DxfTolerance& firstTolerance) {
    bytes = drawingBytes;
    size = drawingSize;
    records.emplace(bytes, size);
    StartDrawing(pen, firstTolerance);
    std::string section;
    std::string_view kind;
    bool blocksRead = false;
    bool tablesRead = false;
    bool entitiesDrawn = false;
    while (!records->AtEndOfFile() && NextRecord(&kind)) {
      if (kind == "EOF") {
        section.clear();
      } else if (kind == "SECTION") {
        section = std::string(Text(2));
        if (section == "HEADER") tables.ReadHeader(Record());
        if (section == "ENTITIES" && !entitiesOffset) {
          entitiesOffset = records->Offset();
          // Entities before the blocks they insert or the layers they lie
          // on are drawn once all are known; read through here like any
          // other section.
          if ((blocksRead && tablesRead) || !DefinitionsMayFollow(*entitiesOffset)) {
            if (!DrawEntities(*entitiesOffset, Context())) return fault;
            entitiesDrawn = true;
            section.clear();
          }
        }
      } else if (kind == "ENDSEC") {
        blocksRead = blocksRead || section == "BLOCKS";
        tablesRead = tablesRead || section == "TABLES";
        section.clear();
      } else if (section == "TABLES") {
        tables.AddTableRecord(kind, Record());
      } else if (section == "BLOCKS" && kind == "BLOCK") {
        tables.AddBlock(Record(), records->Offset());
      }
    }
    if (fault.Failed()) return fault;
    if (!section.empty()) Failed(DxfFault::kCutShort, size);
    if (!fault.Failed() && entitiesOffset && !entitiesDrawn) {
      DrawEntities(*entitiesOffset, Context());
    }
    return fault;
  }

  // False when no TABLES or BLOCKS section can come after offset, as their
  // names appear nowhere in the bytes after it: a drawing of entities alone
  // is then drawn in one pass.
  bool DefinitionsMayFollow(std::size_t offset) const {
    const std::string_view rest(reinterpret_cast<const char*>(bytes) + offset, size - offset);
    return rest.find("TABLES") != std::string_view::npos ||
           rest.find("BLOCKS") != std::string_view::npos;
  }

  // ---- Drawing

  void StartDrawing(DrawingPen& pen, const DxfTolerance& drawingTolerance) {
    fault = {};
    path.emplace(pen);
    polylines.emplace(*path);
    curves.emplace(*path);
    tolerance = drawingTolerance;
    texts.emplace(*path, tolerance);
    visitCount = 0;
    drawnCount = 0;
    skipped.clear();
    insertChain.clear();
  }

  DxfResult Draw(DrawingPen& pen, const DxfTolerance& drawingTolerance) {
    StartDrawing(pen, drawingTolerance);
    if (entitiesOffset) DrawEntities(*entitiesOffset, Context());
    return fault;
  }

  bool TooMuch() {
    if (path->PieceCount() > kMostDrawingPieces || ++visitCount > kMostDrawingPieces) {
      return Failed(DxfFault::kTooComplex, records->Offset());
    }
    return true;
  }

  // The entities from offset up to the end of their section or block.
  bool DrawEntities(std::size_t offset, const Context& context) {
    records->Seek(offset);
    std::string_view kind;
    while (NextRecord(&kind)) {
      if (kind == "ENDSEC" || kind == "ENDBLK" || kind == "EOF") return true;
      if (!DrawEntity(kind, context) || !TooMuch()) return false;
    }
    return CutShort();
  }

  void Skip(std::string_view kind) {
    for (DxfSkippedKind& entry : skipped) {
      if (entry.kind == kind) {
        ++entry.count;
        return;
      }
    }
    skipped.push_back({std::string(kind), 1});
  }

  // The layer an entity is drawn on: a block's entities on layer 0 take the insert's.
  std::string EffectiveLayer(const Context& context) const {
    std::string layer = DxfUpperCase(Text(8));
    if (layer.empty()) layer = "0";
    if (layer == "0" && !context.layer.empty()) return context.layer;
    return layer;
  }

  int EntityColor(const Context& context, const DxfLayer* layer) const {
    if (const DxfGroup* trueColor = Find(420)) {
      return kTrueColorFlag | static_cast<int>(trueColor->integer & 0xFFFFFF);
    }
    const std::int64_t color = Integer(62, kDxfByLayer);
    if (color == kDxfByBlock) return context.blockColor;
    if (color == kDxfByLayer || color < 0 || color > 255) return DxfLayerColor(layer);
    return static_cast<int>(color);
  }

  std::string EntityLinetype(const Context& context, const DxfLayer* layer) const {
    std::string linetype = DxfUpperCase(Text(6));
    if (linetype.empty() || linetype == "BYLAYER")
      return layer ? layer->linetype : std::string();
    if (linetype == "BYBLOCK") return context.blockLinetype;
    return linetype;
  }

  // One entity whose groups are read; false on a fault.
  bool DrawEntity(std::string_view kind, const Context& context) {
    if (context.topLevel && Integer(67, 0) == 1) return SkipFollowers(kind);
    const std::string layerName = EffectiveLayer(context);
    const DxfLayer* layer = tables.FindLayer(layerName);
    if ((layer && layer->hidden) || Integer(60, 0) == 1) return SkipFollowers(kind);
    const int color = EntityColor(context, layer);
    const std::string linetype = EntityLinetype(context, layer);
    const DxfDashes* dashes = tables.Dashes(linetype, Real(48, 1.0) * tables.LinetypeScale());
    const DxfTransform world = context.transform;
    const DxfPoint extrusion = Extrusion();
    const bool upright = extrusion.x == 0.0 && extrusion.y == 0.0 && extrusion.z > 0.0;
    const DxfTransform object =
        upright ? world : DxfTransform::FromObjectSystem(extrusion).Then(world);
    ++drawnCount;
    if (kind == "LINE") {
      path->Start(world, color, dashes, tolerance);
      path->MoveTo(Point(10));
      path->LineTo(Point(11));
    } else if (kind == "POINT") {
      path->Start(world, color, nullptr, tolerance);
      path->Dot(Point(10));
    } else if (kind == "CIRCLE") {
      path->Start(object, color, dashes, tolerance);
      path->Arc(Point(10), Real(40, 0.0), 0.0, 2.0 * kPi, false);
    } else if (kind == "ARC") {
      path->Start(object, color, dashes, tolerance);
      const double start = Real(50, 0.0) * kRadiansPerDegree;
      path->Arc(Point(10), Real(40, 0.0), start,
                DxfSweep(start, Real(51, 360.0) * kRadiansPerDegree), false);
    } else if (kind == "ELLIPSE") {
      path->Start(world, color, dashes, tolerance);
      curves->DrawEllipse(Record());
    } else if (kind == "LWPOLYLINE") {
      path->Start(object, color, dashes, tolerance);
      polylines->DrawLightPolyline(Record());
    } else if (kind == "POLYLINE") {
      return DrawPolyline(world, object, color, dashes);
    } else if (kind == "SOLID" || kind == "TRACE") {
      path->Start(object, color, nullptr, tolerance);
      polylines->DrawSolid(Record());
    } else if (kind == "3DFACE") {
      path->Start(world, color, nullptr, tolerance);
      polylines->DrawFace(Record());
    } else if (kind == "SPLINE") {
      path->Start(world, color, dashes, tolerance);
      if (!curves->DrawSpline(Record())) {
        --drawnCount;
        Skip(kind);
      }
    } else if (kind == "LEADER") {
      return DrawLeader(context, layerName, color, linetype, dashes);
    } else if (kind == "HATCH") {
      path->Start(object, color, nullptr, tolerance);
      if (!curves->DrawHatch(Record(), [this] { return TooMuch(); })) {
        --drawnCount;
        Skip(kind);
      }
    } else if (kind == "TEXT" || kind == "ATTRIB") {
      if (kind == "ATTRIB" && (Integer(70, 0) & 1) != 0) {
        --drawnCount;
        return true;
      }
      texts->DrawText(Record(), tables.TextEncoding(), object, color,
                      kind == "ATTRIB" ? 74 : 73);
    } else if (kind == "MTEXT") {
      texts->DrawMtext(Record(), tables.TextEncoding(), world, color);
    } else if (kind == "ATTDEF") {
      // An attribute's definition shows only as the attributes of its inserts.
      --drawnCount;
    } else if (kind == "INSERT") {
      return DrawInsert(context, layerName, color, linetype);
    } else if (kind == "DIMENSION") {
      return DrawDimension(context, layerName, color, linetype);
    } else {
      --drawnCount;
      Skip(kind);
      return SkipFollowers(kind);
    }
    return true;
  }

  // An entity left out with the records that belong to it.
  bool SkipFollowers(std::string_view kind) {
    const bool hasFollowers = kind == "POLYLINE" || (kind == "INSERT" && Integer(66, 0) == 1);
    if (!hasFollowers) return true;
    std::string_view follower;
    while (NextRecord(&follower)) {
      if (follower == "SEQEND") return true;
    }
    return CutShort();
  }

  // POLYLINE and its VERTEX records up to SEQEND: 2D (with bulges and
  // widths, in its object system), 3D, polyface meshes and grids.
  bool DrawPolyline(const DxfTransform& world, const DxfTransform& object, int color,
                    const DxfDashes* dashes) {
    const std::int64_t flags = Integer(70, 0);
    const double startWidth = Real(40, 0.0);
    const double endWidth = Real(41, 0.0);
    const double elevation = Real(30, 0.0);
    const std::int64_t meshColumns = std::max<std::int64_t>(Integer(71, 0), 1);
    const std::int64_t meshRows = std::max<std::int64_t>(Integer(72, 0), 1);
    std::vector<DxfVertex>& vertices = polylines->Vertices();
    vertices.clear();
    std::vector<DxfVertex> faces;
    std::string_view kind;
    bool ended = false;
    while (NextRecord(&kind)) {
      if (kind == "SEQEND") {
        ended = true;
        break;
      }
      if (kind != "VERTEX") continue;
      DxfVertex vertex;
      vertex.point = Point(10, {0, 0, elevation});
      vertex.startWidth = Real(40, startWidth);
      vertex.endWidth = Real(41, endWidth);
      vertex.bulge = Real(42, 0.0);
      vertex.flags = Integer(70, 0);
      if ((flags & kPolyface) && (vertex.flags & kVertexFaceRecord) && !(vertex.flags & 64)) {
        vertex.point = {static_cast<double>(Integer(71, 0)),
                        static_cast<double>(Integer(72, 0)),
                        static_cast<double>(Integer(73, 0))};
        vertex.bulge = static_cast<double>(Integer(74, 0));
        faces.push_back(vertex);
        continue;
      }
      if (vertex.flags & kVertexControlFrame) continue;
      vertices.push_back(vertex);
    }
    if (!ended) return CutShort();
    const bool closed = (flags & kPolylineClosed) != 0;
    if (flags & kPolyface) {
      path->Start(world, color, dashes, tolerance);
      polylines->DrawFaces(faces);
    } else if (flags & kPolylineMesh) {
      path->Start(world, color, dashes, tolerance);
      polylines->DrawMesh(meshColumns, meshRows, closed, (flags & kPolylineClosedN) != 0);
    } else if (flags & kPolyline3D) {
      path->Start(world, color, dashes, tolerance);
      for (DxfVertex& vertex : vertices)
        vertex.bulge = vertex.startWidth = vertex.endWidth = 0.0;
      polylines->DrawVertices(closed);
    } else {
      path->Start(object, color, dashes, tolerance);
      polylines->DrawVertices(closed);
    }
    return true;
  }

  // The leader's line through its vertices and, unless its flag 71 says
  // none, the arrowhead at the first vertex, pointing away from the line:
  // the style's arrow block, or a closed filled triangle a third as wide as
  // it is long; both in the style's colour of dimension lines unless that
  // is BYBLOCK, which leaves the leader's own.
  bool DrawLeader(const Context& context, const std::string& layerName, int entityColor,
                  const std::string& linetype, const DxfDashes* dashes) {
    const DxfDimensionStyle style = LeaderStyle();
    const int color = style.lineColor == kDxfByLayer
                          ? DxfLayerColor(tables.FindLayer(layerName))
                      : style.lineColor > 0 && style.lineColor < kDxfByLayer
                          ? static_cast<int>(style.lineColor)
                          : entityColor;
    // The vertices, which a spline path passes through as its fit points.
    Record().CollectPoints(10, &leaderPoints);
    if (leaderPoints.empty()) return true;
    path->Start(context.transform, color, dashes, tolerance);
    if (Integer(72, 0) != kLeaderSplinePath || !curves->DrawCurveThrough(leaderPoints)) {
      path->MoveTo(leaderPoints[0]);
      for (std::size_t index = 1; index < leaderPoints.size(); ++index)
        path->LineTo(leaderPoints[index]);
    }
    if (Integer(71, 1) == 0) return true;
    const double length = style.ArrowLength();
    const DxfPoint tip = leaderPoints[0];
    const auto behind =
        std::find_if(leaderPoints.begin() + 1, leaderPoints.end(),
                     [&](const DxfPoint& at) { return at.x != tip.x || at.y != tip.y; });
    if (!(length > 0.0) || behind == leaderPoints.end()) return true;
    const double angle = std::atan2(tip.y - behind->y, tip.x - behind->x);
    const std::string* block = tables.BlockRecordName(style.leaderArrow);
    if (!style.leaderArrow.empty() && block) {
      const DxfTransform transform = DxfTransform::Scaling(length, length, length)
                                         .Then(DxfTransform::RotationZ(angle))
                                         .Then(DxfTransform::Translation(tip));
      return DrawBlock(*block, transform, InsertContext(layerName, color, linetype), context);
    }
    const double backX = -std::cos(angle) * length;
    const double backY = -std::sin(angle) * length;
    const DxfPoint triangle[3] = {tip,
                                  {tip.x + backX - backY / 6.0, tip.y + backY + backX / 6.0,
                                   tip.z},
                                  {tip.x + backX + backY / 6.0, tip.y + backY - backX / 6.0,
                                   tip.z}};
    path->Start(context.transform, color, nullptr, tolerance);
    polylines->DrawFilled(triangle, 3);
    return true;
  }

  // The leader's dimension style (3, else STANDARD; the header's variables
  // when the drawing does not define it) with the entity's own overrides:
  // the ACAD application data's DSTYLE list of variable codes (1070), each
  // followed by its value.
  DxfDimensionStyle LeaderStyle() const {
    std::string name = DxfUpperCase(Text(3));
    if (name.empty()) name = "STANDARD";
    DxfDimensionStyle style = tables.DimensionStyle(name);
    bool acad = false;
    bool named = false;
    bool inList = false;
    for (std::size_t index = 0; index < Groups().size(); ++index) {
      const DxfGroup& group = Groups()[index];
      if (group.code == 1001) {
        acad = group.text == "ACAD";
        named = inList = false;
      } else if (acad && group.code == 1000 && !inList) {
        named = group.text == "DSTYLE";
      } else if (acad && group.code == 1002) {
        inList = named && group.text == "{";
        named = false;
      } else if (inList && group.code == 1070 && index + 1 < Groups().size()) {
        style.Set(group.integer, Groups()[++index]);
      }
    }
    return style;
  }

  static Context InsertContext(const std::string& layerName, int color,
                               const std::string& linetype) {
    Context inner;
    inner.layer = layerName;
    inner.blockColor = color;
    inner.blockLinetype = linetype;
    inner.topLevel = false;
    return inner;
  }

  // Draws the block name at transform for an insert or a dimension; the
  // reader stands after the inserting entity and is put back there.
  bool DrawBlock(std::string_view name, const DxfTransform& transform, Context inner,
                 const Context& outer) {
    const std::string folded = DxfUpperCase(name);
    const DxfBlock* found = tables.FindBlock(folded);
    if (!found || found->external) return true;
    if (std::find(insertChain.begin(), insertChain.end(), folded) != insertChain.end()) {
      fault.blockName = std::string(name);
      return Failed(DxfFault::kSelfInsert, records->Offset());
    }
    if (insertChain.size() >= kMostNesting)
      return Failed(DxfFault::kTooDeep, records->Offset());
    const DxfBlock block = *found;
    inner.transform = DxfTransform::Translation({-block.base.x, -block.base.y, -block.base.z})
                          .Then(transform)
                          .Then(outer.transform);
    const std::size_t resume = records->Offset();
    insertChain.push_back(folded);
    const bool drawn = DrawEntities(block.entitiesOffset, inner);
    insertChain.pop_back();
    records->Seek(resume);
    return drawn;
  }

  bool DrawInsert(const Context& context, const std::string& layerName, int color,
                  const std::string& linetype) {
    const std::string name(Text(2));
    const DxfPoint at = Point(10);
    const double scaleX = Real(41, 1.0);
    const double scaleY = Real(42, 1.0);
    const double scaleZ = Real(43, 1.0);
    const double rotation = Real(50, 0.0) * kRadiansPerDegree;
    const std::int64_t columns = std::max<std::int64_t>(Integer(70, 1), 1);
    const std::int64_t rows = std::max<std::int64_t>(Integer(71, 1), 1);
    const double columnSpacing = Real(44, 0.0);
    const double rowSpacing = Real(45, 0.0);
    const DxfTransform object = DxfTransform::FromObjectSystem(Extrusion());
    const bool attributes = Integer(66, 0) == 1;
    // Arrays of arrays are refused before they are drawn when their cells
    // together are more than a drawing may take.
    const auto most = static_cast<std::int64_t>(kMostDrawingPieces);
    const auto cells = static_cast<std::uint64_t>(std::min(columns, most)) *
                       static_cast<std::uint64_t>(std::min(rows, most));
    if (cells > kMostDrawingPieces || context.multiplicity * cells > kMostDrawingPieces) {
      return Failed(DxfFault::kTooComplex, records->Offset());
    }
    Context inner = InsertContext(layerName, color, linetype);
    inner.multiplicity = context.multiplicity * cells;
    for (std::int64_t row = 0; row < rows; ++row) {
      for (std::int64_t column = 0; column < columns; ++column) {
        const DxfPoint cell = {static_cast<double>(column) * columnSpacing,
                               static_cast<double>(row) * rowSpacing, 0.0};
        const DxfTransform transform = DxfTransform::Scaling(scaleX, scaleY, scaleZ)
                                           .Then(DxfTransform::Translation(cell))
                                           .Then(DxfTransform::RotationZ(rotation))
                                           .Then(DxfTransform::Translation(at))
                                           .Then(object);
        if (!DrawBlock(name, transform, inner, context) || !TooMuch()) return false;
      }
    }
    if (!attributes) return true;
    // The attributes stand in the drawing's coordinates, after the insert.
    std::string_view kind;
    while (NextRecord(&kind)) {
      if (kind == "SEQEND") return true;
      if (!DrawEntity(kind, context)) return false;
    }
    return CutShort();
  }

  // A dimension's picture is the block it names, in the drawing's coordinates.
  bool DrawDimension(const Context& context, const std::string& layerName, int color,
                     const std::string& linetype) {
    const std::string name(Text(2));
    if (name.empty()) {
      --drawnCount;
      Skip("DIMENSION");
      return true;
    }
    return DrawBlock(name, DxfTransform(), InsertContext(layerName, color, linetype), context);
  }
};

DxfDrawing::DxfDrawing() : state_(std::make_unique<State>()) {}
DxfDrawing::~DxfDrawing() = default;

DxfResult DxfDrawing::Open(const std::uint8_t* bytes, std::size_t size, DrawingPen& pen,
                           const DxfTolerance& tolerance) {
  state_ = std::make_unique<State>();
  return state_->Open(bytes, size, pen, tolerance);
}

DxfResult DxfDrawing::Draw(DrawingPen& pen, const DxfTolerance& tolerance) {
  return state_->Draw(pen, tolerance);
}

bool DxfDrawing::IsBinary() const { return state_->records && state_->records->IsBinary(); }
std::string_view DxfDrawing::Version() const { return state_->tables.Version(); }
std::string_view DxfDrawing::CodePage() const { return state_->tables.CodePage(); }
std::uint64_t DxfDrawing::DrawnEntityCount() const { return state_->drawnCount; }
const std::vector<DxfSkippedKind>& DxfDrawing::SkippedKinds() const { return state_->skipped; }
