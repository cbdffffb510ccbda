// SPDX-License-Identifier: MIT
// Folders that a program reads, on POSIX systems.
#include "platform/folder_names.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

#include "platform/files.h"

// Any failure of stat, a missing name or a dangling link included, gives false.
bool IsFolder(const std::string& name) {
  struct stat status {};
  return stat(name.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

int ReadFolderNames(const std::string& name, std::vector<std::string>* entryNames) {
  DIR* folder = opendir(name.c_str());
  if (folder == nullptr) return errno;
  entryNames->clear();
  int result = kFileOk;
  while (true) {
    // readdir returns null both at the end and on an error, and only an error sets errno, so it is
    // zeroed before each call.
    errno = 0;
    const dirent* entry = readdir(folder);
    if (entry == nullptr) {
      // Taken before closedir can change errno; after an error the names read so far stay in the
      // list.
      result = errno;
      break;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    entryNames->emplace_back(entry->d_name);
  }
  closedir(folder);
  return result;
}
