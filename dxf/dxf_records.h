// SPDX-License-Identifier: MIT
// The records of a DXF drawing held in memory: each group 0 with the groups
// after it, found by code, and the records of blocks kept once read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/dxf_drawing.h"
#include "dxf/dxf_group_reader.h"

// The groups of one record after its kind, each code's first one found in
// one step.
class DxfRecord {
 public:
  // Every group of the record, in the order read.
  const std::vector<DxfGroup>& Groups() const { return groups_; }

  // The first group of code; nullptr when the record has none.
  const DxfGroup* Find(int code) const {
    const auto indexed = static_cast<std::size_t>(code);
    if (indexed < firstGroups_.size()) {
      const FirstGroup& first = firstGroups_[indexed];
      return first.record == recordNumber_ ? &groups_[first.index] : nullptr;
    }
    for (const DxfGroup& group : groups_) {
      if (group.code == code) return &group;
    }
    return nullptr;
  }
  // The first group of code as a number or text; fallback (or empty) when absent.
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
  // The point of groups code, code + 10 and code + 20, each from fallback when absent.
  DxfPoint Point(int code, DxfPoint fallback = {}) const {
    return {Real(code, fallback.x), Real(code + 10, fallback.y), Real(code + 20, fallback.z)};
  }
  // The extrusion direction (group 210), upward when absent.
  DxfPoint Extrusion() const { return Point(210, {0, 0, 1}); }
  // The points of every group code (with code + 10 and code + 20 after
  // it), and the reals of every group code, in order, into *into.
  void CollectPoints(int code, std::vector<DxfPoint>* into) const;
  void CollectReals(int code, std::vector<double>* into) const;

  // Forgets the groups for a new record; cheap, whatever the record held.
  void Start();
  // Adds group, the next of the record.
  void Add(const DxfGroup& group) {
    const auto code = static_cast<std::size_t>(group.code);
    if (code < firstGroups_.size() && firstGroups_[code].record != recordNumber_)
      firstGroups_[code] = {recordNumber_, static_cast<std::uint32_t>(groups_.size())};
    groups_.push_back(group);
  }

 private:
  // DXF's group codes run from 0 to 1071; others are looked for one by one.
  static constexpr std::size_t kIndexedCodeCount = 1072;
  // Where the first group of each code is among groups_: valid where its
  // record number is the record's own, so that nothing is cleared between
  // records.
  struct FirstGroup {
    std::uint32_t record = 0;
    std::uint32_t index = 0;
  };

  std::vector<DxfGroup> groups_;
  std::vector<FirstGroup> firstGroups_ = std::vector<FirstGroup>(kIndexedCodeCount);
  std::uint32_t recordNumber_ = 0;
};

// Reads the records of bytes[0, size), which must stay valid while it reads.
class DxfRecordReader {
 public:
  DxfRecordReader(const std::uint8_t* bytes, std::size_t size);

  // The next record into Record(), its kind into *kind; keep (within a
  // block) reads it once and takes it from memory at every later read from
  // the same offset. False at the end of the bytes (*fault untouched) or on
  // a group that does not parse (*fault set).
  bool Next(std::string_view* kind, bool keep, DxfResult* fault);

  // The record read last.
  const DxfRecord& Record() const { return record_; }
  // True once the EOF record was read, after which no byte counts.
  bool AtEndOfFile() const { return endOfFile_; }
  // True when the drawing is binary.
  bool IsBinary() const { return groups_.IsBinary(); }

  // Byte offset of the next record, for coming back to it with Seek.
  std::size_t Offset() const { return groups_.Offset(); }
  void Seek(std::size_t offset) { groups_.Seek(offset); }

 private:
  // Where a block's record lies among keptGroups_, and where the reader
  // goes on after it.
  struct KeptRecord {
    std::string_view kind;
    std::size_t end = 0;
    std::size_t firstGroup = 0;
    std::size_t groupCount = 0;
  };
  // The group 0 after the last record read: where it starts and ends, and
  // the kind it gives.
  struct KindGroup {
    std::size_t start = std::numeric_limits<std::size_t>::max();
    std::size_t end = 0;
    std::string_view kind;
  };

  bool ReadRecord(std::string_view* kind, DxfResult* fault);
  bool ReadKind(std::string_view* kind, DxfResult* fault);
  void KeepRecord(std::size_t start, std::string_view kind);
  void UseKeptRecord(const KeptRecord& kept, std::string_view* kind);
  bool MalformedAt(std::size_t offset, DxfResult* fault) const;

  DxfGroupReader groups_;
  DxfRecord record_;
  KindGroup nextKind_;
  bool endOfFile_ = false;
  // The records of blocks by their byte offset, as read at a first insert:
  // a block is drawn at every insert of it, and reading its groups again
  // would cost more than drawing them.
  std::unordered_map<std::size_t, KeptRecord> keptRecords_;
  std::vector<DxfGroup> keptGroups_;
  // What is kept and what may be, counted in groups.
  std::size_t keptCost_ = 0;
  std::size_t keptBudget_ = 0;
};
