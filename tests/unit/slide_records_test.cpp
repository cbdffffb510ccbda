// SPDX-License-Identifier: MIT
// Unit tests of the record walker: each record's form, offset, size and
// values as stored, the vectors it draws against the slide builder's, and
// the damage where the reader stops.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "slide/slide_reader.h"
#include "slide/slide_records.h"
#include "tests/support/slide_builder.h"
#include "tests/support/slide_format_facts.h"

namespace {

enum class Form { kLowByteFirst, kHighByteFirst, kOld };

std::string InForm(const SlideBuilder& slide, Form form) {
  switch (form) {
    case Form::kHighByteFirst: return slide.HighByteFirstBytes();
    case Form::kOld: return slide.OldFormBytes();
    default: return slide.Bytes();
  }
}

// What one walk gave, copied out so that it outlives the walker. When the start itself fails, both
// lists stay empty and stopOffset stays 0, the offset that the case NotASlide expects.
struct Walk {
  std::vector<SlideRecord> records;
  std::vector<PixelVector> vectors;
  SlideResult damage;
  std::size_t stopOffset = 0;
};

Walk WalkOver(const std::string& bytes) {
  auto walker = std::make_unique<SlideRecordWalker>();
  Walk walk;
  walk.damage =
      walker->Start(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (walk.damage.Failed()) return walk;
  SlideRecord record;
  // Next returns false after the end record as well as at damage, so it takes the report read
  // after the loop to tell the two apart. The end record itself is still handed over.
  while (walker->Next(&record)) {
    walk.records.push_back(record);
    // These three forms draw; a fill leaves no entry here. The record's points are already
    // absolute positions, so they compare directly with the builder's vectors.
    if (record.form == SlideRecordForm::kVector ||
        record.form == SlideRecordForm::kOffsetVector ||
        record.form == SlideRecordForm::kCommonEndpoint) {
      walk.vectors.push_back(
          {record.color, record.from.x, record.from.y, record.to.x, record.to.y});
    }
  }
  walk.damage = walker->Damage();
  walk.stopOffset = walker->Offset();
  return walk;
}

class SlideRecordsTest : public ::testing::TestWithParam<Form> {};

// Every kind, the offsets across the 16-bit wrap: the records lie one after
// another from the header to the end, and draw the builder's vectors.
TEST_P(SlideRecordsTest, GivesEveryRecordAsStored) {
  SlideBuilder slide;
  slide.Vector(10, 20, 30, 40).OffsetVector(5, -2, 10, -10).CommonEndpoint(3, 4).Color(1);
  // A fill's closing record with its first byte set, as raw bytes that
  // stay as they are in every form.
  const bool highFirst = GetParam() == Form::kHighByteFirst;
  slide.Ignored(0x90, 0x21).FillOpen().Fill(7, 8);
  if (highFirst) {
    // Both spellings hold the words 0xFD33, 0 and 0xFFFE, the last being -2 as a signed 16-bit
    // value. The kind 0xFD is the high byte of the first word, so it stands first here and second
    // in the other branch.
    slide.Raw({0xFD, 0x33, 0, 0, 0xFF, 0xFE});
  } else {
    slide.Raw({0x33, 0xFD, 0, 0, 0xFE, 0xFF});
  }
  // The common endpoint is an offset from the start of the vector before it, not from its end:
  // 32767 + 1 wraps to -32768, where the end at 0 would give 1.
  slide.Vector(32767, 32767, 0, 0).CommonEndpoint(1, 1).End(0x44);
  const std::string bytes = InForm(slide, GetParam());
  const Walk walk = WalkOver(bytes);
  ASSERT_FALSE(walk.damage.Failed()) << walk.damage.failure;
  EXPECT_EQ(walk.vectors, slide.Vectors());
  const std::vector<SlideRecordForm> forms = {SlideRecordForm::kVector,
                                              SlideRecordForm::kOffsetVector,
                                              SlideRecordForm::kCommonEndpoint,
                                              SlideRecordForm::kColor,
                                              SlideRecordForm::kSkipped,
                                              SlideRecordForm::kFillStart,
                                              SlideRecordForm::kFillVertex,
                                              SlideRecordForm::kFillEnd,
                                              SlideRecordForm::kVector,
                                              SlideRecordForm::kCommonEndpoint,
                                              SlideRecordForm::kEnd};
  // The checks below index both lists, so a wrong count has to end the test here.
  ASSERT_EQ(walk.records.size(), forms.size());
  // Offsets count from the first byte of the slide. Behind the 31-byte header the first records
  // must start at 31, 39, 44, 47 and 49, as the sizes 8, 5, 3 and 2 add up.
  std::int64_t offset = GetParam() == Form::kOld ? 34 : 31;
  for (std::size_t i = 0; i < forms.size(); ++i) {
    EXPECT_EQ(walk.records[i].form, forms[i]) << "record " << i;
    EXPECT_EQ(walk.records[i].offset, offset) << "record " << i;
    offset += static_cast<std::int64_t>(walk.records[i].size);
  }
  EXPECT_EQ(offset, static_cast<std::int64_t>(bytes.size()));
  const SlideRecord& skipped = walk.records[4];
  // The two bytes are kept in stored order, so the kind 0x90 moves with the byte order, while
  // otherByte below is 0x33 in every form.
  EXPECT_EQ(skipped.bytes[0], highFirst ? 0x90 : 0x21);
  EXPECT_EQ(skipped.bytes[1], highFirst ? 0x21 : 0x90);
  EXPECT_EQ(walk.records[7].otherByte, 0x33);
  EXPECT_EQ(walk.records[7].values[1], -2);
  EXPECT_EQ(walk.records[1].values[3], -10);
  EXPECT_EQ(walk.records[10].otherByte, 0x44);
  EXPECT_EQ(walk.records[9].to.x, -32768);
}

INSTANTIATE_TEST_SUITE_P(EveryForm, SlideRecordsTest,
                         ::testing::Values(Form::kLowByteFirst, Form::kHighByteFirst,
                                           Form::kOld));

// An empty failure stands for bytes that must walk through; stopOffset is then the end of the
// bytes.
struct DamageCase {
  const char* name;
  std::string bytes;
  std::string_view failure;
  std::size_t stopOffset;
};

class SlideRecordsDamageTest : public ::testing::TestWithParam<DamageCase> {};

// The walk stops where the reader fails, with its report, at the start of
// the damaged record.
TEST_P(SlideRecordsDamageTest, StopsWhereTheReaderFails) {
  const Walk walk = WalkOver(GetParam().bytes);
  EXPECT_EQ(walk.damage.failure, GetParam().failure);
  EXPECT_EQ(walk.stopOffset, GetParam().stopOffset);
  auto output = std::make_unique<NoSlideOutput>();
  auto reader = std::make_unique<SlideReader>(*output);
  reader->UseSlideBytes(reinterpret_cast<const std::uint8_t*>(GetParam().bytes.data()),
                        GetParam().bytes.size());
  EXPECT_EQ(reader->ReadSlide().failure, GetParam().failure);
}

// Each fill record takes 6 bytes, the opening one included. With 16 vertices the walk stops at 31
// + 6 + 15 * 6 = 127, the start of the sixteenth; with 15 it goes on over the closing and the end
// record to 135.
std::string FillOf(int vertexCount) {
  SlideBuilder slide;
  slide.FillOpen();
  for (int i = 0; i < vertexCount; ++i) slide.Fill(1, 1);
  return slide.FillClose().End().Bytes();
}

INSTANTIATE_TEST_SUITE_P(
    EveryDamage, SlideRecordsDamageTest,
    ::testing::Values(
        DamageCase{"CutVector", SlideBuilder().Vector(1, 2, 3, 4).CutTo(37).Bytes(),
                   kSlideReadError, 31},
        DamageCase{"NoEnd", SlideBuilder().Color(2).Bytes(), kSlideReadError, 33},
        DamageCase{"SixteenVertices", FillOf(16), kComplexFillError, 31 + 6 + 15 * 6},
        DamageCase{"FifteenVerticesPass", FillOf(15), {}, 31 + 6 + 15 * 6 + 6 + 2},
        DamageCase{"NotASlide", std::string(40, 'x'), kNotASlideError, 0}),
    [](const ::testing::TestParamInfo<DamageCase>& damage) {
      return std::string(damage.param.name);
    });

}  // namespace
