// SPDX-License-Identifier: MIT
// The report on a library that is none, or whose directory is malformed.
#pragma once

#include <string>
#include <string_view>

#include "slide_library/library_directory.h"

// The one-line report on a fault (BEL, the text, CR LF) for the library of that name.
std::string DirectoryReport(const DirectoryCheck& check, std::string_view libraryName);
