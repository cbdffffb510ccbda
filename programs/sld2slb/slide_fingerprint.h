// SPDX-License-Identifier: MIT
// A fingerprint of the first bytes of a slide file: what the reader checked,
// to compare with what is copied, however either came in blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_sink.h"

class SlideFingerprint final : public ByteSink {
 public:
  // Takes in the first limit bytes written to it, the rest passed over.
  explicit SlideFingerprint(std::int64_t limit = INT64_MAX) : limit_(limit) {}

  // Adds bytes, up to the limit (ByteSink); never fails.
  int Write(const std::uint8_t* bytes, std::size_t size) override;

  // The bytes taken in so far.
  std::int64_t Size() const { return size_; }

  // True when both took in as many bytes and, but for a chance of about one
  // in 2^64, the same.
  bool SameAs(const SlideFingerprint& other) const;

 private:
  static constexpr std::size_t kLaneCount = 4;
  static constexpr std::size_t kWordSize = 8;
  static constexpr std::size_t kChunkSize = kLaneCount * kWordSize;

  void MixChunk(const std::uint8_t* chunk);
  std::uint64_t Digest() const;

  std::int64_t limit_;
  std::int64_t size_ = 0;
  // Each lane mixes in every fourth word, so that the four multiplications
  // of a chunk do not wait on one another.
  std::uint64_t lanes_[kLaneCount] = {0x243F6A8885A308D3u, 0x13198A2E03707344u,
                                      0xA4093822299F31D0u, 0x082EFA98EC4E6C89u};
  // The bytes of a chunk not yet complete.
  std::uint8_t pending_[kChunkSize] = {};
  std::size_t pendingSize_ = 0;
};
