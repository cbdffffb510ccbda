// SPDX-License-Identifier: MIT
// A count of the heap allocations, through a replaced operator new.
#include "tests/support/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {

bool countingAllocations = false;
std::size_t allocationCount = 0;

void* CountedAllocation(std::size_t size) {
  if (countingAllocations) ++allocationCount;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

}  // namespace

// The library's other forms (nothrow, sized delete) end up in these.
void* operator new(std::size_t size) { return CountedAllocation(size); }
void* operator new[](std::size_t size) { return CountedAllocation(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

void StartCountingAllocations() {
  allocationCount = 0;
  countingAllocations = true;
}

std::size_t StopCountingAllocations() {
  countingAllocations = false;
  return allocationCount;
}
