// SPDX-License-Identifier: MIT
// The percentage field of the conversion line.
#include "programs/common/progress.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct ProgressCase {
  std::int64_t bytesRead;
  std::int64_t slideSize;
  std::string field;
};

class ProgressField : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressField, IsRoundedHalfUpAndRightAligned) {
  char field[kProgressFieldSize];
  FormatProgressField(ProgressPercent(GetParam().bytesRead, GetParam().slideSize), field);
  EXPECT_EQ(std::string(field, kProgressFieldSize), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ProgressField,
    testing::Values(ProgressCase{31, 31, "100"}, ProgressCase{1, 3, " 33"},
                    ProgressCase{2, 3, " 67"}, ProgressCase{399, 400, "100"},
                    ProgressCase{397, 400, " 99"}, ProgressCase{1, 200, "  1"},
                    ProgressCase{1, 201, "  0"}, ProgressCase{5, 1000, "  1"},
                    ProgressCase{1, 8, " 13"}, ProgressCase{31, 3100, "  1"},
                    ProgressCase{0, 10, "  0"},
                    // A slide that grew while it was read keeps the field at three characters.
                    ProgressCase{50, 10, "100"}));

TEST(ProgressOutput, StepsBackOverTheFieldAndRewritesIt) {
  char output[kProgressOutputSize];
  FormatProgressOutput(7, output);
  EXPECT_EQ(std::string(output, sizeof output), "\b\b\b\b  7%");
}

// The remembered number must be the computed one at every byte count, read
// forwards as a slide is, and after a jump back or to another size, as a new
// slide of a run starts. The sizes put halves exactly on byte counts (200,
// 1000), put none there (201, 7), and are large enough for long runs of one number.
TEST(RememberedPercent, IsTheComputedNumberAtEveryByteCount) {
  RememberedPercent remembered;
  for (const std::int64_t size :
       {std::int64_t{1}, std::int64_t{7}, std::int64_t{200}, std::int64_t{201},
        std::int64_t{1000}, std::int64_t{123457}, std::int64_t{1000000}}) {
    SCOPED_TRACE(size);
    for (std::int64_t bytesRead = 0; bytesRead <= size + 2; ++bytesRead) {
      ASSERT_EQ(remembered.Of(bytesRead, size), ProgressPercent(bytesRead, size)) << bytesRead;
    }
    for (const std::int64_t bytesRead : {size / 2, std::int64_t{0}, size / 3 + 1, size}) {
      ASSERT_EQ(remembered.Of(bytesRead, size), ProgressPercent(bytesRead, size)) << bytesRead;
    }
  }
  EXPECT_EQ(remembered.Of(0, 0), 0);
  EXPECT_EQ(remembered.Of(5, 0), 100);
}

}  // namespace
