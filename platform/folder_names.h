// SPDX-License-Identifier: MIT
// Folders that a program reads, by name: whether a name is one, and the names it holds.
#pragma once

#include <string>
#include <vector>

// True when name is a folder (a symbolic link to one included, as the system
// opens names).
bool IsFolder(const std::string& name);

// The names of the entries of the folder, "." and ".." left out, in no
// particular order: kFileOk (0) or the system's error number.
int ReadFolderNames(const std::string& name, std::vector<std::string>* entryNames);
