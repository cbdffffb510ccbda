// SPDX-License-Identifier: MIT
// Files: open, size, read, create, write, close, and the files of a folder
// held open. Every operation returns a result code: 0, the system's error
// number, kShortWrite or kNameTaken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"

using FileHandle = int;

// The handle of no file: what a module holds while it has none open.
constexpr FileHandle kNoFile = -1;

constexpr int kFileOk = 0;
// A write that stored fewer bytes than it was given, a full disk included.
constexpr int kShortWrite = 101;

// Makes a file-size limit (SIGXFSZ) and a pipe without a reader (SIGPIPE) show
// as failed writes instead of ending the process: each of the two signals is
// ignored unless the process has already chosen how to handle it.
void PrepareFiles();

// True when result says that no file is at the name (nothing there, or no
// regular file, as OpenForReading refuses it), not that one could not be
// opened.
bool IsMissingFile(int result);

// Opens an existing regular file for reading without blocking on the open.
// Anything but a regular file (a directory, a device, a pipe) is refused.
int OpenForReading(const std::string& name, FileHandle* file);

// The size of an open file in bytes.
int QueryFileSize(FileHandle file, std::int64_t* sizeInBytes);

// Reads up to capacity bytes; *count is 0 at the end of the file. A read that
// a pending break interrupts ends the run as the console's break does.
int ReadBlock(FileHandle file, std::uint8_t* buffer, std::size_t capacity, std::size_t* count);

// An open file's bytes mapped read-only into memory; the view outlives the
// handle it was made from.
struct FileView {
  const std::uint8_t* bytes = nullptr;
  std::size_t size = 0;
};

// Maps the first size bytes (more than 0) of an open file, all read in at
// once; a file that is shorter by then is not mapped. Reading a mapped file
// spares the zeroed buffer and the copy that ReadBlock needs.
int MapFile(FileHandle file, std::size_t size, FileView* view);

// Releases a view that MapFile made; an empty view is left as it is.
void UnmapFile(FileView* view);

// kFileOk while the view's bytes are the file's; an error number once
// another process cut the file short under the view. The bytes past the cut
// then read as zeros, so that the reading goes on to its end instead of
// ending the process, and what was read of them is not to be used.
int FileViewState(const FileView& view);

// Creates a file for writing, or empties an existing one once it holds an
// exclusive lock on it and the name still leads to the locked file (opened
// again when another run put a file in place meanwhile); a file locked by
// another process is refused, untouched, with EWOULDBLOCK. Where the file
// system has no locks, the file is used unlocked.
int CreateForWriting(const std::string& name, FileHandle* file);

// Writes size bytes; a write that stores fewer gives kShortWrite. A write
// that a pending break interrupts ends the run as the console's break does.
int WriteBlock(FileHandle file, const std::uint8_t* bytes, std::size_t size);

// Closes the file; the handle is released whatever the result.
int CloseFile(FileHandle file);

// ---- For programs that write many files into one directory.

// Positions an open file at byteOffset from its start.
int SeekFile(FileHandle file, std::int64_t byteOffset);

// True when a file exists at name and is the very file that is open as file
// (the same file also through a link or another spelling of its name).
bool NamesOpenFile(const std::string& name, FileHandle file);

// ---- Folders that programs write into: opened once, and every file in them
// created, locked, renamed and removed relative to the open folder, never
// found again by the folder's name. A lock is the one that CreateForWriting
// takes: exclusive, taken without waiting, held while the file is open.

// A folder held open. The name is kept for systems that reach a folder's
// files by path; there each use first checks that the name still leads to
// the folder held.
struct FolderHandle {
  FileHandle handle = kNoFile;
  std::string name;
};

// A new file's name, or a name that a rename needed free, is taken.
constexpr int kNameTaken = 102;

// A number of the running process that no other running process of this
// system has.
std::uint32_t CurrentProcessNumber();

// Opens the folder at name, made first when it is missing and makeMissing
// says so. A symbolic link at the name is refused (ENOTDIR), however the name
// is spelt: trailing separators and final "." components name the same folder
// and are no way round it. Anything else but a folder there is ENOTDIR too.
int OpenFolder(const std::string& name, bool makeMissing, FolderHandle* folder);

// Lets go of the folder; nothing when none is open.
void CloseFolder(FolderHandle* folder);

// The most bytes that a name in the folder may have.
std::size_t LongestNameInFolder(const FolderHandle& folder);

// Creates a new file at name in the folder, exclusively and without following
// a link, and returns it locked, for writing. kNameTaken when anything is at
// the name, or another run took the new file's name before its lock was held.
int CreateLockedInFolder(const FolderHandle& folder, const std::string& name, FileHandle* file);

// What LockFileInFolder found at a name.
enum class FoundFile {
  kNothing,     // nothing there
  kLockedFile,  // a regular file, now locked through *file
  kFolder,      // a folder, which no file can replace
  kOther,       // a symbolic link, a pipe, a device: nothing to lock
};

// Takes the lock of the regular file at name in the folder without following
// a link, and keeps it through *file, which also reads the file; once the
// lock is held, the name must still lead to the locked file, or the name is
// looked at afresh (another run put its file in place meanwhile). A file whose
// lock another process holds is refused, untouched, with the system's error
// (EWOULDBLOCK on POSIX, ERROR_SHARING_VIOLATION on Windows); where the file
// system has no locks the file is held unlocked. A folder at name is refused
// with the error that a rename over it gives (EISDIR; ERROR_ACCESS_DENIED).
int LockFileInFolder(const FolderHandle& folder, const std::string& name, FoundFile* found,
                     FileHandle* file);

// Renames source over target in the folder in one step; a symbolic link at
// target is replaced, never followed. With targetMustBeFree, anything that
// is at target by then is left alone and the result is kNameTaken.
// *targetLock is the target's lock (or kNoFile): held through the rename
// where the system allows; where it cannot replace a file that is open
// (Windows), let go of just before, and the rename is refused should anyone
// have opened the target meanwhile.
int ReplaceInFolder(const FolderHandle& folder, const std::string& source,
                    const std::string& target, FileHandle* targetLock, bool targetMustBeFree);

// Removes name from the folder (a symbolic link itself, never what it leads to).
int RemoveInFolder(const FolderHandle& folder, const std::string& name);

// Removes the regular file at name in the folder only when its lock can be
// taken (no live process holds it) and it is none of the kept open files;
// kNameTaken when it stays for either reason or is no regular file.
int RemoveUnheldInFolder(const FolderHandle& folder, const std::string& name,
                         const std::vector<FileHandle>& kept);

// The names in the folder for which wanted is true.
int ListFolder(const FolderHandle& folder, bool (*wanted)(std::string_view name),
               std::vector<std::string>* names);

// True when name in the folder is the open file, as NamesOpenFile says.
bool FolderNamesFile(const FolderHandle& folder, const std::string& name, FileHandle file);

// Puts a new handle of the same open file in *file, so that the file and its
// lock stay held, and closes the old one, returning what its close reports (a
// write that a network file system failed at the close). When no new handle
// can be made, *file stays as it was and the result says why.
int CloseKeepingHold(FileHandle* file);

// The permission bits of the open file, and the setting of them, where the
// system keeps them with the file (POSIX); elsewhere 0 and nothing done.
int ReadPermissions(FileHandle file, std::uint32_t* bits);
int SetPermissions(FileHandle file, std::uint32_t bits);

// ---- For programs that read many files they have found first.

// The size of the regular file that name designates, as OpenForReading would
// open it, without opening it; anything else at the name is not found.
int QueryNamedFileSize(const std::string& name, std::int64_t* sizeInBytes);

// What the system tells of an open file: its size, and what tells it from
// every other file.
struct FileFacts {
  std::int64_t size = 0;
  std::uint64_t volume = 0;
  std::uint64_t index = 0;
};

int QueryFileFacts(FileHandle file, FileFacts* facts);

// True when the facts are those of one file.
inline bool SameFile(const FileFacts& one, const FileFacts& other) {
  return one.volume == other.volume && one.index == other.index;
}

// Opens the file at name for reading, as OpenForReading does, in fewer calls
// of the system, and gives its facts: for a program that reads many files it
// has just found regular with QueryNamedFileSize. Anything but a regular file
// is refused as not found.
int OpenFoundFileForReading(const std::string& name, FileHandle* file, FileFacts* facts);
