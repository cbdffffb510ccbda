// SPDX-License-Identifier: MIT
// A library too large for the memory a run may have, for the out-of-memory
// fault tests.
#pragma once

#include <string>

// A library of a million entries with names of eight bytes, each slide's
// address one byte after the last: enough for the directory's checks, which
// are all that a run under a small address-space limit comes to.
std::string LibraryOfAMillionEntries();
