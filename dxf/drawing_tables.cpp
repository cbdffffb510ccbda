// SPDX-License-Identifier: MIT
// The drawing's definitions: header variables, tables and blocks by name.
#include "dxf/drawing_tables.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Layer flag bits, block flag bits.
constexpr std::int64_t kLayerFrozen = 1;
constexpr std::int64_t kBlockExternal = 4;

}  // namespace

// Folds only ASCII a-z, whatever the locale, so bytes of accented or multi-byte characters pass
// through unchanged. The tables use the result as key; the lookups below do not fold, so their
// callers must pass names already folded.
std::string DxfUpperCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

// A true colour wins over the number: 0xFF0000 comes back as 0x1FF0000, the flag telling it from
// colours 1-255. A true colour of 0 is black, not absent; absent is negative.
int DxfLayerColor(const DxfLayer* layer) {
  if (!layer) return kDxfDefaultColor;
  return layer->trueColor >= 0 ? kTrueColorFlag | layer->trueColor : layer->color;
}

// The code says which setting to change and may differ from value.code, which only tells whether
// the number was read as real or integer. Codes not listed change nothing.
void DxfDimensionStyle::Set(std::int64_t code, const DxfGroup& value) {
  const double number = DXFvalueKind(value.code) == DxfValueKind::kReal
                            ? value.real
                            : static_cast<double>(value.integer);
  if (code == 41) arrowSize = number;
  if (code == 40) scale = number;
  if (code == 341) leaderArrow = DxfUpperCase(value.text);
  if (code == 176) lineColor = value.integer;
}

void DxfTables::ReadHeader(const DxfRecord& header) {
  std::string_view variable;
  for (const DxfGroup& group : header.Groups()) {
    if (group.code == 9) {
      // The name holds for the groups after it until the next group 9.
      variable = group.text;
    } else if (variable == "$ACADVER" && group.code == 1) {
      version_ = std::string(group.text);
    } else if (variable == "$DWGCODEPAGE" && group.code == 3) {
      codePage_ = std::string(group.text);
    } else if (variable == "$LTSCALE" && group.code == 40 && group.real > 0.0) {
      linetypeScale_ = group.real;
    } else if (variable == "$DIMASZ" && group.code == 40) {
      // The header gives this size under group 40, while a style record has it under 41, so the
      // code is passed explicitly.
      headerDimensionStyle_.Set(41, group);
    } else if (variable == "$DIMSCALE" && group.code == 40) {
      headerDimensionStyle_.Set(40, group);
    }
  }
  // Waits for the end of the loop, since version and code page may come in either order.
  textEncoding_ = DxfTextEncodingOf(version_, codePage_);
}

void DxfTables::AddTableRecord(std::string_view kind, const DxfRecord& record) {
  if (kind == "LAYER") AddLayer(record);
  if (kind == "LTYPE") AddLinetype(record);
  if (kind == "DIMSTYLE") AddDimensionStyle(record);
  // Maps a handle to the block's name as written, which needs folding before it can be used with
  // FindBlock.
  if (kind == "BLOCK_RECORD")
    blockRecordNames_[DxfUpperCase(record.Text(5))] = std::string(record.Text(2));
}

void DxfTables::AddLayer(const DxfRecord& record) {
  DxfLayer layer;
  const std::int64_t color = record.Integer(62, kDxfDefaultColor);
  // A negative number hides the layer but keeps its colour: -5 gives colour 5, hidden. 0 becomes
  // the default and 300 is cut to 255.
  layer.color = color == 0 ? kDxfDefaultColor
                           : static_cast<int>(std::min<std::int64_t>(std::llabs(color), 255));
  layer.hidden = color < 0 || (record.Integer(70, 0) & kLayerFrozen) != 0;
  // Without group 420 the OR with -1 sets every bit, giving -1 for none; with it, the low 24 bits
  // remain.
  layer.trueColor =
      static_cast<int>(record.Integer(420, -1) & 0xFFFFFF) | (record.Find(420) ? 0 : -1);
  layer.linetype = DxfUpperCase(record.Text(6));
  layers_[DxfUpperCase(record.Text(2))] = layer;
  // The cached answer may be a miss for the very name just added, so it is dropped.
  lastLayerName_.clear();
  lastLayer_ = nullptr;
}

void DxfTables::AddLinetype(const DxfRecord& record) {
  DxfDashes dashes;
  for (const DxfGroup& group : record.Groups()) {
    if (group.code != 49) continue;
    dashes.lengths.push_back(group.real);
    // Gaps count by their size: 0.5, -0.25, 0, -0.25 make a pattern of 1.0.
    dashes.patternLength += std::fabs(group.real);
  }
  linetypes_[DxfUpperCase(record.Text(2))] = dashes;
  lastLinetypeKnown_ = false;
}

void DxfTables::AddDimensionStyle(const DxfRecord& record) {
  // Settings the record leaves out keep the type's defaults, not the header's values.
  DxfDimensionStyle style;
  for (const DxfGroup& group : record.Groups()) style.Set(group.code, group);
  dimensionStyles_[DxfUpperCase(record.Text(2))] = style;
}

void DxfTables::AddBlock(const DxfRecord& record, std::size_t entitiesOffset) {
  DxfBlock block;
  block.base = record.Point(10);
  block.entitiesOffset = entitiesOffset;
  block.external = (record.Integer(70, 0) & kBlockExternal) != 0;
  blocks_[DxfUpperCase(record.Text(2))] = block;
}

const DxfLayer* DxfTables::FindLayer(const std::string& name) {
  if (name == lastLayerName_) return lastLayer_;
  const auto found = layers_.find(name);
  lastLayerName_ = name;
  lastLayer_ = found == layers_.end() ? nullptr : &found->second;
  return lastLayer_;
}

// Remembers the last answer, misses included, for runs of entities sharing a linetype. The flag
// marks the cache as filled, so even an empty name is looked up first.
const DxfDashes* DxfTables::FindLinetype(const std::string& name) {
  if (lastLinetypeKnown_ && name == lastLinetypeName_) return lastLinetype_;
  const auto found = linetypes_.find(name);
  lastLinetypeKnown_ = true;
  lastLinetypeName_ = name;
  lastLinetype_ = found == linetypes_.end() ? nullptr : &found->second;
  return lastLinetype_;
}

// The result points at one shared buffer, overwritten by the next successful call; the table's own
// lengths stay unscaled.
const DxfDashes* DxfTables::Dashes(const std::string& name, double scale) {
  const DxfDashes* found = FindLinetype(name);
  if (!found || found->lengths.empty()) return nullptr;
  scaledDashes_ = *found;
  for (double& length : scaledDashes_.lengths) length *= scale;
  scaledDashes_.patternLength *= scale;
  return &scaledDashes_;
}

const DxfDimensionStyle& DxfTables::DimensionStyle(const std::string& name) const {
  const auto found = dimensionStyles_.find(name);
  return found == dimensionStyles_.end() ? headerDimensionStyle_ : found->second;
}

const DxfBlock* DxfTables::FindBlock(const std::string& name) const {
  const auto found = blocks_.find(name);
  return found == blocks_.end() ? nullptr : &found->second;
}

const std::string* DxfTables::BlockRecordName(const std::string& handle) const {
  const auto found = blockRecordNames_.find(handle);
  return found == blockRecordNames_.end() ? nullptr : &found->second;
}
