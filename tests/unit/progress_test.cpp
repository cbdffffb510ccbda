// SPDX-License-Identifier: MIT
// The percentage field of the conversion line.
#include "driver/progress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ProgressCase {
  std::int64_t bytesRead;
  std::int64_t slideSize;
  std::string field;
};

class ProgressField : public testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressField, IsRoundedHalfUpAndRightAligned) {
  char field[kProgressFieldSize];
  FormatProgressField(GetParam().bytesRead, GetParam().slideSize, field);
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

}  // namespace
