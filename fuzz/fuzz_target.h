// SPDX-License-Identifier: MIT
// A fuzz target's entry points, as libFuzzer calls them and the replay program
// does; the slide target and the library target each define both.
#pragma once

#include <cstddef>
#include <cstdint>

// Prepares the in-process runs and sends their console to /dev/null.
extern "C" int LLVMFuzzerInitialize(int* argumentCount, char*** argumentValues);

// Runs the bytes through the program in each of its outputs; aborts on a run
// that ends in a way no input may end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
