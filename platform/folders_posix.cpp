// SPDX-License-Identifier: MIT
// The files of a folder held open, on POSIX systems: every call relative to
// the folder's descriptor (openat, renameat, unlinkat, fstatat).
#include <cerrno>
#include <cstdio>  // renameat, renameat2

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "platform/files.h"
#include "platform/paths.h"

namespace {

constexpr std::string_view kCurrentFolderTail = "/.";
constexpr mode_t kNewFilePermissions = 0666;
constexpr mode_t kNewFolderPermissions = 0777;
constexpr mode_t kPermissionBits = 0777;
constexpr std::size_t kUsualLongestName = 255;
// How often a name is looked at again when the file locked has lost it.
constexpr int kMostLockAttempts = 64;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr int kNewFileFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
// O_NONBLOCK: a name that turned into a pipe meanwhile must not hold the open.
constexpr int kHoldingFlags = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

int ResultOf(int systemResult) { return systemResult < 0 ? errno : kFileOk; }

// "lnk/", "lnk//" and "lnk/." all name lnk, and would have the system follow
// a link there, so they are cut to "lnk" before it is opened without following.
std::string WithoutFolderTail(std::string name) {
  while (name.size() > 1) {
    if (IsPathSeparator(name.back())) {
      name.pop_back();
    } else if (name.size() >= kCurrentFolderTail.size() &&
               name.compare(name.size() - kCurrentFolderTail.size(), kCurrentFolderTail.size(),
                            kCurrentFolderTail) == 0) {
      name.resize(name.size() - kCurrentFolderTail.size());
      if (name.empty()) name = "/";
    } else {
      break;
    }
  }
  return name;
}

// QueryFileFacts for the name in the folder: with AT_SYMLINK_NOFOLLOW a link
// at the name is itself what is looked at, with 0 what it leads to.
int QueryFactsInFolder(const FolderHandle& folder, const std::string& name, int lookupFlags,
                       FileFacts* facts) {
  struct stat status {};
  if (fstatat(folder.handle, name.c_str(), &status, lookupFlags) != 0) return errno;
  *facts = {status.st_size, static_cast<std::uint64_t>(status.st_dev),
            static_cast<std::uint64_t>(status.st_ino)};
  return kFileOk;
}

// A file system without locks leaves the file to whoever holds it.
bool HasNoLocks(int error) { return error == ENOLCK || error == EOPNOTSUPP; }

// The lock without waiting; EBADF where a network file system locks only
// files open for writing.
int TakeLock(int descriptor) {
  if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) return kFileOk;
  return HasNoLocks(errno) ? kFileOk : errno;
}

// The regular file at name, opened without following a link, with its lock
// when it can be taken; *descriptor is -1 when no regular file is there.
int OpenAndLock(int folder, const char* name, int* descriptor) {
  *descriptor = -1;
  int opened = openat(folder, name, O_RDONLY | kHoldingFlags);
  if (opened < 0 && errno == EACCES) opened = openat(folder, name, O_WRONLY | kHoldingFlags);
  if (opened < 0) return errno == ELOOP || errno == ENXIO ? kFileOk : errno;
  struct stat status {};
  if (fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(opened);
    return kFileOk;
  }
  int result = TakeLock(opened);
  if (result == EBADF) {
    const int writable = openat(folder, name, O_WRONLY | kHoldingFlags);
    if (writable >= 0) {
      close(opened);
      opened = writable;
      result = TakeLock(opened);
    } else {
      result = kFileOk;  // no lock can be had on a file that cannot be written
    }
  }
  // Blocking again for the reads of a program that reads the file.
  if (result == kFileOk) result = ResultOf(fcntl(opened, F_SETFL, 0));
  if (result != kFileOk) {
    close(opened);
    return result;
  }
  *descriptor = opened;
  return kFileOk;
}

// True when name in the folder still leads to the open file itself, not
// through a link.
bool StillNamed(const FolderHandle& folder, const std::string& name, int descriptor) {
  FileFacts opened;
  FileFacts byName;
  return QueryFileFacts(descriptor, &opened) == kFileOk &&
         QueryFactsInFolder(folder, name, AT_SYMLINK_NOFOLLOW, &byName) == kFileOk &&
         SameFile(opened, byName);
}

// The rename that refuses a taken target. Where the file system knows no such
// rename, a hard link does the same; where it has no hard links either, the
// plain rename is the best there is.
int RenameToFreeName(int folder, const char* source, const char* target) {
#ifdef RENAME_NOREPLACE
  if (renameat2(folder, source, folder, target, RENAME_NOREPLACE) == 0) return kFileOk;
  if (errno == EEXIST) return kNameTaken;
  if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
  if (linkat(folder, source, folder, target, 0) == 0) {
    unlinkat(folder, source, 0);
    return kFileOk;
  }
  if (errno == EEXIST) return kNameTaken;
  if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return errno;
  return ResultOf(renameat(folder, source, folder, target));
}

}  // namespace

std::uint32_t CurrentProcessNumber() { return static_cast<std::uint32_t>(getpid()); }

int OpenFolder(const std::string& name, bool makeMissing, FolderHandle* folder) {
  const std::string folderName = WithoutFolderTail(name);
  if (makeMissing && mkdir(folderName.c_str(), kNewFolderPermissions) != 0 && errno != EEXIST) {
    return errno;
  }
  int descriptor = open(folderName.c_str(), kFolderFlags);
#ifdef O_PATH
  // A folder that may be written but not listed is still a folder to write into.
  if (descriptor < 0 && errno == EACCES) {
    descriptor = open(folderName.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  }
#endif
  if (descriptor < 0) return errno == ELOOP ? ENOTDIR : errno;
  folder->handle = descriptor;
  folder->name = folderName;
  return kFileOk;
}

void CloseFolder(FolderHandle* folder) {
  if (folder->handle != kNoFile) close(folder->handle);
  folder->handle = kNoFile;
  folder->name.clear();
}

// A file system that does not tell is taken to allow what nearly all do.
// Asked with fstatfs, the one call fpathconf would make for it: a static
// program that names fpathconf also carries what its other questions need
// (statvfs, the mount table's reader, scanf and strtod), some 130 KiB of
// code that every run of a program writing through a folder maps.
std::size_t LongestNameInFolder(const FolderHandle& folder) {
  struct statfs facts {};
  if (fstatfs(folder.handle, &facts) != 0 || facts.f_namelen <= 0) return kUsualLongestName;
  return static_cast<std::size_t>(facts.f_namelen);
}

// Another run that removes leftovers may take a new file's lock between its
// creation and the lock here, and then its name: either way the file is not
// this run's to use, and the caller takes another name.
int CreateLockedInFolder(const FolderHandle& folder, const std::string& name,
                         FileHandle* file) {
  const int descriptor =
      openat(folder.handle, name.c_str(), kNewFileFlags, kNewFilePermissions);
  if (descriptor < 0) return errno == EEXIST ? kNameTaken : errno;
  int result = TakeLock(descriptor);
  if (result == kFileOk && !StillNamed(folder, name, descriptor)) result = kNameTaken;
  if (result == EWOULDBLOCK) result = kNameTaken;
  if (result != kFileOk) {
    // A file that this call made and that no one else took goes again.
    if (result != kNameTaken) unlinkat(folder.handle, name.c_str(), 0);
    close(descriptor);
    return result;
  }
  *file = descriptor;
  return kFileOk;
}

namespace {

// One look at the name: what is there, and the lock of a regular file.
// kNameTaken when the file locked is no longer the one the name leads to:
// another run put its file in place between the open and the lock.
int LockFileOnce(const FolderHandle& folder, const std::string& name, FoundFile* found,
                 FileHandle* file) {
  struct stat byName {};
  if (fstatat(folder.handle, name.c_str(), &byName, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errno;
    *found = FoundFile::kNothing;
    return kFileOk;
  }
  if (S_ISDIR(byName.st_mode)) {
    *found = FoundFile::kFolder;
    return EISDIR;
  }
  // Devices are never opened: only a regular file has a lock to take.
  if (!S_ISREG(byName.st_mode)) {
    *found = FoundFile::kOther;
    return kFileOk;
  }
  int descriptor = -1;
  const int result = OpenAndLock(folder.handle, name.c_str(), &descriptor);
  if (result == ENOENT) return kNameTaken;
  if (result != kFileOk) return result;
  if (descriptor < 0) {
    *found = FoundFile::kOther;
    return kFileOk;
  }
  if (!StillNamed(folder, name, descriptor)) {
    close(descriptor);
    return kNameTaken;
  }
  *found = FoundFile::kLockedFile;
  *file = descriptor;
  return kFileOk;
}

}  // namespace

// Each new look follows another run's rename, so the looks end once the runs
// that put files at the name do; a name that keeps changing for this long
// is as good as held by another run.
int LockFileInFolder(const FolderHandle& folder, const std::string& name, FoundFile* found,
                     FileHandle* file) {
  for (int attempt = 0; attempt < kMostLockAttempts; ++attempt) {
    const int result = LockFileOnce(folder, name, found, file);
    if (result != kNameTaken) return result;
  }
  return EWOULDBLOCK;
}

int ReplaceInFolder(const FolderHandle& folder, const std::string& source,
                    const std::string& target, FileHandle* /*targetLock*/,
                    bool targetMustBeFree) {
  if (targetMustBeFree) return RenameToFreeName(folder.handle, source.c_str(), target.c_str());
  return ResultOf(renameat(folder.handle, source.c_str(), folder.handle, target.c_str()));
}

int RemoveInFolder(const FolderHandle& folder, const std::string& name) {
  return ResultOf(unlinkat(folder.handle, name.c_str(), 0));
}

int RemoveUnheldInFolder(const FolderHandle& folder, const std::string& name,
                         const std::vector<FileHandle>& kept) {
  int descriptor = -1;
  const int result = OpenAndLock(folder.handle, name.c_str(), &descriptor);
  if (result == EWOULDBLOCK) return kNameTaken;
  if (result != kFileOk) return result;
  if (descriptor < 0) return kNameTaken;
  FileFacts held;
  bool removable =
      QueryFileFacts(descriptor, &held) == kFileOk && StillNamed(folder, name, descriptor);
  for (FileHandle keptFile : kept) {
    FileFacts keptFacts;
    if (QueryFileFacts(keptFile, &keptFacts) == kFileOk && SameFile(keptFacts, held))
      removable = false;
  }
  // Removed while the lock is held, so no run can have taken it up meanwhile.
  const int removed = removable ? RemoveInFolder(folder, name) : kNameTaken;
  close(descriptor);
  return removed;
}

int ListFolder(const FolderHandle& folder, bool (*wanted)(std::string_view name),
               std::vector<std::string>* names) {
  // A descriptor of its own, since the listing reads from its position.
  const int descriptor = openat(folder.handle, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return errno;
  DIR* listing = fdopendir(descriptor);
  if (listing == nullptr) {
    const int result = errno;
    close(descriptor);
    return result;
  }
  errno = 0;
  while (const dirent* entry = readdir(listing)) {
    if (wanted(entry->d_name)) names->emplace_back(entry->d_name);
  }
  const int result = errno;
  closedir(listing);
  return result;
}

bool FolderNamesFile(const FolderHandle& folder, const std::string& name, FileHandle file) {
  FileFacts byName;
  FileFacts opened;
  return QueryFactsInFolder(folder, name, 0, &byName) == kFileOk &&
         QueryFileFacts(file, &opened) == kFileOk && SameFile(byName, opened);
}

// A close that a signal interrupts has let go of the descriptor all the same.
int CloseKeepingHold(FileHandle* file) {
  const int copy = fcntl(*file, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return errno;
  const int result = close(*file) == 0 || errno == EINTR ? kFileOk : errno;
  *file = copy;
  return result;
}

int ReadPermissions(FileHandle file, std::uint32_t* bits) {
  struct stat status {};
  if (fstat(file, &status) != 0) return errno;
  *bits = static_cast<std::uint32_t>(status.st_mode & kPermissionBits);
  return kFileOk;
}

int SetPermissions(FileHandle file, std::uint32_t bits) {
  return ResultOf(fchmod(file, static_cast<mode_t>(bits & kPermissionBits)));
}
