// Files on POSIX systems.
#include "platform/files.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr mode_t kNewFilePermissions = 0666;

int ResultOf(int systemResult) { return systemResult < 0 ? errno : kFileOk; }

constexpr int kReadingFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
constexpr int kWritingFlags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK;

// Leaves the descriptor blocking again once the open has not blocked. The
// status flags are the open's own (F_SETFL passes over the access mode and
// the creation flags), so they need no F_GETFL first.
int ClearNonBlocking(int descriptor, int openFlags) {
  return ResultOf(fcntl(descriptor, F_SETFL, openFlags & ~O_NONBLOCK));
}

}  // namespace

void PrepareFiles() { std::signal(SIGXFSZ, SIG_IGN); }

int OpenForReading(const std::string& name, FileHandle* file) {
  // Checking the name first keeps devices from being opened at all; the check
  // on the open descriptor decides.
  struct stat byName {};
  if (stat(name.c_str(), &byName) != 0) return errno;
  if (!S_ISREG(byName.st_mode)) return ENOENT;
  // O_NONBLOCK: should the name turn into a pipe meanwhile, the open must not wait.
  int descriptor = open(name.c_str(), kReadingFlags);
  if (descriptor < 0) return errno;
  struct stat opened {};
  int result = ResultOf(fstat(descriptor, &opened));
  if (result == kFileOk && !S_ISREG(opened.st_mode)) result = ENOENT;
  if (result == kFileOk) result = ClearNonBlocking(descriptor, kReadingFlags);
  if (result != kFileOk) {
    close(descriptor);
    return result;
  }
  *file = descriptor;
  return kFileOk;
}

int QueryFileSize(FileHandle file, std::int64_t* sizeInBytes) {
  struct stat status {};
  if (fstat(file, &status) != 0) return errno;
  *sizeInBytes = status.st_size;
  return kFileOk;
}

int ReadBlock(FileHandle file, std::uint8_t* buffer, std::size_t capacity,
              std::size_t* count) {
  while (true) {
    ssize_t got = read(file, buffer, capacity);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    *count = static_cast<std::size_t>(got);
    return kFileOk;
  }
}

int CreateForWriting(const std::string& name, FileHandle* file) {
  // O_NONBLOCK: a pipe with no reader at that name refuses (ENXIO) instead of
  // holding the run forever.
  int descriptor = open(name.c_str(), kWritingFlags, kNewFilePermissions);
  if (descriptor < 0) return errno;
  int result = ClearNonBlocking(descriptor, kWritingFlags);
  if (result != kFileOk) {
    close(descriptor);
    return result;
  }
  *file = descriptor;
  return kFileOk;
}

int WriteBlock(FileHandle file, const std::uint8_t* bytes, std::size_t size) {
  ssize_t written;
  do {
    written = write(file, bytes, size);
  } while (written < 0 && errno == EINTR);
  // A full device that stores nothing is the same full disk as a short write.
  if (written < 0) return errno == ENOSPC ? kShortWrite : errno;
  return static_cast<std::size_t>(written) < size ? kShortWrite : kFileOk;
}

int CloseFile(FileHandle file) { return ResultOf(close(file)); }

bool NamesOpenFile(const std::string& name, FileHandle file) {
  struct stat byName {};
  struct stat opened {};
  if (stat(name.c_str(), &byName) != 0 || fstat(file, &opened) != 0) return false;
  return byName.st_dev == opened.st_dev && byName.st_ino == opened.st_ino;
}
