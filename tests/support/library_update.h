// SPDX-License-Identifier: MIT
// Whole runs of sld2slb inside the calling process: the library fuzz target
// goes through the real updates this way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Makes the scratch folder of the runs and makes every end of the process
// return to RunLibraryUpdate instead. Call once, before the first run; the
// folder goes when the process exits.
void PrepareLibraryUpdates();

// The folder of the runs: an absolute path.
const std::string& UpdateFolderPath();

// Makes name in the folder a file that holds exactly bytes.
void PlaceUpdateFile(const std::string& name, std::string_view bytes);

// The bytes of name in the folder; empty when there is no such file.
std::string UpdateFileBytes(const std::string& name);

// The names in the folder.
std::vector<std::string> UpdateFolderNames();

// Runs "sld2slb ARGUMENTS ..." and returns the exit code the process would
// have ended with. The console is whatever descriptor 1 is. Each run starts
// afresh and lets go of its files when it is done.
int RunLibraryUpdate(const std::vector<std::string>& arguments);

// Removes every file from the folder.
void ClearUpdateFolder();
