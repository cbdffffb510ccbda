// SPDX-License-Identifier: MIT
// Where a writer's bytes go: a file, a file being put in place, memory.
#pragma once

#include <cstddef>
#include <cstdint>

// Takes bytes in order. A writer chooses its blocks; the sink neither buffers
// nor reorders them.
class ByteSink {
 public:
  // Stores size bytes; returns kFileOk (0), the system's error number, or
  // kShortWrite when fewer were stored (platform/files.h).
  virtual int Write(const std::uint8_t* bytes, std::size_t size) = 0;

 protected:
  ByteSink() = default;
  ByteSink(const ByteSink&) = default;
  ByteSink& operator=(const ByteSink&) = default;
  ~ByteSink() = default;
};
