// SPDX-License-Identifier: MIT
// A library too large for the memory a run may have, and the out-of-memory
// run on it that the library programs' fault tests share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Runs the program under test with arguments in a scratch folder that holds a
// library of a million entries as BIG.SLB, under an address-space limit in
// which its directory does not fit, and expects the out-of-memory report after
// banner, its exit code, nothing on standard error and nothing written.
void ExpectOutOfMemoryEnd(const std::vector<std::string>& arguments, std::string_view banner);
