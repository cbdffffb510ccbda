// SPDX-License-Identifier: MIT
// A fingerprint of the first bytes of a slide file.
#include "programs/sld2slb/slide_fingerprint.h"

#include <algorithm>
#include <cstring>

#include "platform/files.h"

namespace {

// Condenses a stream of bytes into 64 bits, so that two readings of a slide can be compared
// without keeping either. Write mixes whole chunks into the lanes and holds an incomplete one in
// pending_; Digest then folds in size, lanes and remainder, changing nothing. How the bytes were
// split between calls does not affect the result.
constexpr std::uint64_t kPrime = 0x9E3779B97F4A7C15u;
constexpr int kLaneRotation = 29;

std::uint64_t RotatedLeft(std::uint64_t value, int count) {
  // Count must stay within 1 to 63: at 0 the right shift would be by 64, which is undefined.
  return value << count | value >> (64 - count);
}

// Every bit of the input reaches every bit of the result (MurmurHash3's end).
std::uint64_t Mixed(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xFF51AFD7ED558CCDu;
  value ^= value >> 33;
  value *= 0xC4CEB9FE1A85EC53u;
  return value ^ value >> 33;
}

}  // namespace

void SlideFingerprint::MixChunk(const std::uint8_t* chunk) {
  for (std::size_t lane = 0; lane < kLaneCount; ++lane) {
    std::uint64_t word = 0;
    std::memcpy(&word, chunk + lane * kWordSize, kWordSize);
    lanes_[lane] = RotatedLeft(lanes_[lane] ^ word, kLaneRotation) * kPrime;
  }
}

int SlideFingerprint::Write(const std::uint8_t* bytes, std::size_t size) {
  // Bytes past the limit are ignored yet reported as success: with a limit of 100 and 90 taken, a
  // write of 64 counts 10.
  size = static_cast<std::size_t>(
      std::min<std::int64_t>(static_cast<std::int64_t>(size), limit_ - size_));
  size_ += static_cast<std::int64_t>(size);
  if (pendingSize_ > 0) {
    const std::size_t taken = std::min(size, kChunkSize - pendingSize_);
    std::memcpy(pending_ + pendingSize_, bytes, taken);
    pendingSize_ += taken;
    bytes += taken;
    size -= taken;
    // Still incomplete: going on would reset pendingSize_ to 0 and lose the held bytes.
    if (pendingSize_ < kChunkSize) return kFileOk;
    MixChunk(pending_);
    pendingSize_ = 0;
  }
  for (; size >= kChunkSize; bytes += kChunkSize, size -= kChunkSize) MixChunk(bytes);
  std::memcpy(pending_, bytes, size);
  pendingSize_ = size;
  return kFileOk;
}

std::uint64_t SlideFingerprint::Digest() const {
  std::uint64_t digest = Mixed(static_cast<std::uint64_t>(size_));
  for (const std::uint64_t lane : lanes_) digest = Mixed(digest ^ Mixed(lane));
  // Only the held bytes count; older ones may remain behind them in pending_.
  for (std::size_t index = 0; index < pendingSize_; ++index) {
    digest = (digest ^ pending_[index]) * kPrime;
  }
  return Mixed(digest);
}

bool SlideFingerprint::SameAs(const SlideFingerprint& other) const {
  return size_ == other.size_ && Digest() == other.Digest();
}
