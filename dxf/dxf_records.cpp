// SPDX-License-Identifier: MIT
// The records of a DXF drawing: groups up to the next group 0, blocks' kept.
#include "dxf/dxf_records.h"

#include <algorithm>

namespace {

// The groups of blocks kept take at most this share of the drawing's size,
// or the least size, whichever is more.
constexpr std::size_t kKeptShare = 16;
constexpr std::size_t kLeastKeptSize = 64 * 1024;

}  // namespace

void DxfRecord::Start() {
  groups_.clear();
  if (++recordNumber_ == 0) {
    std::fill(firstGroups_.begin(), firstGroups_.end(), FirstGroup());
    recordNumber_ = 1;
  }
}

void DxfRecord::CollectPoints(int code, std::vector<DxfPoint>* into) const {
  into->clear();
  for (const DxfGroup& group : groups_) {
    if (group.code == code) into->push_back({group.real, 0.0, 0.0});
    if (!into->empty() && group.code == code + 10) into->back().y = group.real;
    if (!into->empty() && group.code == code + 20) into->back().z = group.real;
  }
}

void DxfRecord::CollectReals(int code, std::vector<double>* into) const {
  into->clear();
  for (const DxfGroup& group : groups_) {
    if (group.code == code) into->push_back(group.real);
  }
}

DxfRecordReader::DxfRecordReader(const std::uint8_t* bytes, std::size_t size)
    : groups_(bytes, size),
      keptBudget_(std::max(size / kKeptShare, kLeastKeptSize) / sizeof(DxfGroup)) {}

bool DxfRecordReader::Next(std::string_view* kind, bool keep, DxfResult* fault) {
  const std::size_t start = groups_.Offset();
  if (keep) {
    const auto kept = keptRecords_.find(start);
    if (kept != keptRecords_.end()) {
      UseKeptRecord(kept->second, kind);
      return true;
    }
  }
  if (!ReadRecord(kind, fault)) return false;
  if (keep) KeepRecord(start, *kind);
  return true;
}

bool DxfRecordReader::ReadRecord(std::string_view* kind, DxfResult* fault) {
  if (!ReadKind(kind, fault)) return false;
  record_.Start();
  // Writers of old put a DOS end-of-file mark or padding after EOF.
  if (*kind == "EOF") {
    endOfFile_ = true;
    return true;
  }
  DxfGroup group;
  for (;;) {
    const std::size_t offset = groups_.Offset();
    const DxfRead read = groups_.Next(&group);
    if (read == DxfRead::kEnd) return true;
    if (read == DxfRead::kMalformed) return MalformedAt(groups_.FailureOffset(), fault);
    if (group.code == 0) {
      nextKind_ = {offset, groups_.Offset(), group.text};
      groups_.Seek(offset);
      return true;
    }
    record_.Add(group);
  }
}

// The group 0 that starts a record, skipping what stands before it. The one
// that ended the last record was read already.
bool DxfRecordReader::ReadKind(std::string_view* kind, DxfResult* fault) {
  if (groups_.Offset() == nextKind_.start) {
    *kind = nextKind_.kind;
    groups_.Seek(nextKind_.end);
    return true;
  }
  DxfGroup group;
  for (;;) {
    const DxfRead read = groups_.Next(&group);
    if (read == DxfRead::kEnd) return false;
    if (read == DxfRead::kMalformed) return MalformedAt(groups_.FailureOffset(), fault);
    if (group.code == 0) break;
  }
  *kind = group.text;
  return true;
}

// A record is what its bytes say, wherever it is read from: kept, it is the
// same kind and groups, and the reader goes on after it.
void DxfRecordReader::KeepRecord(std::size_t start, std::string_view kind) {
  const std::vector<DxfGroup>& groups = record_.Groups();
  // The record's own entry in the map weighs about two groups.
  const std::size_t cost = groups.size() + 2;
  if (keptCost_ + cost > keptBudget_) return;
  keptCost_ += cost;
  keptRecords_[start] = {kind, groups_.Offset(), keptGroups_.size(), groups.size()};
  keptGroups_.insert(keptGroups_.end(), groups.begin(), groups.end());
}

void DxfRecordReader::UseKeptRecord(const KeptRecord& kept, std::string_view* kind) {
  *kind = kept.kind;
  record_.Start();
  for (std::size_t index = 0; index < kept.groupCount; ++index)
    record_.Add(keptGroups_[kept.firstGroup + index]);
  groups_.Seek(kept.end);
}

bool DxfRecordReader::MalformedAt(std::size_t offset, DxfResult* fault) const {
  fault->fault = groups_.FailureIsNotFinite() ? DxfFault::kNotFinite : DxfFault::kMalformed;
  fault->offset = offset;
  return false;
}
