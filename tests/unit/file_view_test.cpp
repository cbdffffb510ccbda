// SPDX-License-Identifier: MIT
// A file's bytes mapped into memory, the sizes a mapping refuses, and a
// file cut under its view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/files.h"

namespace {

constexpr char kContent[] = "0\nSECTION\n2\nENTITIES\n0\nEOF\n";
constexpr std::size_t kContentSize = sizeof(kContent) - 1;

class FileViews : public testing::Test {
 protected:
  // A file of each test's own, as the tests may run at once.
  void SetUp() override {
    name = std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".bin";
    FileHandle out = kNoFile;
    ASSERT_EQ(CreateForWriting(name, &out), kFileOk);
    ASSERT_EQ(WriteBlock(out, reinterpret_cast<const std::uint8_t*>(kContent), kContentSize),
              kFileOk);
    ASSERT_EQ(CloseFile(out), kFileOk);
    ASSERT_EQ(OpenForReading(name, &file), kFileOk);
  }
  void TearDown() override {
    CloseFile(file);
    std::remove(name.c_str());
  }
  std::string name;
  FileHandle file = kNoFile;
};

TEST_F(FileViews, HoldTheFileBytesBeyondItsHandle) {
  FileView view;
  ASSERT_EQ(MapFile(file, kContentSize, &view), kFileOk);
  CloseFile(file);
  file = kNoFile;
  ASSERT_EQ(view.size, kContentSize);
  EXPECT_EQ(std::memcmp(view.bytes, kContent, kContentSize), 0);
  UnmapFile(&view);
  EXPECT_EQ(view.bytes, nullptr);
  EXPECT_EQ(view.size, 0u);
}

// Bytes past the end of a file would fault when read.
TEST_F(FileViews, RefuseMoreBytesThanTheFileHolds) {
  FileView view;
  EXPECT_NE(MapFile(file, kContentSize + 1, &view), kFileOk);
  EXPECT_EQ(view.bytes, nullptr);
  UnmapFile(&view);
}

// Another process cutting the file must not end the reader: the bytes past
// the cut read as zeros and the view tells of the cut. A system that keeps a
// mapped file whole refuses the cut instead.
TEST_F(FileViews, ReadAsZerosAndTellOfAFileCutUnderThem) {
  FileView view;
  ASSERT_EQ(MapFile(file, kContentSize, &view), kFileOk);
  ASSERT_EQ(FileViewState(view), kFileOk);
  std::error_code refused;
  std::filesystem::resize_file(name, 0, refused);
  if (refused) {
    EXPECT_EQ(std::memcmp(view.bytes, kContent, kContentSize), 0);
    EXPECT_EQ(FileViewState(view), kFileOk);
  } else {
    for (std::size_t index = 0; index < kContentSize; ++index) EXPECT_EQ(view.bytes[index], 0);
    EXPECT_NE(FileViewState(view), kFileOk);
  }
  UnmapFile(&view);
}

}  // namespace
