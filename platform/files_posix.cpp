// SPDX-License-Identifier: MIT
// Files on POSIX systems.
#include "platform/files.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>  // rename

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"

namespace {

constexpr mode_t kNewFilePermissions = 0666;

int ResultOf(int systemResult) { return systemResult < 0 ? errno : kFileOk; }

constexpr int kReadingFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
// No O_TRUNC: the file is emptied once it is locked.
constexpr int kWritingFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK;

// Leaves the descriptor blocking again once the open has not blocked. The
// status flags are the open's own (F_SETFL passes over the access mode and
// the creation flags), so they need no F_GETFL first.
int ClearNonBlocking(int descriptor, int openFlags) {
  return ResultOf(fcntl(descriptor, F_SETFL, openFlags & ~O_NONBLOCK));
}

// How often a name is opened again when the file locked has lost it.
constexpr int kMostLockAttempts = 64;

// The lock is taken without waiting: a file that another run is writing is
// refused (EWOULDBLOCK) instead of being written by two at once; a file system
// without locks leaves the file to this run. Only a regular file is locked and
// emptied: pipes and devices (/dev/null, shared by any number of runs) have no
// blocks to keep apart and nothing to empty. Emptied only once the lock is
// held and the name still leads to the locked file, so a refused file keeps
// its bytes, and a file that another run put in place between the open and
// the lock is never the one written: kNameTaken sends the caller back to the
// name.
int LockAndEmptyIfRegular(const std::string& name, int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return errno;
  if (!S_ISREG(status.st_mode)) return kFileOk;
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno != ENOLCK && errno != EOPNOTSUPP) {
    return errno;
  }
  if (!NamesOpenFile(name, descriptor)) return kNameTaken;
  return ResultOf(ftruncate(descriptor, 0));
}

// A handler or an ignore that the program set up stays as it is.
void IgnoreWhereDefault(int signalNumber) {
  struct sigaction current {};
  if (sigaction(signalNumber, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  std::signal(signalNumber, SIG_IGN);
}

}  // namespace

void PrepareFiles() {
  IgnoreWhereDefault(SIGXFSZ);
  IgnoreWhereDefault(SIGPIPE);
}

bool IsMissingFile(int result) { return result == ENOENT || result == ENOTDIR; }

int OpenForReading(const std::string& name, FileHandle* file) {
  // Checking the name first keeps devices from being opened at all; the check
  // on the open descriptor decides.
  struct stat byName {};
  if (stat(name.c_str(), &byName) != 0) return errno;
  if (!S_ISREG(byName.st_mode)) return ENOENT;
  FileHandle descriptor = kNoFile;
  FileFacts facts;
  const int opened = OpenFoundFileForReading(name, &descriptor, &facts);
  if (opened != kFileOk) return opened;
  const int result = ClearNonBlocking(descriptor, kReadingFlags);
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

int ReadBlock(FileHandle file, std::uint8_t* buffer, std::size_t capacity, std::size_t* count) {
  while (true) {
    ssize_t got = read(file, buffer, capacity);
    if (got < 0 && errno == EINTR) {
      EndIfBreakPending();
      continue;
    }
    if (got < 0) return errno;
    *count = static_cast<std::size_t>(got);
    return kFileOk;
  }
}

namespace {

// The one view that a cut file may take away from under the reader. A file
// cut while mapped makes reading its pages past the cut raise SIGBUS; the
// handler puts zeros there instead and notes the cut.
struct GuardedView {
  void* volatile start = nullptr;
  volatile std::size_t size = 0;
  volatile sig_atomic_t cut = 0;
};
GuardedView guarded;

void ZeroCutPages(int signalNumber, siginfo_t* info, void*) {
  auto* address = static_cast<std::uint8_t*>(info->si_addr);
  auto* start = static_cast<std::uint8_t*>(guarded.start);
  if (start != nullptr && address >= start && address < start + guarded.size &&
      mmap(start, guarded.size, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
          MAP_FAILED) {
    guarded.cut = 1;
    return;
  }
  // Not the guarded view's fault: the system's own end, as without the handler.
  signal(signalNumber, SIG_DFL);
}

void GuardAgainstCuts() {
  static bool installed = false;
  if (installed) return;
  struct sigaction action {};
  action.sa_sigaction = ZeroCutPages;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  installed = sigaction(SIGBUS, &action, nullptr) == 0;
}

}  // namespace

int MapFile(FileHandle file, std::size_t size, FileView* view) {
  // One view at a time is guarded; a second one is read the plain way.
  if (guarded.start != nullptr) return EBUSY;
  GuardAgainstCuts();
#ifdef MAP_POPULATE
  constexpr int kReadInAtOnce = MAP_POPULATE;
#else
  constexpr int kReadInAtOnce = 0;
#endif
  void* bytes = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | kReadInAtOnce, file, 0);
  if (bytes == MAP_FAILED) return errno;
  // A file already shorter would fault at once: not worth mapping.
  std::int64_t nowSize = 0;
  int code = QueryFileSize(file, &nowSize);
  if (code == kFileOk && nowSize < static_cast<std::int64_t>(size)) code = EINVAL;
  if (code != kFileOk) {
    munmap(bytes, size);
    return code;
  }
  guarded.cut = 0;
  guarded.size = size;
  guarded.start = bytes;
  view->bytes = static_cast<const std::uint8_t*>(bytes);
  view->size = size;
  return kFileOk;
}

int FileViewState(const FileView& view) {
  return view.bytes != nullptr && view.bytes == guarded.start && guarded.cut ? EIO : kFileOk;
}

void UnmapFile(FileView* view) {
  if (view->bytes != nullptr) {
    if (view->bytes == guarded.start) guarded.start = nullptr;
    munmap(const_cast<std::uint8_t*>(view->bytes), view->size);
  }
  *view = FileView{};
}

int CreateForWriting(const std::string& name, FileHandle* file) {
  for (int attempt = 0; attempt < kMostLockAttempts; ++attempt) {
    // O_NONBLOCK: a pipe with no reader at that name refuses (ENXIO) instead
    // of holding the run forever.
    const int descriptor = open(name.c_str(), kWritingFlags, kNewFilePermissions);
    if (descriptor < 0) return errno;
    int result = LockAndEmptyIfRegular(name, descriptor);
    if (result == kFileOk) result = ClearNonBlocking(descriptor, kWritingFlags);
    if (result == kFileOk) {
      *file = descriptor;
      return kFileOk;
    }
    close(descriptor);
    if (result != kNameTaken) return result;
  }
  // A name that other runs keep putting files at is as good as held by them.
  return EWOULDBLOCK;
}

int WriteBlock(FileHandle file, const std::uint8_t* bytes, std::size_t size) {
  ssize_t written;
  while ((written = write(file, bytes, size)) < 0 && errno == EINTR) EndIfBreakPending();
  // A full device that stores nothing is the same full disk as a short write.
  if (written < 0) return errno == ENOSPC ? kShortWrite : errno;
  return static_cast<std::size_t>(written) < size ? kShortWrite : kFileOk;
}

int SeekFile(FileHandle file, std::int64_t byteOffset) {
  return lseek(file, static_cast<off_t>(byteOffset), SEEK_SET) < 0 ? errno : kFileOk;
}

int CloseFile(FileHandle file) { return ResultOf(close(file)); }

bool NamesOpenFile(const std::string& name, FileHandle file) {
  struct stat byName {};
  struct stat opened {};
  if (stat(name.c_str(), &byName) != 0 || fstat(file, &opened) != 0) return false;
  return byName.st_dev == opened.st_dev && byName.st_ino == opened.st_ino;
}

int QueryNamedFileSize(const std::string& name, std::int64_t* sizeInBytes) {
  struct stat byName {};
  if (stat(name.c_str(), &byName) != 0) return errno;
  if (!S_ISREG(byName.st_mode)) return ENOENT;
  *sizeInBytes = byName.st_size;
  return kFileOk;
}

namespace {

FileFacts FactsOf(const struct stat& status) {
  return {status.st_size, static_cast<std::uint64_t>(status.st_dev),
          static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace

int QueryFileFacts(FileHandle file, FileFacts* facts) {
  struct stat status {};
  if (fstat(file, &status) != 0) return errno;
  *facts = FactsOf(status);
  return kFileOk;
}

// O_NONBLOCK keeps a name that has turned into a pipe from holding the open;
// on a regular file it changes nothing, so it stays.
int OpenFoundFileForReading(const std::string& name, FileHandle* file, FileFacts* facts) {
  const int descriptor = open(name.c_str(), kReadingFlags);
  if (descriptor < 0) return errno;
  struct stat status {};
  int result = ResultOf(fstat(descriptor, &status));
  if (result == kFileOk && !S_ISREG(status.st_mode)) result = ENOENT;
  if (result != kFileOk) {
    close(descriptor);
    return result;
  }
  *facts = FactsOf(status);
  *file = descriptor;
  return kFileOk;
}
