// SPDX-License-Identifier: MIT
// What a drawing's header, tables and blocks define: layers, linetypes,
// dimension styles, block records and where each block's entities start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "dxf/drawing_geometry.h"
#include "dxf/drawing_text.h"
#include "dxf/dxf_records.h"

// The colour numbers that stand for another's colour, and the one of nothing.
constexpr int kDxfByBlock = 0;
constexpr int kDxfByLayer = 256;
constexpr int kDxfDefaultColor = 7;

// text with its ASCII letters in upper case, as names are compared.
std::string DxfUpperCase(std::string_view text);

struct DxfLayer {
  int color = kDxfDefaultColor;
  int trueColor = -1;
  bool hidden = false;  // off or frozen
  std::string linetype;
};

// The colour that layer gives (true colour flagged); the default for no layer.
int DxfLayerColor(const DxfLayer* layer);

// What a leader takes from its dimension style.
struct DxfDimensionStyle {
  // The header's own defaults, for drawings in inches.
  double arrowSize = 0.18;
  double scale = 1.0;
  // The handle of the block record of the leader's arrow; empty for the
  // closed filled arrowhead that needs no block.
  std::string leaderArrow;
  // The colour of dimension lines and leaders; BYBLOCK leaves the entity's own.
  std::int64_t lineColor = kDxfByBlock;

  // One dimension variable by its group code (41 DIMASZ, 40 DIMSCALE,
  // 341 DIMLDRBLK, 176 DIMCLRD); others are not needed. An entity's
  // override may give a size as an integer (1070) instead of a real.
  void Set(std::int64_t code, const DxfGroup& value);
  // The arrowhead's length in drawing units; DIMSCALE 0 scales to a paper
  // viewport, which a drawing seen in modelspace does not have.
  double ArrowLength() const { return arrowSize * (scale > 0.0 ? scale : 1.0); }
};

struct DxfBlock {
  DxfPoint base;
  std::size_t entitiesOffset = 0;
  bool external = false;
};

// The definitions of one drawing, added as their records are read; every
// name is looked up in upper case.
class DxfTables {
 public:
  // The HEADER section's record: $ACADVER, $DWGCODEPAGE, $LTSCALE and the
  // dimension variables a leader needs.
  void ReadHeader(const DxfRecord& header);
  // A record of the TABLES section; kinds other than LAYER, LTYPE, DIMSTYLE
  // and BLOCK_RECORD are ignored.
  void AddTableRecord(std::string_view kind, const DxfRecord& record);
  // A BLOCK record, whose entities start at entitiesOffset.
  void AddBlock(const DxfRecord& record, std::size_t entitiesOffset);

  // The header's $ACADVER and $DWGCODEPAGE, empty when absent, and the
  // encoding of texts they make.
  std::string_view Version() const { return version_; }
  std::string_view CodePage() const { return codePage_; }
  const DxfTextEncoding& TextEncoding() const { return textEncoding_; }
  // The header's $LTSCALE, 1 when absent or not positive.
  double LinetypeScale() const { return linetypeScale_; }

  // The layer of name; nullptr when undefined. Valid until the next table record.
  const DxfLayer* FindLayer(const std::string& name);
  // The dashes of the linetype of name scaled by scale; nullptr for a
  // continuous or undefined one. Valid until the next call.
  const DxfDashes* Dashes(const std::string& name, double scale);
  // The dimension style of name, or the header's variables when the drawing
  // does not define it.
  const DxfDimensionStyle& DimensionStyle(const std::string& name) const;
  // The block of name; nullptr when undefined.
  const DxfBlock* FindBlock(const std::string& name) const;
  // The name of the block whose block record has handle; nullptr when none has.
  const std::string* BlockRecordName(const std::string& handle) const;

 private:
  void AddLayer(const DxfRecord& record);
  void AddLinetype(const DxfRecord& record);
  void AddDimensionStyle(const DxfRecord& record);
  const DxfDashes* FindLinetype(const std::string& name);

  std::string version_;
  std::string codePage_;
  DxfTextEncoding textEncoding_ = DxfTextEncodingOf("", "");
  double linetypeScale_ = 1.0;
  std::unordered_map<std::string, DxfLayer> layers_;
  std::unordered_map<std::string, DxfDashes> linetypes_;
  std::unordered_map<std::string, DxfBlock> blocks_;
  std::unordered_map<std::string, DxfDimensionStyle> dimensionStyles_;
  // The header's dimension variables, for a style the drawing does not define.
  DxfDimensionStyle headerDimensionStyle_;
  // Block names by the handles of their block records.
  std::unordered_map<std::string, std::string> blockRecordNames_;
  // Entities in a row mostly share their layer and linetype: the last ones
  // found are kept.
  std::string lastLayerName_;
  const DxfLayer* lastLayer_ = nullptr;
  bool lastLinetypeKnown_ = false;
  std::string lastLinetypeName_;
  const DxfDashes* lastLinetype_ = nullptr;
  DxfDashes scaledDashes_;
};
