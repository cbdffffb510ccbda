// SPDX-License-Identifier: MIT
// Whole runs of sld2slb inside the calling process.
#include "tests/support/library_update.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <dirent.h>
#include <unistd.h>

#include "programs/sld2slb/update_run.h"
#include "tests/support/in_process_run.h"

namespace {

// Runs RunUpdate in process on a scratch folder that the caller fills and inspects between runs.
// The folder's path in the file-wide harness is what the file functions build on, so
// PrepareLibraryUpdates comes first. Files stay from one run to the next until ClearUpdateFolder.
constexpr const char* kScratchStem = "sld2slb-update";

struct HarnessState {
  std::string folder;
  std::string program = "sld2slb";
};
HarnessState harness;

// The folder must be emptied first, since rmdir refuses one that still holds files.
void RemoveScratch() {
  ClearUpdateFolder();
  rmdir(harness.folder.c_str());
}

}  // namespace

void PrepareLibraryUpdates() {
  harness.folder = MakeRunDirectory(kScratchStem);
  std::atexit(RemoveScratch);
  PrepareInProcessRuns();
}

const std::string& UpdateFolderPath() { return harness.folder; }

void PlaceUpdateFile(const std::string& name, std::string_view bytes) {
  WriteRunInput(harness.folder + "/" + name, bytes);
}

std::string UpdateFileBytes(const std::string& name) {
  // A file that can't be opened reads as an empty string, the same as an empty file;
  // UpdateFolderNames tells the two apart.
  std::ifstream file(harness.folder + "/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

std::vector<std::string> UpdateFolderNames() {
  std::vector<std::string> names;
  DIR* folder = opendir(harness.folder.c_str());
  if (folder == nullptr) return names;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(folder);
  return names;
}

int RunLibraryUpdate(const std::vector<std::string>& arguments) {
  // Arguments go through unchanged: the folder is not put before file names, so callers pass full
  // paths built from UpdateFolderPath.
  std::vector<std::string> texts = {harness.program};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> values;
  for (std::string& text : texts) values.push_back(text.data());
  values.push_back(nullptr);
  return RunInProcess(static_cast<int>(texts.size()), values.data(), RunUpdate);
}

void ClearUpdateFolder() {
  for (const std::string& name : UpdateFolderNames()) {
    unlink((harness.folder + "/" + name).c_str());
  }
}
