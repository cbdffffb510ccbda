// SPDX-License-Identifier: MIT
// Opening the file that a name the user typed designates, as both programs
// find their input.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

// Opens the given name for reading, with the extension appended when its
// file-name part holds no "."; when that name cannot be opened, the same name
// with the appended extension in lower case, for file systems where case
// matters. *name is the name opened, or the first one tried when nothing
// opens; returns the result code of the last open.
int OpenNamedFile(std::string_view given, std::string_view extension, std::string* name,
                  FileHandle* file);
