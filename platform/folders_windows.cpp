// SPDX-License-Identifier: MIT
// The files of a folder held open, on Windows: the folder's handle is held
// without sharing its removal, so that it can be neither renamed nor removed
// meanwhile, and each call first checks that the folder's name still leads to
// the folder held. Locks are share modes: a file held for writing shares
// reading and removal only.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_names_windows.h"
#include "platform/files.h"
#include "platform/handles_windows.h"
#include "platform/paths.h"
#include "platform/text_windows.h"

namespace {

constexpr std::string_view kCurrentFolder = ".";
// Others may list and fill the folder while it is held, not rename or remove it.
constexpr DWORD kFolderSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kFolderAccess = FILE_LIST_DIRECTORY | FILE_TRAVERSE | FILE_READ_ATTRIBUTES;
// The reparse point itself, never what it leads to.
constexpr DWORD kNoFollowing = FILE_FLAG_OPEN_REPARSE_POINT;
constexpr DWORD kFolderFlags = FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT;
constexpr std::size_t kLongestName = 255;
// How often a name is looked at again when the file held has lost it.
constexpr int kMostLockAttempts = 64;

// True at a separator that the name needs: the root's, or the one after a drive.
bool IsRootSeparator(const std::string& name, std::size_t position) {
  return position == 0 || (position == 2 && name[1] == ':');
}

// "lnk\", "lnk/" and "lnk\." all name lnk and would have the system follow a
// link there, so they are cut to "lnk" before it is opened.
std::string WithoutFolderTail(std::string name) {
  while (!name.empty()) {
    const std::size_t last = name.size() - 1;
    if (IsPathSeparator(name[last]) && !IsRootSeparator(name, last)) {
      name.pop_back();
    } else if (name.size() >= 2 && name[last] == '.' && IsPathSeparator(name[last - 1])) {
      name.pop_back();
    } else {
      break;
    }
  }
  return name.empty() ? std::string(kCurrentFolder) : name;
}

bool Identify(HANDLE handle, BY_HANDLE_FILE_INFORMATION* information) {
  return GetFileInformationByHandle(handle, information) != 0;
}

bool IsRealFolder(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The folder's name still leads to the folder held, a folder itself and no link.
int CheckFolder(const FolderHandle& folder) {
  const HANDLE byName = CreateFileW(SystemFileName(folder.name).c_str(), FILE_READ_ATTRIBUTES,
                                    kShareAll, nullptr, OPEN_EXISTING, kFolderFlags, nullptr);
  if (byName == INVALID_HANDLE_VALUE) return ERROR_PATH_NOT_FOUND;
  BY_HANDLE_FILE_INFORMATION named{};
  FileFacts held;
  const bool same = Identify(byName, &named) &&
                    QueryFileFacts(folder.handle, &held) == kFileOk &&
                    SameFile(FactsOf(named), held) && IsRealFolder(named.dwFileAttributes);
  CloseHandle(byName);
  return same ? kFileOk : ERROR_PATH_NOT_FOUND;
}

// A drive alone names that drive's current folder: a separator after it
// would name its root.
std::string JoinedPath(const FolderHandle& folder, const std::string& name) {
  std::string path = folder.name;
  if (!IsPathSeparator(path.back()) && DrivePrefixSize(path) != path.size()) {
    path += PathSeparator();
  }
  return path + name;
}

std::wstring PathIn(const FolderHandle& folder, const std::string& name) {
  return SystemFileName(JoinedPath(folder, name));
}

// The file held for writing as long as the handle is open: a live run's
// file refuses this open with ERROR_SHARING_VIOLATION.
HANDLE OpenHeld(const std::wstring& path, DWORD access) {
  return CreateFileW(path.c_str(), access, kShareWithoutWriters, nullptr, OPEN_EXISTING,
                     kNoFollowing, nullptr);
}

bool IsMissing(int error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

}  // namespace

std::uint32_t CurrentProcessNumber() {
  return static_cast<std::uint32_t>(GetCurrentProcessId());
}

int OpenFolder(const std::string& name, bool makeMissing, FolderHandle* folder) {
  const std::string folderName = WithoutFolderTail(name);
  const std::wstring wideName = SystemFileName(folderName);
  int refusal = ERROR_DIRECTORY;
  if (makeMissing && !CreateDirectoryW(wideName.c_str(), nullptr)) {
    refusal = LastError();
    if (refusal != ERROR_ALREADY_EXISTS) return refusal;
  }
  const HANDLE handle = CreateFileW(wideName.c_str(), kFolderAccess, kFolderSharing, nullptr,
                                    OPEN_EXISTING, kFolderFlags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  BY_HANDLE_FILE_INFORMATION information{};
  if (!Identify(handle, &information) || !IsRealFolder(information.dwFileAttributes)) {
    CloseHandle(handle);
    return refusal;
  }
  folder->handle = FileHandleOf(handle);
  folder->name = folderName;
  return kFileOk;
}

void CloseFolder(FolderHandle* folder) {
  if (folder->handle != kNoFile) CloseHandle(SystemHandleOf(folder->handle));
  folder->handle = kNoFile;
  folder->name.clear();
}

// NTFS, exFAT and FAT's long names all allow 255 UTF-16 units, and a name
// has at least as many bytes in UTF-8 as units in UTF-16.
std::size_t LongestNameInFolder(const FolderHandle& /*folder*/) { return kLongestName; }

int CreateLockedInFolder(const FolderHandle& folder, const std::string& name,
                         FileHandle* file) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  const std::wstring path = PathIn(folder, name);
  // A device exists at every name of its own.
  if (EndsInDeviceName(path)) return kNameTaken;
  const HANDLE handle =
      CreateFileW(path.c_str(), GENERIC_WRITE | DELETE, kShareWithoutWriters, nullptr,
                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | kNoFollowing, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? kNameTaken : error;
  }
  *file = FileHandleOf(handle);
  return kFileOk;
}

namespace {

// Opened for writing too, so that the open conflicts with every other
// writer's; a file that may only be read is held for reading, which still
// keeps writers out. kNameTaken when the file held is no longer the one the
// name leads to.
int LockFileOnce(const std::string& joinedPath, FoundFile* found, FileHandle* file) {
  const std::wstring path = SystemFileName(joinedPath);
  *found = FoundFile::kOther;
  if (EndsInDeviceName(path)) return kFileOk;
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = LastError();
    if (!IsMissing(error)) return error;
    *found = FoundFile::kNothing;
    return kFileOk;
  }
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return kFileOk;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *found = FoundFile::kFolder;
    return ERROR_ACCESS_DENIED;
  }
  HANDLE handle = OpenHeld(path, GENERIC_READ | GENERIC_WRITE);
  if (handle == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
    handle = OpenHeld(path, GENERIC_READ);
  }
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    if (IsMissing(error)) return kNameTaken;
    return error == ERROR_ACCESS_DENIED ? kFileOk : error;
  }
  if (!IsDiskFile(handle)) {
    CloseHandle(handle);
    return kFileOk;
  }
  if (!NamesOpenFile(joinedPath, FileHandleOf(handle))) {
    CloseHandle(handle);
    return kNameTaken;
  }
  *found = FoundFile::kLockedFile;
  *file = FileHandleOf(handle);
  return kFileOk;
}

}  // namespace

int LockFileInFolder(const FolderHandle& folder, const std::string& name, FoundFile* found,
                     FileHandle* file) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  for (int attempt = 0; attempt < kMostLockAttempts; ++attempt) {
    const int result = LockFileOnce(JoinedPath(folder, name), found, file);
    if (result != kNameTaken) return result;
  }
  return ERROR_SHARING_VIOLATION;
}

// The system replaces no file that is open, the lock's own handle included.
int ReplaceInFolder(const FolderHandle& folder, const std::string& source,
                    const std::string& target, FileHandle* targetLock, bool targetMustBeFree) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  const std::wstring targetPath = PathIn(folder, target);
  if (EndsInDeviceName(targetPath)) return ERROR_ACCESS_DENIED;
  if (*targetLock != kNoFile) {
    CloseHandle(SystemHandleOf(*targetLock));
    *targetLock = kNoFile;
  }
  if (MoveFileExW(PathIn(folder, source).c_str(), targetPath.c_str(),
                  targetMustBeFree ? 0 : MOVEFILE_REPLACE_EXISTING)) {
    return kFileOk;
  }
  const int error = LastError();
  return targetMustBeFree && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)
             ? kNameTaken
             : error;
}

// A file that is held open goes once its last handle is closed.
int RemoveInFolder(const FolderHandle& folder, const std::string& name) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  return DeleteFileW(PathIn(folder, name).c_str()) ? kFileOk : LastError();
}

int RemoveUnheldInFolder(const FolderHandle& folder, const std::string& name,
                         const std::vector<FileHandle>& kept) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  const HANDLE handle = OpenHeld(PathIn(folder, name), GENERIC_READ | GENERIC_WRITE | DELETE);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    return error == ERROR_SHARING_VIOLATION ? kNameTaken : error;
  }
  FileFacts held;
  bool removable = IsDiskFile(handle) && QueryFileFacts(FileHandleOf(handle), &held) == kFileOk;
  for (FileHandle keptFile : kept) {
    FileFacts keptFacts;
    if (QueryFileFacts(keptFile, &keptFacts) == kFileOk && SameFile(keptFacts, held))
      removable = false;
  }
  // Removed through the handle that holds it: no other file can be taken for it.
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  int result = kNameTaken;
  if (removable) {
    result = SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                        sizeof disposition)
                 ? kFileOk
                 : LastError();
  }
  CloseHandle(handle);
  return result;
}

int ListFolder(const FolderHandle& folder, bool (*wanted)(std::string_view name),
               std::vector<std::string>* names) {
  const int checked = CheckFolder(folder);
  if (checked != kFileOk) return checked;
  const std::wstring pattern = PathIn(folder, "*");
  WIN32_FIND_DATAW found{};
  const HANDLE listing = FindFirstFileW(pattern.c_str(), &found);
  if (listing == INVALID_HANDLE_VALUE) return LastError();
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (wanted(name)) names->push_back(name);
  } while (FindNextFileW(listing, &found));
  const int error = LastError();
  FindClose(listing);
  return error == ERROR_NO_MORE_FILES ? kFileOk : error;
}

bool FolderNamesFile(const FolderHandle& folder, const std::string& name, FileHandle file) {
  if (CheckFolder(folder) != kFileOk) return false;
  return NamesOpenFile(JoinedPath(folder, name), file);
}

int CloseKeepingHold(FileHandle* file) {
  HANDLE copy = nullptr;
  if (!DuplicateHandle(GetCurrentProcess(), SystemHandleOf(*file), GetCurrentProcess(), &copy,
                       0, FALSE, DUPLICATE_SAME_ACCESS)) {
    return LastError();
  }
  const int result = CloseHandle(SystemHandleOf(*file)) ? kFileOk : LastError();
  *file = FileHandleOf(copy);
  return result;
}

// Windows keeps a file's permissions in its folder's rules, not with the file.
int ReadPermissions(FileHandle /*file*/, std::uint32_t* bits) {
  *bits = 0;
  return kFileOk;
}

int SetPermissions(FileHandle /*file*/, std::uint32_t /*bits*/) { return kFileOk; }
