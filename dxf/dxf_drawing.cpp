// SPDX-License-Identifier: MIT
// The DXF drawing reader: sections, tables, blocks and entities, drawn
// through the drawing geometry.
#include "dxf/dxf_drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>

#include "dxf/drawing_text.h"
#include "dxf/dxf_group_reader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

constexpr int kByBlock = 0;
constexpr int kByLayer = 256;
constexpr int kDefaultColor = 7;
// DXF's group codes run from 0 to 1071; others are looked for one by one.
constexpr std::size_t kIndexedCodeCount = 1072;
// The groups of blocks kept take at most this share of the drawing's size,
// or the least size, whichever is more.
constexpr std::size_t kKeptShare = 16;
constexpr std::size_t kLeastKeptSize = 64 * 1024;
// Blocks inside blocks this deep are not what any drawing needs.
constexpr std::size_t kMostNesting = 64;
// Layer flag bits, polyline flag bits, vertex flag bits.
constexpr std::int64_t kLayerFrozen = 1;
constexpr std::int64_t kBlockExternal = 4;
constexpr std::int64_t kPolylineClosed = 1;
constexpr std::int64_t kPolyline3D = 8;
constexpr std::int64_t kPolylineMesh = 16;
constexpr std::int64_t kPolylineClosedN = 32;
constexpr std::int64_t kPolyface = 64;
constexpr std::int64_t kVertexControlFrame = 16;
constexpr std::int64_t kVertexFaceRecord = 128;
constexpr std::int64_t kSplineClosed = 1;
constexpr std::int64_t kHatchSolid = 1;
constexpr std::int64_t kLeaderSplinePath = 1;

double Distance(const DxfPoint& a, const DxfPoint& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                   (b.z - a.z) * (b.z - a.z));
}

std::string UpperCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

struct Layer {
  int color = kDefaultColor;
  int trueColor = -1;
  bool hidden = false;  // off or frozen
  std::string linetype;
};

// What a leader takes from its dimension style.
struct DimensionStyle {
  // The header's own defaults, for drawings in inches.
  double arrowSize = 0.18;
  double scale = 1.0;
  // The handle of the block record of the leader's arrow; empty for the
  // closed filled arrowhead that needs no block.
  std::string leaderArrow;
  // The colour of dimension lines and leaders; BYBLOCK leaves the entity's own.
  std::int64_t lineColor = kByBlock;

  // One dimension variable by its group code (41 DIMASZ, 40 DIMSCALE,
  // 341 DIMLDRBLK, 176 DIMCLRD); others are not needed. An entity's
  // override may give a size as an integer (1070) instead of a real.
  void Set(std::int64_t code, const DxfGroup& value) {
    const double number = DXFvalueKind(value.code) == DxfValueKind::kReal
                              ? value.real
                              : static_cast<double>(value.integer);
    if (code == 41) arrowSize = number;
    if (code == 40) scale = number;
    if (code == 341) leaderArrow = UpperCase(value.text);
    if (code == 176) lineColor = value.integer;
  }
  // The arrowhead's length in drawing units; DIMSCALE 0 scales to a paper
  // viewport, which a drawing seen in modelspace does not have.
  double ArrowLength() const { return arrowSize * (scale > 0.0 ? scale : 1.0); }
};

struct Block {
  DxfPoint base;
  std::size_t entitiesOffset = 0;
  bool external = false;
};

// What an insert hands down to the entities of its block.
struct Context {
  DxfTransform transform;
  // The insert's layer, which entities on layer 0 take; empty at the top.
  std::string layer;
  int blockColor = kDefaultColor;
  std::string blockLinetype;
  bool topLevel = true;
  // How many times the block is drawn: the cells of every array around it.
  std::uint64_t multiplicity = 1;
};

struct Vertex {
  DxfPoint point;
  double startWidth = 0.0;
  double endWidth = 0.0;
  double bulge = 0.0;
  std::int64_t flags = 0;
};

// The font's strokes into a drawing path, in the text's own units.
class PathStrokes final : public StrokeSink {
 public:
  explicit PathStrokes(DrawingPath& path) : path_(path) {}
  void MoveTo(double x, double y) override { path_.MoveTo({x, y, 0.0}); }
  void LineTo(double x, double y) override { path_.LineTo({x, y, 0.0}); }

 private:
  DrawingPath& path_;
};

}  // namespace

struct DxfDrawing::State {
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
  std::optional<DxfGroupReader> reader;
  DxfResult fault;
  std::string version;
  std::string codePage;
  DxfTextEncoding textEncoding = DxfTextEncodingOf("", "");
  double linetypeScale = 1.0;
  std::unordered_map<std::string, Layer> layers;
  std::unordered_map<std::string, DxfDashes> linetypes;
  std::unordered_map<std::string, Block> blocks;
  std::unordered_map<std::string, DimensionStyle> dimensionStyles;
  // The header's dimension variables, for a style the drawing does not define.
  DimensionStyle headerDimensionStyle;
  // Block names by the handles of their block records.
  std::unordered_map<std::string, std::string> blockRecordNames;
  std::optional<std::size_t> entitiesOffset;
  // Set once the reader has met the EOF record, after which no byte counts.
  bool endOfFile = false;

  // The record being read: its kind and its groups after the kind.
  std::vector<DxfGroup> groups;
  // Where the first group of each code is among groups, so that an entity's
  // many look-ups take one step each: valid where its record number is the
  // record's own, so that nothing is cleared between records.
  struct FirstGroup {
    std::uint32_t record = 0;
    std::uint32_t index = 0;
  };
  std::vector<FirstGroup> firstGroups = std::vector<FirstGroup>(kIndexedCodeCount);
  std::uint32_t recordNumber = 0;
  // The group 0 after the last record read: where it starts and ends, and
  // the kind it gives.
  struct KindGroup {
    std::size_t start = std::numeric_limits<std::size_t>::max();
    std::size_t end = 0;
    std::string_view kind;
  };
  KindGroup nextKind;
  // The records of blocks by their byte offset, as read at a first insert:
  // a block is drawn at every insert of it, and reading its groups again
  // would cost more than drawing them.
  struct KeptRecord {
    std::string_view kind;
    std::size_t end = 0;
    std::size_t firstGroup = 0;
    std::size_t groupCount = 0;
  };
  std::unordered_map<std::size_t, KeptRecord> keptRecords;
  std::vector<DxfGroup> keptGroups;
  // What is kept and what may be, counted in groups.
  std::size_t keptCost = 0;
  std::size_t keptBudget = 0;
  std::vector<Vertex> vertices;
  std::vector<DxfPoint> points;
  std::vector<DxfPoint> fitPoints;
  // The run of wide polyline segments being drawn: its sides, each from its start.
  std::vector<DxfPoint> leftSide;
  std::vector<DxfPoint> rightSide;
  // The text being drawn, its room kept from one entity to the next.
  std::u32string textCharacters;
  DxfText text;
  std::vector<DxfTextRun> textRuns;
  std::vector<double> knots;
  std::vector<double> weights;
  std::vector<std::string> insertChain;
  std::vector<DxfLoop> hatchLoops;
  std::string lastLayerName;
  const Layer* lastLayer = nullptr;
  bool lastLinetypeKnown = false;
  std::string lastLinetypeName;
  const DxfDashes* lastLinetype = nullptr;
  std::vector<double> crossings;
  DxfDashes scaledDashes;

  // Set for a Draw.
  std::optional<DrawingPath> path;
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

  // The next record: a group 0 and its kind, and every group up to the next
  // group 0 in groups. False at the end of the bytes (fault untouched) or on
  // a fault (set). A block's records are read once and kept.
  bool NextRecord(std::string_view* kind) {
    const bool inBlock = !insertChain.empty();
    const std::size_t start = reader->Offset();
    if (inBlock) {
      const auto kept = keptRecords.find(start);
      if (kept != keptRecords.end()) return UseKeptRecord(kept->second, kind);
    }
    if (!ReadRecord(kind)) return false;
    if (inBlock) KeepRecord(start, *kind);
    return true;
  }

  bool ReadRecord(std::string_view* kind) {
    if (!ReadKind(kind)) return false;
    StartGroups();
    // Writers of old put a DOS end-of-file mark or padding after EOF.
    if (*kind == "EOF") {
      endOfFile = true;
      return true;
    }
    DxfGroup group;
    for (;;) {
      const std::size_t offset = reader->Offset();
      const DxfRead read = reader->Next(&group);
      if (read == DxfRead::kEnd) return true;
      if (read == DxfRead::kMalformed) return MalformedAt(reader->FailureOffset());
      if (group.code == 0) {
        nextKind = {offset, reader->Offset(), group.text};
        reader->Seek(offset);
        return true;
      }
      AddGroup(group);
    }
  }

  // The group 0 that starts a record, skipping what stands before it. The
  // one that ended the last record was read already.
  bool ReadKind(std::string_view* kind) {
    if (reader->Offset() == nextKind.start) {
      *kind = nextKind.kind;
      reader->Seek(nextKind.end);
      return true;
    }
    DxfGroup group;
    for (;;) {
      const DxfRead read = reader->Next(&group);
      if (read == DxfRead::kEnd) return false;
      if (read == DxfRead::kMalformed) return MalformedAt(reader->FailureOffset());
      if (group.code == 0) break;
    }
    *kind = group.text;
    return true;
  }

  // A record is what its bytes say, wherever it is read from: kept, it is
  // the same kind and groups, and the reader goes on after it.
  void KeepRecord(std::size_t start, std::string_view kind) {
    // The record's own entry in the map weighs about two groups.
    const std::size_t cost = groups.size() + 2;
    if (keptCost + cost > keptBudget) return;
    keptCost += cost;
    keptRecords[start] = {kind, reader->Offset(), keptGroups.size(), groups.size()};
    keptGroups.insert(keptGroups.end(), groups.begin(), groups.end());
  }

  bool UseKeptRecord(const KeptRecord& kept, std::string_view* kind) {
    *kind = kept.kind;
    StartGroups();
    for (std::size_t index = 0; index < kept.groupCount; ++index)
      AddGroup(keptGroups[kept.firstGroup + index]);
    reader->Seek(kept.end);
    return true;
  }

  void StartGroups() {
    groups.clear();
    if (++recordNumber == 0) {
      std::fill(firstGroups.begin(), firstGroups.end(), FirstGroup());
      recordNumber = 1;
    }
  }

  void AddGroup(const DxfGroup& group) {
    const auto code = static_cast<std::size_t>(group.code);
    if (code < firstGroups.size() && firstGroups[code].record != recordNumber)
      firstGroups[code] = {recordNumber, static_cast<std::uint32_t>(groups.size())};
    groups.push_back(group);
  }

  bool MalformedAt(std::size_t offset) {
    return Failed(reader->FailureIsNotFinite() ? DxfFault::kNotFinite : DxfFault::kMalformed,
                  offset);
  }

  const DxfGroup* Find(int code) const {
    const auto indexed = static_cast<std::size_t>(code);
    if (indexed < firstGroups.size()) {
      const FirstGroup& first = firstGroups[indexed];
      return first.record == recordNumber ? &groups[first.index] : nullptr;
    }
    for (const DxfGroup& group : groups) {
      if (group.code == code) return &group;
    }
    return nullptr;
  }
  double Real(int code, double fallback) const {
    const DxfGroup* group = Find(code);
    return group ? group->real : fallback;
  }
  std::int64_t Integer(int code, std::int64_t fallback) const {
    const DxfGroup* group = Find(code);
    return group ? group->integer : fallback;
  }
  std::string_view Text(int code) const {
    const DxfGroup* group = Find(code);
    return group ? group->text : std::string_view();
  }
  DxfPoint Point(int code, DxfPoint fallback = {}) const {
    return {Real(code, fallback.x), Real(code + 10, fallback.y), Real(code + 20, fallback.z)};
  }
  DxfPoint Extrusion() const { return Point(210, {0, 0, 1}); }

  // ---- Sections

  // Reads the sections in one pass and draws the entities through pen as it
  // meets them: the tables and blocks come before.
  DxfResult Open(const std::uint8_t* drawingBytes, std::size_t drawingSize, DrawingPen& pen,
                 const DxfTolerance& firstTolerance) {
    bytes = drawingBytes;
    size = drawingSize;
    keptBudget = std::max(size / kKeptShare, kLeastKeptSize) / sizeof(DxfGroup);
    reader.emplace(bytes, size);
    StartDrawing(pen, firstTolerance);
    endOfFile = false;
    std::string section;
    std::string_view kind;
    bool blocksRead = false;
    bool tablesRead = false;
    bool entitiesDrawn = false;
    while (!endOfFile && NextRecord(&kind)) {
      if (kind == "EOF") {
        section.clear();
      } else if (kind == "SECTION") {
        section = std::string(Text(2));
        if (section == "HEADER") ReadHeader();
        if (section == "ENTITIES" && !entitiesOffset) {
          entitiesOffset = reader->Offset();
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
        if (kind == "LAYER") AddLayer();
        if (kind == "LTYPE") AddLinetype();
        if (kind == "DIMSTYLE") AddDimensionStyle();
        if (kind == "BLOCK_RECORD") blockRecordNames[UpperCase(Text(5))] = std::string(Text(2));
      } else if (section == "BLOCKS" && kind == "BLOCK") {
        AddBlock();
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

  void ReadHeader() {
    std::string_view variable;
    for (const DxfGroup& group : groups) {
      if (group.code == 9) {
        variable = group.text;
      } else if (variable == "$ACADVER" && group.code == 1) {
        version = std::string(group.text);
      } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
        codePage = std::string(group.text);
      } else if (variable == "$LTSCALE" && group.code == 40 && group.real > 0.0) {
        linetypeScale = group.real;
      } else if (variable == "$DIMASZ" && group.code == 40) {
        headerDimensionStyle.Set(41, group);
      } else if (variable == "$DIMSCALE" && group.code == 40) {
        headerDimensionStyle.Set(40, group);
      }
    }
    textEncoding = DxfTextEncodingOf(version, codePage);
  }

  void AddLayer() {
    Layer layer;
    const std::int64_t color = Integer(62, kDefaultColor);
    layer.color = color == 0 ? kDefaultColor
                             : static_cast<int>(std::min<std::int64_t>(std::llabs(color), 255));
    layer.hidden = color < 0 || (Integer(70, 0) & kLayerFrozen) != 0;
    layer.trueColor = static_cast<int>(Integer(420, -1) & 0xFFFFFF) | (Find(420) ? 0 : -1);
    layer.linetype = UpperCase(Text(6));
    layers[UpperCase(Text(2))] = layer;
    lastLayerName.clear();
    lastLayer = nullptr;
  }

  void AddLinetype() {
    DxfDashes dashes;
    for (const DxfGroup& group : groups) {
      if (group.code != 49) continue;
      dashes.lengths.push_back(group.real);
      dashes.patternLength += std::fabs(group.real);
    }
    linetypes[UpperCase(Text(2))] = dashes;
    lastLinetypeKnown = false;
  }

  void AddDimensionStyle() {
    DimensionStyle style;
    for (const DxfGroup& group : groups) style.Set(group.code, group);
    dimensionStyles[UpperCase(Text(2))] = style;
  }

  void AddBlock() {
    Block block;
    block.base = Point(10);
    block.entitiesOffset = reader->Offset();
    block.external = (Integer(70, 0) & kBlockExternal) != 0;
    blocks[UpperCase(Text(2))] = block;
  }

  // ---- Drawing

  void StartDrawing(DrawingPen& pen, const DxfTolerance& drawingTolerance) {
    fault = {};
    path.emplace(pen);
    tolerance = drawingTolerance;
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
      return Failed(DxfFault::kTooComplex, reader->Offset());
    }
    return true;
  }

  // The entities from offset up to the end of their section or block.
  bool DrawEntities(std::size_t offset, const Context& context) {
    reader->Seek(offset);
    std::string_view kind;
    while (NextRecord(&kind)) {
      if (kind == "ENDSEC" || kind == "ENDBLK" || kind == "EOF") return true;
      if (!DrawEntity(kind, context) || !TooMuch()) return false;
    }
    if (fault.Failed()) return false;
    return Failed(DxfFault::kCutShort, size);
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
    std::string layer = UpperCase(Text(8));
    if (layer.empty()) layer = "0";
    if (layer == "0" && !context.layer.empty()) return context.layer;
    return layer;
  }

  // Entities in a row mostly share their layer: the last one found is kept.
  const Layer* FindLayer(const std::string& name) {
    if (name == lastLayerName) return lastLayer;
    const auto found = layers.find(name);
    lastLayerName = name;
    lastLayer = found == layers.end() ? nullptr : &found->second;
    return lastLayer;
  }

  int EntityColor(const Context& context, const Layer* layer) const {
    if (const DxfGroup* trueColor = Find(420)) {
      return kTrueColorFlag | static_cast<int>(trueColor->integer & 0xFFFFFF);
    }
    const std::int64_t color = Integer(62, kByLayer);
    if (color == kByBlock) return context.blockColor;
    if (color == kByLayer || color < 0 || color > 255) return LayerColor(layer);
    return static_cast<int>(color);
  }

  static int LayerColor(const Layer* layer) {
    if (!layer) return kDefaultColor;
    return layer->trueColor >= 0 ? kTrueColorFlag | layer->trueColor : layer->color;
  }

  std::string EntityLinetype(const Context& context, const Layer* layer) const {
    std::string linetype = UpperCase(Text(6));
    if (linetype.empty() || linetype == "BYLAYER")
      return layer ? layer->linetype : std::string();
    if (linetype == "BYBLOCK") return context.blockLinetype;
    return linetype;
  }

  // Entities in a row mostly share their linetype too.
  const DxfDashes* FindLinetype(const std::string& name) {
    if (lastLinetypeKnown && name == lastLinetypeName) return lastLinetype;
    const auto found = linetypes.find(name);
    lastLinetypeKnown = true;
    lastLinetypeName = name;
    lastLinetype = found == linetypes.end() ? nullptr : &found->second;
    return lastLinetype;
  }

  const DxfDashes* Dashes(const std::string& linetype, double scale) {
    const DxfDashes* found = FindLinetype(linetype);
    if (!found || found->lengths.empty()) return nullptr;
    scaledDashes = *found;
    for (double& length : scaledDashes.lengths) length *= scale;
    scaledDashes.patternLength *= scale;
    return &scaledDashes;
  }

  // One entity whose groups are read; false on a fault.
  bool DrawEntity(std::string_view kind, const Context& context) {
    if (context.topLevel && Integer(67, 0) == 1) return SkipFollowers(kind);
    const std::string layerName = EffectiveLayer(context);
    const Layer* layer = FindLayer(layerName);
    if ((layer && layer->hidden) || Integer(60, 0) == 1) return SkipFollowers(kind);
    const int color = EntityColor(context, layer);
    const std::string linetype = EntityLinetype(context, layer);
    const DxfDashes* dashes = Dashes(linetype, Real(48, 1.0) * linetypeScale);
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
                Sweep(start, Real(51, 360.0) * kRadiansPerDegree), false);
    } else if (kind == "ELLIPSE") {
      path->Start(world, color, dashes, tolerance);
      DrawEllipse();
    } else if (kind == "LWPOLYLINE") {
      path->Start(object, color, dashes, tolerance);
      DrawLightPolyline();
    } else if (kind == "POLYLINE") {
      return DrawPolyline(world, object, color, dashes);
    } else if (kind == "SOLID" || kind == "TRACE") {
      path->Start(object, color, nullptr, tolerance);
      DrawSolid();
    } else if (kind == "3DFACE") {
      path->Start(world, color, nullptr, tolerance);
      DrawFace();
    } else if (kind == "SPLINE") {
      path->Start(world, color, dashes, tolerance);
      if (!DrawSpline()) {
        --drawnCount;
        Skip(kind);
      }
    } else if (kind == "LEADER") {
      return DrawLeader(context, layerName, color, linetype, dashes);
    } else if (kind == "HATCH") {
      path->Start(object, color, nullptr, tolerance);
      if (!DrawHatch()) {
        --drawnCount;
        Skip(kind);
      }
    } else if (kind == "TEXT" || kind == "ATTRIB") {
      if (kind == "ATTRIB" && (Integer(70, 0) & 1) != 0) {
        --drawnCount;
        return true;
      }
      DrawText(object, color, kind == "ATTRIB" ? 74 : 73);
    } else if (kind == "MTEXT") {
      DrawMtext(world, color);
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
    return fault.Failed() ? false : Failed(DxfFault::kCutShort, size);
  }

  static double Sweep(double start, double end) {
    double sweep = std::fmod(end - start, 2.0 * kPi);
    if (sweep <= 0.0) sweep += 2.0 * kPi;
    return sweep;
  }

  void DrawEllipse() {
    const DxfPoint center = Point(10);
    const DxfPoint major = Point(11);
    const DxfPoint normal = Extrusion();
    const double ratio = Real(40, 1.0);
    const double normalLength =
        std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
    if (!(normalLength > 0.0)) return;
    const DxfPoint minor = {(normal.y * major.z - normal.z * major.y) / normalLength * ratio,
                            (normal.z * major.x - normal.x * major.z) / normalLength * ratio,
                            (normal.x * major.y - normal.y * major.x) / normalLength * ratio};
    const double start = Real(41, 0.0);
    const double sweep = Sweep(start, Real(42, 2.0 * kPi));
    const double radius = std::sqrt(major.x * major.x + major.y * major.y + major.z * major.z);
    const std::size_t count = ArcSegmentCount(radius, sweep, path->Tolerance(radius));
    for (std::size_t index = 0; index <= count; ++index) {
      const double t = start + sweep * static_cast<double>(index) / static_cast<double>(count);
      const double c = std::cos(t);
      const double s = std::sin(t);
      const DxfPoint point = {center.x + major.x * c + minor.x * s,
                              center.y + major.y * c + minor.y * s,
                              center.z + major.z * c + minor.z * s};
      if (index == 0) {
        path->MoveTo(point);
      } else {
        path->LineTo(point);
      }
    }
  }

  // The vertices as read, then drawn: lines and bulge arcs, wide segments as
  // fills inside the outline of each run of them.
  void DrawVertices(bool closed) {
    const std::size_t count = vertices.size();
    if (count == 0) return;
    if (count == 1) return path->Dot(vertices[0].point);
    const std::size_t segmentCount = closed ? count : count - 1;
    const auto wide = [&](std::size_t index) {
      return vertices[index].startWidth > 0.0 || vertices[index].endWidth > 0.0;
    };
    // A closed polyline's run of wide segments may pass its first vertex: the
    // drawing starts after a thin segment so that no run is cut in two.
    std::size_t start = 0;
    bool wideAllRound = closed;
    for (std::size_t index = 0; closed && index < segmentCount; ++index) {
      if (wide(index)) continue;
      start = (index + 1) % segmentCount;
      wideAllRound = false;
      break;
    }
    leftSide.clear();
    rightSide.clear();
    bool joined = false;
    for (std::size_t step = 0; step < segmentCount; ++step) {
      const std::size_t index = (start + step) % segmentCount;
      const Vertex& from = vertices[index];
      const Vertex& to = vertices[(index + 1) % count];
      if (wide(index)) {
        AddWideSegment(index, closed);
        joined = false;
        continue;
      }
      DrawWideOutline(false);
      if (!joined) path->MoveTo(from.point);
      joined = true;
      const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
      if (arc.radius > 0.0) {
        path->Arc(arc.center, arc.radius, arc.startAngle, arc.sweep, true, &to.point);
      } else {
        path->LineTo(to.point);
      }
    }
    DrawWideOutline(wideAllRound);
  }

  // Whether a and b are one point but for the rounding of their coordinates.
  static bool SamePoint(const DxfPoint& a, const DxfPoint& b) {
    const double scale = std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y);
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) <= scale * 1e-12;
  }

  // The outline of the run of wide segments gathered, then a new run: each
  // side once, so that readers that skip fills show the shape and no line
  // across it. A closed polyline wide all round is two rings; any other run
  // is its left side forward, its end, its right side back and its start.
  void DrawWideOutline(bool rings) {
    if (leftSide.empty()) return;
    const auto through = [&](const std::vector<DxfPoint>& side, bool forward) {
      const std::size_t last = side.size() - 1;
      for (std::size_t step = 1; step <= last; ++step) {
        path->LineTo(side[forward ? step : last - step]);
      }
    };
    if (rings) {
      CloseSide(&leftSide);
      CloseSide(&rightSide);
      path->MoveTo(leftSide[0]);
      through(leftSide, true);
      path->MoveTo(rightSide[0]);
      through(rightSide, true);
    } else {
      path->MoveTo(leftSide[0]);
      through(leftSide, true);
      path->LineTo(rightSide.back());
      through(rightSide, false);
      path->LineTo(leftSide[0]);
    }
    leftSide.clear();
    rightSide.clear();
  }

  // The segment from vertex index to the next: the one before it or after
  // it (step -1 or 1) if the polyline has one there.
  std::optional<std::size_t> Neighbour(std::size_t index, int step, bool closed) const {
    const std::size_t segmentCount = closed ? vertices.size() : vertices.size() - 1;
    if (step < 0) {
      if (index > 0) return index - 1;
      return closed ? std::optional<std::size_t>(segmentCount - 1) : std::nullopt;
    }
    if (index + 1 < segmentCount) return index + 1;
    return closed ? std::optional<std::size_t>(0) : std::nullopt;
  }

  // The left and right sides of the straight segment from vertex index, each
  // from its start to its end; false for an arc or a segment of no length.
  bool StraightSides(std::size_t index, DxfPoint* left, DxfPoint* right) const {
    const Vertex& from = vertices[index];
    const Vertex& to = vertices[(index + 1) % vertices.size()];
    const double dx = to.point.x - from.point.x;
    const double dy = to.point.y - from.point.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (from.bulge != 0.0 || !(length > 0.0)) return false;
    const double nx = -dy / length;
    const double ny = dx / length;
    const auto side = [&](const DxfPoint& at, double width, double sign) {
      return DxfPoint{at.x + sign * nx * width / 2.0, at.y + sign * ny * width / 2.0, at.z};
    };
    left[0] = side(from.point, from.startWidth, 1.0);
    left[1] = side(to.point, from.endWidth, 1.0);
    right[0] = side(from.point, from.startWidth, -1.0);
    right[1] = side(to.point, from.endWidth, -1.0);
    return true;
  }

  // The end (0 start, 1 end) of the side own moved to where it crosses the
  // line through other. It stays where it is when the two are all but
  // parallel (within pi/100 either way), where a mitre would reach beyond
  // reason, and when the crossing lies beyond the side's other end, where
  // the side would turn back on itself.
  static DxfPoint MitrePoint(const DxfPoint own[2], const DxfPoint other[2], std::size_t end) {
    const double ax = own[1].x - own[0].x;
    const double ay = own[1].y - own[0].y;
    const double bx = other[1].x - other[0].x;
    const double by = other[1].y - other[0].y;
    const double cross = ax * by - ay * bx;
    const double lengths = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
    if (!(std::fabs(cross) > std::sin(kPi / 100.0) * lengths)) return own[end];
    const double t = ((other[0].x - own[0].x) * by - (other[0].y - own[0].y) * bx) / cross;
    if (end == 1 ? !(t > 0.0) : !(t < 1.0)) return own[end];
    return {own[0].x + ax * t, own[0].y + ay * t, own[end].z};
  }

  // Straight segments meet in a mitre: the sides of the one from vertex
  // index (left and right, each from its start to its end) run on to where
  // they cross the sides of a straight neighbour, so that no notch opens on
  // the outside of the bend.
  void MitreJoints(std::size_t index, bool closed, DxfPoint* left, DxfPoint* right) const {
    const DxfPoint ownLeft[2] = {left[0], left[1]};
    const DxfPoint ownRight[2] = {right[0], right[1]};
    for (const int step : {-1, 1}) {
      const std::optional<std::size_t> neighbour = Neighbour(index, step, closed);
      DxfPoint otherLeft[2];
      DxfPoint otherRight[2];
      if (!neighbour || !StraightSides(*neighbour, otherLeft, otherRight)) continue;
      const std::size_t end = step < 0 ? 0 : 1;
      left[end] = MitrePoint(ownLeft, otherLeft, end);
      right[end] = MitrePoint(ownRight, otherRight, end);
    }
  }

  // A segment with widths: each chord of it a filled quadrilateral, its sides
  // added to the run's. Where the sides do not meet the run's last ones (a
  // square joint), a triangle from the vertex fills the notch that the
  // outline's step from one to the other closes.
  void AddWideSegment(std::size_t segment, bool closed) {
    const Vertex& from = vertices[segment];
    const Vertex& to = vertices[(segment + 1) % vertices.size()];
    const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
    const double dx = to.point.x - from.point.x;
    const double dy = to.point.y - from.point.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0)) return;
    const std::size_t count =
        arc.radius > 0.0 ? ArcSegmentCount(arc.radius, arc.sweep, path->Tolerance(arc.radius))
                         : 1;
    const auto along = [&](std::size_t index) {
      if (arc.radius <= 0.0) return index == 0 ? from.point : to.point;
      const double angle =
          arc.startAngle + arc.sweep * static_cast<double>(index) / static_cast<double>(count);
      return DxfPoint{arc.center.x + arc.radius * std::cos(angle),
                      arc.center.y + arc.radius * std::sin(angle), from.point.z};
    };
    // Each point's two sides: across the chord for a line, along the radius
    // for an arc, left of the way the segment runs on either.
    points.clear();
    fitPoints.clear();
    for (std::size_t index = 0; index <= count; ++index) {
      const DxfPoint at = along(index);
      const double share = static_cast<double>(index) / static_cast<double>(count);
      const double half = (from.startWidth + (from.endWidth - from.startWidth) * share) / 2.0;
      double nx = -dy / length;
      double ny = dx / length;
      if (arc.radius > 0.0) {
        const double inward = arc.sweep > 0.0 ? -1.0 : 1.0;
        nx = inward * (at.x - arc.center.x) / arc.radius;
        ny = inward * (at.y - arc.center.y) / arc.radius;
      }
      points.push_back({at.x + nx * half, at.y + ny * half, at.z});
      fitPoints.push_back({at.x - nx * half, at.y - ny * half, at.z});
    }
    if (arc.radius <= 0.0) MitreJoints(segment, closed, points.data(), fitPoints.data());
    for (std::size_t index = 0; index < count; ++index) {
      const DxfPoint quad[4] = {points[index], points[index + 1], fitPoints[index + 1],
                                fitPoints[index]};
      path->Fill(quad, 4);
    }
    AddToSide(from.point, points, &leftSide);
    AddToSide(from.point, fitPoints, &rightSide);
  }

  // A ring's side back at its start, across the first vertex as at any other.
  void CloseSide(std::vector<DxfPoint>* side) {
    const DxfPoint start = side->front();
    if (SamePoint(side->back(), start)) {
      side->back() = start;
    } else {
      AddToSide(vertices[0].point, {start}, side);
    }
  }

  // A segment's side (from its start at vertex) on from the run's side, each
  // point once: a side that shrinks to a point (the inside of a dot) draws
  // nothing.
  void AddToSide(const DxfPoint& vertex, const std::vector<DxfPoint>& own,
                 std::vector<DxfPoint>* side) {
    if (!side->empty() && !SamePoint(side->back(), own[0])) {
      const DxfPoint notch[3] = {vertex, side->back(), own[0]};
      path->Fill(notch, 3);
    }
    for (const DxfPoint& point : own) {
      if (side->empty() || !SamePoint(side->back(), point)) side->push_back(point);
    }
  }

  void DrawLightPolyline() {
    vertices.clear();
    const double elevation = Real(38, 0.0);
    const double constantWidth = Real(43, 0.0);
    for (const DxfGroup& group : groups) {
      if (group.code == 10) {
        Vertex vertex;
        vertex.point = {group.real, 0.0, elevation};
        vertex.startWidth = vertex.endWidth = constantWidth;
        vertices.push_back(vertex);
      } else if (!vertices.empty()) {
        Vertex& vertex = vertices.back();
        if (group.code == 20) vertex.point.y = group.real;
        if (group.code == 40) vertex.startWidth = group.real;
        if (group.code == 41) vertex.endWidth = group.real;
        if (group.code == 42) vertex.bulge = group.real;
      }
    }
    DrawVertices((Integer(70, 0) & kPolylineClosed) != 0);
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
    vertices.clear();
    std::vector<Vertex> faces;
    std::string_view kind;
    bool ended = false;
    while (NextRecord(&kind)) {
      if (kind == "SEQEND") {
        ended = true;
        break;
      }
      if (kind != "VERTEX") continue;
      Vertex vertex;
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
    if (!ended) return fault.Failed() ? false : Failed(DxfFault::kCutShort, size);
    const bool closed = (flags & kPolylineClosed) != 0;
    if (flags & kPolyface) {
      path->Start(world, color, dashes, tolerance);
      DrawFaces(faces);
    } else if (flags & kPolylineMesh) {
      path->Start(world, color, dashes, tolerance);
      DrawMesh(meshColumns, meshRows, closed, (flags & kPolylineClosedN) != 0);
    } else if (flags & kPolyline3D) {
      path->Start(world, color, dashes, tolerance);
      for (Vertex& vertex : vertices) vertex.bulge = vertex.startWidth = vertex.endWidth = 0.0;
      DrawVertices(closed);
    } else {
      path->Start(object, color, dashes, tolerance);
      DrawVertices(closed);
    }
    return true;
  }

  // A polyface mesh: each face record names up to four vertices (from 1; a
  // negative index hides the edge that starts there).
  void DrawFaces(const std::vector<Vertex>& faces) {
    for (const Vertex& face : faces) {
      const std::int64_t indexes[4] = {static_cast<std::int64_t>(face.point.x),
                                       static_cast<std::int64_t>(face.point.y),
                                       static_cast<std::int64_t>(face.point.z),
                                       static_cast<std::int64_t>(face.bulge)};
      std::size_t cornerCount = 0;
      while (cornerCount < 4 && indexes[cornerCount] != 0) ++cornerCount;
      for (std::size_t corner = 0; corner < cornerCount; ++corner) {
        const std::int64_t from = indexes[corner];
        const std::int64_t to = std::llabs(indexes[(corner + 1) % cornerCount]);
        if (from < 0 || from > static_cast<std::int64_t>(vertices.size()) ||
            to > static_cast<std::int64_t>(vertices.size())) {
          continue;
        }
        path->MoveTo(vertices[static_cast<std::size_t>(from - 1)].point);
        path->LineTo(vertices[static_cast<std::size_t>(to - 1)].point);
      }
    }
  }

  void DrawMesh(std::int64_t columns, std::int64_t rows, bool closedM, bool closedN) {
    const auto vertexCount = static_cast<std::int64_t>(vertices.size());
    if (columns > vertexCount || rows > vertexCount || columns * rows > vertexCount) return;
    const auto at = [&](std::int64_t m, std::int64_t n) {
      return vertices[static_cast<std::size_t>(m * rows + n)].point;
    };
    for (std::int64_t m = 0; m < columns; ++m) {
      path->MoveTo(at(m, 0));
      for (std::int64_t n = 1; n < rows; ++n) path->LineTo(at(m, n));
      if (closedN && rows > 1) path->LineTo(at(m, 0));
    }
    for (std::int64_t n = 0; n < rows; ++n) {
      path->MoveTo(at(0, n));
      for (std::int64_t m = 1; m < columns; ++m) path->LineTo(at(m, n));
      if (closedM && columns > 1) path->LineTo(at(0, n));
    }
  }

  // Corners 1, 2, 4, 3 of DXF's order make the outline; a triangle repeats its third.
  void DrawSolid() {
    const DxfPoint c1 = Point(10);
    const DxfPoint c2 = Point(11);
    const DxfPoint c3 = Point(12);
    const DxfPoint c4 = Point(13, c3);
    DxfPoint outline[4] = {c1, c2, c4, c3};
    const bool triangle = c3.x == c4.x && c3.y == c4.y && c3.z == c4.z;
    const std::size_t count = triangle ? 3 : 4;
    if (triangle) outline[2] = c3;
    DrawFilled(outline, count);
  }

  // A filled polygon with its edges, which readers that skip fills still show.
  void DrawFilled(const DxfPoint* outline, std::size_t count) {
    path->Fill(outline, count);
    path->MoveTo(outline[0]);
    for (std::size_t index = 1; index <= count; ++index) path->LineTo(outline[index % count]);
  }

  // Only the visible edges: bit n of flag 70 hides edge n + 1.
  void DrawFace() {
    const DxfPoint corners[4] = {Point(10), Point(11), Point(12), Point(13, Point(12))};
    const std::int64_t hidden = Integer(70, 0);
    for (std::size_t edge = 0; edge < 4; ++edge) {
      if (hidden & (std::int64_t{1} << edge)) continue;
      const DxfPoint& from = corners[edge];
      const DxfPoint& to = corners[(edge + 1) % 4];
      if (from.x == to.x && from.y == to.y && from.z == to.z) continue;
      path->MoveTo(from);
      path->LineTo(to);
    }
  }

  // The leader's line through its vertices and, unless its flag 71 says
  // none, the arrowhead at the first vertex, pointing away from the line:
  // the style's arrow block, or a closed filled triangle a third as wide as
  // it is long; both in the style's colour of dimension lines unless that
  // is BYBLOCK, which leaves the leader's own.
  bool DrawLeader(const Context& context, const std::string& layerName, int entityColor,
                  const std::string& linetype, const DxfDashes* dashes) {
    const DimensionStyle style = LeaderStyle();
    const int color = style.lineColor == kByLayer ? LayerColor(FindLayer(layerName))
                      : style.lineColor > 0 && style.lineColor < kByLayer
                          ? static_cast<int>(style.lineColor)
                          : entityColor;
    // The vertices, which a spline path passes through as its fit points.
    CollectPoints(10, &fitPoints);
    if (fitPoints.empty()) return true;
    path->Start(context.transform, color, dashes, tolerance);
    if (Integer(72, 0) != kLeaderSplinePath || !DrawLeaderSpline()) {
      path->MoveTo(fitPoints[0]);
      for (std::size_t index = 1; index < fitPoints.size(); ++index)
        path->LineTo(fitPoints[index]);
    }
    if (Integer(71, 1) == 0) return true;
    const double length = style.ArrowLength();
    const DxfPoint tip = fitPoints[0];
    const auto behind =
        std::find_if(fitPoints.begin() + 1, fitPoints.end(),
                     [&](const DxfPoint& at) { return at.x != tip.x || at.y != tip.y; });
    if (!(length > 0.0) || behind == fitPoints.end()) return true;
    const double angle = std::atan2(tip.y - behind->y, tip.x - behind->x);
    const auto block = blockRecordNames.find(style.leaderArrow);
    if (!style.leaderArrow.empty() && block != blockRecordNames.end()) {
      const DxfTransform transform = DxfTransform::Scaling(length, length, length)
                                         .Then(DxfTransform::RotationZ(angle))
                                         .Then(DxfTransform::Translation(tip));
      return DrawBlock(block->second, transform, InsertContext(layerName, color, linetype),
                       context);
    }
    const double backX = -std::cos(angle) * length;
    const double backY = -std::sin(angle) * length;
    const DxfPoint triangle[3] = {tip,
                                  {tip.x + backX - backY / 6.0, tip.y + backY + backX / 6.0,
                                   tip.z},
                                  {tip.x + backX + backY / 6.0, tip.y + backY - backX / 6.0,
                                   tip.z}};
    path->Start(context.transform, color, nullptr, tolerance);
    DrawFilled(triangle, 3);
    return true;
  }

  // A spline path: the curve through the vertices, leaving along the first
  // segment and arriving along the last; false when the vertices make none
  // (all in one place).
  bool DrawLeaderSpline() {
    const std::size_t last = fitPoints.size() - 1;
    const auto direction = [](const DxfPoint& from, const DxfPoint& to) {
      return DxfPoint{to.x - from.x, to.y - from.y, to.z - from.z};
    };
    const DxfPoint startTangent =
        direction(fitPoints[0], fitPoints[std::min<std::size_t>(1, last)]);
    const DxfPoint endTangent = direction(fitPoints[last > 0 ? last - 1 : 0], fitPoints[last]);
    if (!InterpolateSpline(fitPoints, startTangent, endTangent, false, &points, &knots)) {
      return false;
    }
    weights.clear();
    return DrawSplineCurve(kFitSplineDegree);
  }

  // The leader's dimension style (3, else STANDARD; the header's variables
  // when the drawing does not define it) with the entity's own overrides:
  // the ACAD application data's DSTYLE list of variable codes (1070), each
  // followed by its value.
  DimensionStyle LeaderStyle() const {
    std::string name = UpperCase(Text(3));
    if (name.empty()) name = "STANDARD";
    const auto found = dimensionStyles.find(name);
    DimensionStyle style =
        found == dimensionStyles.end() ? headerDimensionStyle : found->second;
    bool acad = false;
    bool named = false;
    bool inList = false;
    for (std::size_t index = 0; index < groups.size(); ++index) {
      const DxfGroup& group = groups[index];
      if (group.code == 1001) {
        acad = group.text == "ACAD";
        named = inList = false;
      } else if (acad && group.code == 1000 && !inList) {
        named = group.text == "DSTYLE";
      } else if (acad && group.code == 1002) {
        inList = named && group.text == "{";
        named = false;
      } else if (inList && group.code == 1070 && index + 1 < groups.size()) {
        style.Set(group.integer, groups[++index]);
      }
    }
    return style;
  }

  // The points that a list of coordinate groups gives (code, code + 10, code + 20).
  void CollectPoints(int code, std::vector<DxfPoint>* into) const {
    into->clear();
    for (const DxfGroup& group : groups) {
      if (group.code == code) into->push_back({group.real, 0.0, 0.0});
      if (!into->empty() && group.code == code + 10) into->back().y = group.real;
      if (!into->empty() && group.code == code + 20) into->back().z = group.real;
    }
  }

  void CollectReals(int code, std::vector<double>* into) const {
    into->clear();
    for (const DxfGroup& group : groups) {
      if (group.code == code) into->push_back(group.real);
    }
  }

  // Whether the control points, knots and weights read last make a spline of
  // the degree: the counts fit together and the knots never fall.
  bool SplineFits(std::int64_t degree) const {
    return degree >= 1 && degree <= kMostSplineDegree &&
           points.size() >= static_cast<std::size_t>(degree) + 1 &&
           knots.size() == points.size() + static_cast<std::size_t>(degree) + 1 &&
           (weights.empty() || weights.size() == points.size()) &&
           std::is_sorted(knots.begin(), knots.end());
  }

  // False when the spline's counts do not fit together.
  bool DrawSpline() {
    std::int64_t degree = Integer(71, 3);
    CollectPoints(10, &points);
    CollectPoints(11, &fitPoints);
    CollectReals(40, &knots);
    CollectReals(41, &weights);
    if (points.empty() && fitPoints.size() >= 2) {
      // Fit points alone: the curve through them, whose control points the
      // drawing leaves to its reader.
      const bool closed = (Integer(70, 0) & kSplineClosed) != 0;
      if (!InterpolateSpline(fitPoints, Point(12), Point(13), closed, &points, &knots)) {
        // Points all in one place, or beyond what a double can span: their
        // polyline, which shows where they are.
        path->MoveTo(fitPoints[0]);
        for (std::size_t index = 1; index < fitPoints.size(); ++index)
          path->LineTo(fitPoints[index]);
        if (closed) path->LineTo(fitPoints[0]);
        return true;
      }
      degree = kFitSplineDegree;
      weights.clear();
    }
    return DrawSplineCurve(degree);
  }

  // The B-spline of points, knots and weights, over its knots' whole span;
  // false when their counts do not fit together.
  bool DrawSplineCurve(std::int64_t degree) {
    if (!SplineFits(degree)) return false;
    const int order = static_cast<int>(degree);
    const double first = knots[static_cast<std::size_t>(degree)];
    const double last = knots[points.size()];
    if (!(last > first)) return false;
    path->MoveTo(SplinePoint(order, points, knots, weights, first));
    std::size_t segmentCount = 0;
    for (std::size_t span = static_cast<std::size_t>(degree); span < points.size(); ++span) {
      const double low = knots[span];
      const double high = knots[span + 1];
      if (!(high > low)) continue;
      SplineSpan(order, low, high, SplinePoint(order, points, knots, weights, low),
                 SplinePoint(order, points, knots, weights, high), 0, &segmentCount);
    }
    return true;
  }

  // Halves a piece of the spline until its middle lies within the tolerance
  // of its chord, at least twice so that no wave hides between samples.
  void SplineSpan(int degree, double low, double high, const DxfPoint& from, const DxfPoint& to,
                  int depth, std::size_t* segmentCount) {
    const double middle = (low + high) / 2.0;
    const DxfPoint mid = SplinePoint(degree, points, knots, weights, middle);
    const double ex = mid.x - (from.x + to.x) / 2.0;
    const double ey = mid.y - (from.y + to.y) / 2.0;
    const double ez = mid.z - (from.z + to.z) / 2.0;
    const double deviation = std::sqrt(ex * ex + ey * ey + ez * ez);
    constexpr int kLeastDepth = 3;
    constexpr int kMostDepth = 14;
    if (depth < kMostDepth && *segmentCount < kMostCurveSegments &&
        (depth < kLeastDepth || deviation > path->Tolerance(Distance(from, to)) / 2.0)) {
      SplineSpan(degree, low, middle, from, mid, depth + 1, segmentCount);
      SplineSpan(degree, middle, high, mid, to, depth + 1, segmentCount);
      return;
    }
    path->LineTo(to);
    ++*segmentCount;
  }

  // HATCH: its boundary paths read in order (polylines with bulges; lines,
  // arcs, elliptic arcs and splines), drawn as lines; a solid fill as filled
  // trapezoids, a pattern as its lines clipped to the boundary. False when
  // the groups do not make a hatch.
  bool DrawHatch() {
    std::size_t at = 0;
    const auto next = [&](int code) -> const DxfGroup* {
      while (at < groups.size() && groups[at].code != code) ++at;
      return at < groups.size() ? &groups[at++] : nullptr;
    };
    const auto value = [&](int code, double fallback) {
      const std::size_t keep = at;
      // The value of code if it comes next among the groups of this item.
      if (at < groups.size() && groups[at].code == code) return groups[at++].real;
      at = keep;
      return fallback;
    };
    const bool solid = (Integer(70, 0) & kHatchSolid) != 0;
    const DxfGroup* pathCount = next(91);
    if (!pathCount || pathCount->integer < 0) return false;
    hatchLoops.clear();
    for (std::int64_t pathIndex = 0; pathIndex < pathCount->integer; ++pathIndex) {
      const DxfGroup* type = next(92);
      if (!type) return false;
      hatchLoops.emplace_back();
      DxfLoop& loop = hatchLoops.back();
      if (type->integer & 2) {
        const DxfGroup* hasBulge = next(72);
        const DxfGroup* count = next(93);
        if (!hasBulge || !count || count->integer < 0) return false;
        vertices.clear();
        for (std::int64_t index = 0; index < count->integer; ++index) {
          Vertex vertex;
          if (!next(10)) return false;
          vertex.point.x = groups[at - 1].real;
          vertex.point.y = value(20, 0.0);
          if (hasBulge->integer) vertex.bulge = value(42, 0.0);
          vertices.push_back(vertex);
        }
        LoopOfVertices(&loop);
        continue;
      }
      const DxfGroup* edgeCount = next(93);
      if (!edgeCount || edgeCount->integer < 0) return false;
      for (std::int64_t edge = 0; edge < edgeCount->integer; ++edge) {
        const DxfGroup* edgeType = next(72);
        if (!edgeType || !AddHatchEdge(edgeType->integer, &at, &loop)) return false;
      }
    }
    for (const DxfLoop& loop : hatchLoops) {
      if (loop.empty()) continue;
      path->MoveTo(loop[0]);
      for (std::size_t index = 1; index < loop.size(); ++index) path->LineTo(loop[index]);
      path->LineTo(loop[0]);
    }
    if (solid) {
      path->FillLoops(hatchLoops);
      return true;
    }
    const DxfGroup* lineCount = next(78);
    if (!lineCount) return true;
    for (std::int64_t line = 0; line < lineCount->integer; ++line) {
      const DxfGroup* angle = next(53);
      if (!angle) return false;
      const double baseX = value(43, 0.0);
      const double baseY = value(44, 0.0);
      const double offsetX = value(45, 0.0);
      const double offsetY = value(46, 0.0);
      const std::size_t dashCount = static_cast<std::size_t>(std::max<std::int64_t>(
          at < groups.size() && groups[at].code == 79 ? groups[at++].integer : 0, 0));
      DxfDashes dashes;
      for (std::size_t dash = 0;
           dash < dashCount && at < groups.size() && groups[at].code == 49; ++dash) {
        dashes.lengths.push_back(groups[at].real);
        dashes.patternLength += std::fabs(groups[at++].real);
      }
      DrawPatternLines(angle->real * kRadiansPerDegree, {baseX, baseY, 0.0},
                       {offsetX, offsetY, 0.0}, dashes);
      if (!TooMuch()) return true;
    }
    return true;
  }

  // One edge of a hatch's boundary path after its type, read from *at.
  bool AddHatchEdge(std::int64_t type, std::size_t* at, DxfLoop* loop) {
    const auto real = [&](int code) {
      while (*at < groups.size() && groups[*at].code != code && groups[*at].code != 72 &&
             groups[*at].code != 92) {
        ++*at;
      }
      return *at < groups.size() && groups[*at].code == code ? groups[(*at)++].real : 0.0;
    };
    const auto integer = [&](int code, std::int64_t fallback) {
      if (*at < groups.size() && groups[*at].code == code) return groups[(*at)++].integer;
      return fallback;
    };
    const auto add = [&](const DxfPoint& point) {
      if (loop->empty() || loop->back().x != point.x || loop->back().y != point.y) {
        loop->push_back(point);
      }
    };
    if (type == 1) {
      const DxfPoint from = {real(10), real(20), 0.0};
      const DxfPoint to = {real(11), real(21), 0.0};
      add(from);
      add(to);
      return true;
    }
    if (type == 2 || type == 3) {
      const DxfPoint center = {real(10), real(20), 0.0};
      DxfPoint major;
      double ratio = 1.0;
      if (type == 2) {
        major.x = real(40);
      } else {
        major.x = real(11);
        major.y = real(21);
        ratio = real(40);
      }
      double start = real(50) * kRadiansPerDegree;
      double end = real(51) * kRadiansPerDegree;
      const bool counterClockwise = integer(73, 1) != 0;
      if (!counterClockwise) {
        // Angles of a clockwise edge are measured clockwise.
        start = -start;
        end = -end;
      }
      const double sweep = counterClockwise ? Sweep(start, end) : -Sweep(end, start);
      const double radius = std::sqrt(major.x * major.x + major.y * major.y);
      const std::size_t count = ArcSegmentCount(radius, sweep, path->Tolerance(radius));
      const double minorX = -major.y * ratio;
      const double minorY = major.x * ratio;
      for (std::size_t index = 0; index <= count; ++index) {
        const double t =
            start + sweep * static_cast<double>(index) / static_cast<double>(count);
        add({center.x + major.x * std::cos(t) + minorX * std::sin(t),
             center.y + major.y * std::cos(t) + minorY * std::sin(t), 0.0});
      }
      return true;
    }
    if (type == 4) {
      std::int64_t degree = integer(94, 3);
      integer(73, 0);
      const bool periodic = integer(74, 0) != 0;
      const std::int64_t knotCount = integer(95, 0);
      const std::int64_t controlCount = integer(96, 0);
      if (knotCount < 0 || controlCount < 0 ||
          knotCount > static_cast<std::int64_t>(groups.size()) ||
          controlCount > static_cast<std::int64_t>(groups.size())) {
        return false;
      }
      knots.clear();
      for (std::int64_t index = 0; index < knotCount; ++index) knots.push_back(real(40));
      points.clear();
      weights.clear();
      for (std::int64_t index = 0; index < controlCount; ++index) {
        const double x = real(10);
        points.push_back({x, real(20), 0.0});
        if (*at < groups.size() && groups[*at].code == 42)
          weights.push_back(groups[(*at)++].real);
      }
      if (points.empty()) {
        if (!HatchSplineFitPoints(at, periodic, real)) return false;
        degree = kFitSplineDegree;
      }
      if (!SplineFits(degree)) return false;
      const int order = static_cast<int>(degree);
      const double first = knots[static_cast<std::size_t>(degree)];
      const double last = knots[points.size()];
      const std::size_t samples = std::min<std::size_t>(kMostCurveSegments, 16 * points.size());
      for (std::size_t index = 0; index <= samples; ++index) {
        const double t =
            first + (last - first) * static_cast<double>(index) / static_cast<double>(samples);
        add(SplinePoint(order, points, knots, weights, t));
      }
      return true;
    }
    return false;
  }

  // A hatch's spline edge given by fit points alone (groups 97, 11/21, and
  // the end tangents 12/22, 13/23 when given after them): its control
  // points and knots into points and knots. False when they make no curve.
  template <typename RealOf>
  bool HatchSplineFitPoints(std::size_t* at, bool periodic, const RealOf& real) {
    if (!(*at < groups.size() && groups[*at].code == 97)) return false;
    const std::int64_t fitCount = groups[(*at)++].integer;
    if (fitCount < 2 || fitCount > static_cast<std::int64_t>(groups.size())) return false;
    fitPoints.clear();
    for (std::int64_t index = 0; index < fitCount; ++index) {
      const double x = real(11);
      fitPoints.push_back({x, real(21), 0.0});
    }
    const auto tangent = [&](int code) {
      DxfPoint direction;
      if (*at < groups.size() && groups[*at].code == code) {
        direction.x = real(code);
        direction.y = real(code + 10);
      }
      return direction;
    };
    const DxfPoint startTangent = tangent(12);
    const DxfPoint endTangent = tangent(13);
    weights.clear();
    return InterpolateSpline(fitPoints, startTangent, endTangent, periodic, &points, &knots);
  }

  // The polyline path of vertices (bulges flattened) as a loop.
  void LoopOfVertices(DxfLoop* loop) {
    for (std::size_t index = 0; index < vertices.size(); ++index) {
      const Vertex& from = vertices[index];
      const Vertex& to = vertices[(index + 1) % vertices.size()];
      loop->push_back(from.point);
      const BulgeArc arc = ArcOfBulge(from.point, to.point, from.bulge);
      if (!(arc.radius > 0.0)) continue;
      const std::size_t count =
          ArcSegmentCount(arc.radius, arc.sweep, path->Tolerance(arc.radius));
      for (std::size_t step = 1; step < count; ++step) {
        const double angle =
            arc.startAngle + arc.sweep * static_cast<double>(step) / static_cast<double>(count);
        loop->push_back({arc.center.x + arc.radius * std::cos(angle),
                         arc.center.y + arc.radius * std::sin(angle), 0.0});
      }
    }
  }

  // One family of a pattern: lines at angle through base and every offset
  // from it, each clipped to the boundary and dashed.
  void DrawPatternLines(double angle, const DxfPoint& base, const DxfPoint& offset,
                        const DxfDashes& dashes) {
    const DxfPoint direction = {std::cos(angle), std::sin(angle), 0.0};
    // How far apart the lines stand across their direction.
    const double across = -direction.y * offset.x + direction.x * offset.y;
    if (!(std::fabs(across) > path->Tolerance(0.0))) return;
    double lowest = std::numeric_limits<double>::infinity();
    double highest = -std::numeric_limits<double>::infinity();
    for (const DxfLoop& loop : hatchLoops) {
      for (const DxfPoint& point : loop) {
        const double distance =
            -direction.y * (point.x - base.x) + direction.x * (point.y - base.y);
        lowest = std::min(lowest, distance);
        highest = std::max(highest, distance);
      }
    }
    if (!(highest >= lowest)) return;
    const double first = std::ceil(lowest / across);
    const double last = std::floor(highest / across);
    const double from = std::min(first, last);
    const double to = std::max(first, last);
    // More lines than any screen has pixels draw nothing but grey; so far
    // from the base, one more line would not change the count.
    constexpr double kMostPatternLines = 65536.0;
    constexpr double kMostLineNumber = 4503599627370496.0;  // 2^52
    if (!(to - from <= kMostPatternLines) || !(std::fabs(from) < kMostLineNumber) ||
        !(std::fabs(to) < kMostLineNumber)) {
      return;
    }
    for (double k = from; k <= to; k += 1.0) {
      const DxfPoint origin = {base.x + offset.x * k, base.y + offset.y * k, 0.0};
      LoopCrossings(hatchLoops, origin, direction, &crossings);
      for (std::size_t index = 0; index + 1 < crossings.size(); index += 2) {
        path->PatternLine(origin, direction, crossings[index], crossings[index + 1],
                          dashes.lengths.empty() ? nullptr : &dashes);
      }
    }
  }

  // TEXT and ATTRIB: one line at its insertion point, or aligned on its
  // second point as groups 72 and verticalCode (73, or 74 for ATTRIB) say.
  void DrawText(const DxfTransform& object, int color, int verticalCode) {
    DecodeDxfText(Text(1), textEncoding, &textCharacters);
    TextOfText(textCharacters, textEncoding, &text);
    const double height = Real(40, 1.0);
    const double widthFactor = Real(41, 1.0);
    const double oblique = Real(51, 0.0) * kRadiansPerDegree;
    double rotation = Real(50, 0.0) * kRadiansPerDegree;
    const std::int64_t horizontal = Integer(72, 0);
    const std::int64_t vertical = Integer(verticalCode, 0);
    const std::int64_t mirror = Integer(71, 0);
    const DxfPoint first = Point(10);
    const DxfPoint second = Find(11) ? Point(11) : first;
    const double width = TextLineWidth(text, 0);
    if (!(width > 0.0)) return;
    DxfPoint at = first;
    double scaleX = height * widthFactor;
    double scaleY = height;
    double shiftX = 0.0;
    double shiftY = 0.0;
    if (horizontal == 3 || horizontal == 5) {
      // Aligned or fit between the two points.
      const double dx = second.x - first.x;
      const double dy = second.y - first.y;
      const double distance = std::sqrt(dx * dx + dy * dy);
      if (distance > 0.0) {
        rotation = std::atan2(dy, dx);
        scaleX = distance / width;
        if (horizontal == 3) scaleY = scaleX;
      }
    } else if (horizontal != 0 || vertical != 0) {
      at = second;
      shiftX = horizontal == 1 || horizontal == 4 ? -width / 2.0
               : horizontal == 2                  ? -width
                                                  : 0.0;
      shiftY = horizontal == 4 || vertical == 2 ? -0.5
               : vertical == 1                  ? kStrokeDescent
               : vertical == 3                  ? -1.0
                                                : 0.0;
    }
    const double mirrorX = (mirror & 2) ? -1.0 : 1.0;
    const double mirrorY = (mirror & 4) ? -1.0 : 1.0;
    const DxfTransform placement =
        DxfTransform::Translation({shiftX, shiftY, 0.0})
            .Then(DxfTransform::Plane(1.0, std::tan(oblique), 0.0, 1.0))
            .Then(DxfTransform::Scaling(scaleX * mirrorX, scaleY * mirrorY, 1.0))
            .Then(DxfTransform::RotationZ(rotation))
            .Then(DxfTransform::Translation(at))
            .Then(object);
    DrawTextLine(0, placement, color);
  }

  // MTEXT: its lines, broken at the reference width, placed by the
  // attachment point (1-9: top, middle, bottom rows of left, centre, right).
  void DrawMtext(const DxfTransform& world, int color) {
    std::string raw;
    for (const DxfGroup& group : groups) {
      if (group.code == 3) raw += group.text;
    }
    raw += Text(1);
    const double height = Real(40, 1.0);
    const double referenceWidth = Real(41, 0.0);
    const double spacing = 5.0 / 3.0 * Real(44, 1.0);
    const std::int64_t attachment = std::clamp<std::int64_t>(Integer(71, 1), 1, 9);
    DecodeDxfText(raw, textEncoding, &textCharacters);
    TextOfMtext(textCharacters, textEncoding, height, &text);
    WrapText(referenceWidth / height, &text);
    // The text's direction: its X axis in the world, or a turn in its object system.
    DxfTransform direction;
    if (Find(11)) {
      const DxfPoint axis = Point(11);
      direction = DxfTransform::RotationZ(std::atan2(axis.y, axis.x));
    } else {
      direction = DxfTransform::RotationZ(Real(50, 0.0) * kRadiansPerDegree)
                      .Then(DxfTransform::FromObjectSystem(Extrusion()));
    }
    // Each line lies its tallest character's height below the one before.
    std::vector<double> baselines;
    double blockHeight = 0.0;
    for (std::size_t index = 0; index < text.lines.size(); ++index) {
      const double lineHeight = TextLineHeight(text, index);
      blockHeight += index == 0 ? lineHeight : spacing * lineHeight;
      baselines.push_back(-blockHeight);
    }
    const double row = static_cast<double>((attachment - 1) / 3);
    const double column = static_cast<double>((attachment - 1) % 3);
    const double shiftY = row == 0 ? 0.0 : row == 1 ? blockHeight / 2.0 : blockHeight;
    for (std::size_t index = 0; index < text.lines.size(); ++index) {
      const double width = TextLineWidth(text, index);
      const DxfTransform placement =
          DxfTransform::Translation({-width * column / 2.0, baselines[index] + shiftY, 0.0})
              .Then(DxfTransform::Scaling(height, height, 1.0))
              .Then(direction)
              .Then(DxfTransform::Translation(Point(10)))
              .Then(world);
      DrawTextLine(index, placement, color);
    }
  }

  // Draws a line of text placed in entity heights, each run in its own
  // style and colour.
  void DrawTextLine(std::size_t line, const DxfTransform& placement, int color) {
    TextRuns(text, line, &textRuns);
    for (const DxfTextRun& run : textRuns) {
      const DxfTextStyle& style = *run.style;
      const DxfTransform runPlacement =
          DxfTransform::Plane(1.0, std::tan(style.obliqueDegrees * kRadiansPerDegree), 0.0, 1.0)
              .Then(DxfTransform::Scaling(style.height * style.widthFactor, style.height, 1.0))
              .Then(DxfTransform::Translation({run.start, 0.0, 0.0}))
              .Then(placement);
      path->Start(runPlacement, style.color == kEntityTextColor ? color : style.color, nullptr,
                  tolerance);
      PathStrokes strokes(*path);
      DrawTextRun(run, strokes);
    }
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
    const std::string folded = UpperCase(name);
    const auto found = blocks.find(folded);
    if (found == blocks.end() || found->second.external) return true;
    if (std::find(insertChain.begin(), insertChain.end(), folded) != insertChain.end()) {
      fault.blockName = std::string(name);
      return Failed(DxfFault::kSelfInsert, reader->Offset());
    }
    if (insertChain.size() >= kMostNesting) return Failed(DxfFault::kTooDeep, reader->Offset());
    const Block block = found->second;
    inner.transform = DxfTransform::Translation({-block.base.x, -block.base.y, -block.base.z})
                          .Then(transform)
                          .Then(outer.transform);
    const std::size_t resume = reader->Offset();
    insertChain.push_back(folded);
    const bool drawn = DrawEntities(block.entitiesOffset, inner);
    insertChain.pop_back();
    reader->Seek(resume);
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
      return Failed(DxfFault::kTooComplex, reader->Offset());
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
    return fault.Failed() ? false : Failed(DxfFault::kCutShort, size);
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

bool DxfDrawing::IsBinary() const { return state_->reader && state_->reader->IsBinary(); }
std::string_view DxfDrawing::Version() const { return state_->version; }
std::string_view DxfDrawing::CodePage() const { return state_->codePage; }
std::uint64_t DxfDrawing::DrawnEntityCount() const { return state_->drawnCount; }
const std::vector<DxfSkippedKind>& DxfDrawing::SkippedKinds() const { return state_->skipped; }
