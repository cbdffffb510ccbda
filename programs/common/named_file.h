// SPDX-License-Identifier: MIT
// Opening the file that a name the user typed designates, as the programs
// find their input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

// Opens the given name for reading, with the extension appended when its
// file-name part holds no "."; when that name cannot be opened, the same name
// with the appended extension in lower case, for file systems where case
// matters. *name is the name opened, or the first one tried when nothing
// opens; returns the result code of the last open.
int OpenNamedFile(std::string_view given, std::string_view extension, std::string* name,
                  FileHandle* file);

// Opens for reading each of names that ends in one of endings (compared
// ignoring case) and is a file that opens, in the order given: the inputs of
// a run that an output of the run could replace, kept open so that the
// output folder can tell them. The files stay open until the process ends.
std::vector<FileHandle> OpenInputsNamedLike(const std::vector<std::string>& names,
                                            const std::vector<std::string_view>& endings);
