// SPDX-License-Identifier: MIT
// A file read whole into memory.
#include "programs/common/whole_file.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/files.h"

namespace {
constexpr std::size_t kReadBlockSize = std::size_t{64} * 1024;
}  // namespace

// The size only sizes the first allocation: a file that grows meanwhile is
// read to its end all the same.
int ReadWholeFile(FileHandle file, std::vector<std::uint8_t>* bytes) {
  std::int64_t size = 0;
  const int sized = QueryFileSize(file, &size);
  if (sized != kFileOk) return sized;
  bytes->clear();
  bytes->reserve(static_cast<std::size_t>(size) + kReadBlockSize);
  std::size_t used = 0;
  while (true) {
    bytes->resize(used + kReadBlockSize);
    std::size_t count = 0;
    const int result = ReadBlock(file, bytes->data() + used, kReadBlockSize, &count);
    if (result != kFileOk) return result;
    used += count;
    if (count == 0) break;
  }
  bytes->resize(used);
  return kFileOk;
}
