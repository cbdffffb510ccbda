// SPDX-License-Identifier: MIT
// A file read whole into memory, for programs that work on all of its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/files.h"

// Reads the open file from its current position to its end into *bytes;
// returns kFileOk or the code of the read or size query that failed.
int ReadWholeFile(FileHandle file, std::vector<std::uint8_t>* bytes);
