// The fuzz target's entry points, as libFuzzer calls them and the replay program does.
#pragma once

#include <cstddef>
#include <cstdint>

// Prepares the in-process conversions and sends their console to /dev/null.
extern "C" int LLVMFuzzerInitialize(int* argumentCount, char*** argumentValues);

// Converts the bytes as a slide in both DXF forms; aborts on a run that ends
// in a way no slide may end.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
