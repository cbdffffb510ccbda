// SPDX-License-Identifier: MIT
// A fuzz target's entry points, as libFuzzer calls them and the replay program
// does; every target defines both.
#pragma once

#include <cstddef>
#include <cstdint>

// Prepares what the target's runs need (the in-process runs and their console
// sent to /dev/null, for the targets that run a program).
extern "C" int LLVMFuzzerInitialize(int* argumentCount, char*** argumentValues);

// Runs the bytes through the program in each of its outputs, or through the
// format's reader in memory; aborts on a run that ends in a way no input may end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
