// SPDX-License-Identifier: MIT
// Files on Windows, opened by their UTF-16 names, in the long form where they need it.
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/device_names_windows.h"
#include "platform/files.h"
#include "platform/handles_windows.h"
#include "platform/text_windows.h"

namespace {

// DOS device names (CON, NUL, COM1, with or without an extension or a
// directory) and \\.\ names are never opened; whatever else opens as anything
// but a file on a disk (CONOUT$, a pipe) is closed untouched.
constexpr std::wstring_view kDeviceNamespace = L"\\\\.\\";
// ReadFile and WriteFile take a 32-bit count; larger blocks go in parts.
constexpr std::size_t kLargestTransferSize = 1u << 30;
// How often a name is opened again when the file held has lost it.
constexpr int kMostLockAttempts = 64;

// The full form of a DOS device name is in the \\.\ namespace, whatever the
// directory or extension it was given with.
// The full name is held in a vector: as a std::wstring, inlined under
// link-time optimisation, MinGW GCC 12 takes its release for one of the
// literal's and warns.
bool NamesDevice(const std::wstring& name) {
  if (EndsInDeviceName(name)) return true;
  DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return false;
  std::vector<wchar_t> full(size);
  size = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  // A name that grew between the two calls was not written.
  if (size == 0 || size > full.size()) return false;
  return std::wstring_view(full.data(), size).substr(0, kDeviceNamespace.size()) ==
         kDeviceNamespace;
}

// Keeps a handle that passed its check, closes one that did not.
int Accept(HANDLE handle, bool fits, int refusal, FileHandle* file) {
  if (!fits) {
    CloseHandle(handle);
    return refusal;
  }
  *file = FileHandleOf(handle);
  return kFileOk;
}

int WriteResultOf(DWORD error) {
  if (error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL) return kShortWrite;
  return static_cast<int>(error);
}

}  // namespace

// No file-size limit ends a Windows process.
void PrepareFiles() {}

bool IsMissingFile(int result) {
  return result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND;
}

int OpenForReading(const std::string& name, FileHandle* file) {
  const std::wstring wideName = SystemFileName(name);
  if (NamesDevice(wideName)) return ERROR_FILE_NOT_FOUND;
  // Opening a directory needs backup semantics, so without them it fails:
  // a directory is not found either way.
  const HANDLE handle = CreateFileW(wideName.c_str(), GENERIC_READ, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = LastError();
    const DWORD attributes = GetFileAttributesW(wideName.c_str());
    const bool isDirectory =
        attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    return isDirectory ? ERROR_FILE_NOT_FOUND : error;
  }
  return Accept(handle, IsDiskFile(handle), ERROR_FILE_NOT_FOUND, file);
}

int QueryFileSize(FileHandle file, std::int64_t* sizeInBytes) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(SystemHandleOf(file), &size)) return LastError();
  *sizeInBytes = size.QuadPart;
  return kFileOk;
}

int ReadBlock(FileHandle file, std::uint8_t* buffer, std::size_t capacity, std::size_t* count) {
  const DWORD wanted =
      static_cast<DWORD>(capacity < kLargestTransferSize ? capacity : kLargestTransferSize);
  while (true) {
    DWORD got = 0;
    if (ReadFile(SystemHandleOf(file), buffer, wanted, &got, nullptr)) {
      *count = got;
      return kFileOk;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) {
      *count = 0;
      return kFileOk;
    }
    // A read that the break handler cancelled.
    if (error != ERROR_OPERATION_ABORTED) return static_cast<int>(error);
    EndIfBreakPending();
  }
}

int MapFile(FileHandle file, std::size_t size, FileView* view) {
  HANDLE mapping =
      CreateFileMappingW(SystemHandleOf(file), nullptr, PAGE_READONLY, 0, 0, nullptr);
  if (mapping == nullptr) return LastError();
  // The view holds the mapping open; a mapped file cannot be cut meanwhile.
  void* bytes = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
  int code = bytes != nullptr ? kFileOk : LastError();
  CloseHandle(mapping);
  std::int64_t nowSize = 0;
  if (code == kFileOk) code = QueryFileSize(file, &nowSize);
  if (code == kFileOk && nowSize < static_cast<std::int64_t>(size)) code = ERROR_HANDLE_EOF;
  if (code != kFileOk) {
    if (bytes != nullptr) UnmapViewOfFile(bytes);
    return code;
  }
  view->bytes = static_cast<const std::uint8_t*>(bytes);
  view->size = size;
  return kFileOk;
}

void UnmapFile(FileView* view) {
  if (view->bytes != nullptr) UnmapViewOfFile(view->bytes);
  *view = FileView{};
}

// A mapped file cannot be cut on Windows: its bytes stay the file's.
int FileViewState(const FileView&) { return kFileOk; }

// The open is the lock: the name is looked at again once it is held, and a
// file that another run put in place before the open took hold is never the
// one written.
int CreateForWriting(const std::string& name, FileHandle* file) {
  const std::wstring wideName = SystemFileName(name);
  // A device would take the drawing (CON shows it, COM1 may wait on a line):
  // refused as a file the program may not write.
  if (NamesDevice(wideName)) return ERROR_ACCESS_DENIED;
  for (int attempt = 0; attempt < kMostLockAttempts; ++attempt) {
    // Opened without truncating, so that a file that another writer holds is
    // refused before anything in it is lost.
    const HANDLE handle = CreateFileW(wideName.c_str(), GENERIC_WRITE, kShareWithoutWriters,
                                      nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return LastError();
    if (!IsDiskFile(handle)) return Accept(handle, false, ERROR_ACCESS_DENIED, file);
    if (!NamesOpenFile(name, FileHandleOf(handle))) {
      CloseHandle(handle);
      continue;
    }
    if (!SetEndOfFile(handle)) {
      const int result = LastError();
      return Accept(handle, false, result, file);
    }
    return Accept(handle, true, kFileOk, file);
  }
  return ERROR_SHARING_VIOLATION;
}

int WriteBlock(FileHandle file, const std::uint8_t* bytes, std::size_t size) {
  while (size > 0) {
    const DWORD part =
        static_cast<DWORD>(size < kLargestTransferSize ? size : kLargestTransferSize);
    DWORD written = 0;
    if (!WriteFile(SystemHandleOf(file), bytes, part, &written, nullptr)) {
      const DWORD error = GetLastError();
      // A blocked write is not cancelled by the break handler; a cancelled
      // one is acted on all the same.
      if (error == ERROR_OPERATION_ABORTED) {
        EndIfBreakPending();
        continue;
      }
      return WriteResultOf(error);
    }
    if (written < part) return kShortWrite;
    bytes += written;
    size -= written;
  }
  return kFileOk;
}

int SeekFile(FileHandle file, std::int64_t byteOffset) {
  LARGE_INTEGER offset{};
  offset.QuadPart = byteOffset;
  return SetFilePointerEx(SystemHandleOf(file), offset, nullptr, FILE_BEGIN) ? kFileOk
                                                                             : LastError();
}

int CloseFile(FileHandle file) {
  return CloseHandle(SystemHandleOf(file)) ? kFileOk : LastError();
}

bool NamesOpenFile(const std::string& name, FileHandle file) {
  const std::wstring wideName = SystemFileName(name);
  if (NamesDevice(wideName)) return false;
  // Attributes only: opens whatever is there without touching its contents.
  const HANDLE byName = CreateFileW(wideName.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (byName == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION named{};
  BY_HANDLE_FILE_INFORMATION opened{};
  const bool known = GetFileInformationByHandle(byName, &named) &&
                     GetFileInformationByHandle(SystemHandleOf(file), &opened);
  CloseHandle(byName);
  return known && named.dwVolumeSerialNumber == opened.dwVolumeSerialNumber &&
         named.nFileIndexHigh == opened.nFileIndexHigh &&
         named.nFileIndexLow == opened.nFileIndexLow;
}

int QueryNamedFileSize(const std::string& name, std::int64_t* sizeInBytes) {
  const std::wstring wideName = SystemFileName(name);
  if (NamesDevice(wideName)) return ERROR_FILE_NOT_FOUND;
  WIN32_FILE_ATTRIBUTE_DATA attributes{};
  if (!GetFileAttributesExW(wideName.c_str(), GetFileExInfoStandard, &attributes)) {
    return LastError();
  }
  if ((attributes.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return ERROR_FILE_NOT_FOUND;
  *sizeInBytes = static_cast<std::int64_t>(attributes.nFileSizeHigh) << 32 |
                 static_cast<std::int64_t>(attributes.nFileSizeLow);
  return kFileOk;
}

int QueryFileFacts(FileHandle file, FileFacts* facts) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(SystemHandleOf(file), &information)) return LastError();
  *facts = FactsOf(information);
  return kFileOk;
}

int OpenFoundFileForReading(const std::string& name, FileHandle* file, FileFacts* facts) {
  const int result = OpenForReading(name, file);
  if (result != kFileOk) return result;
  const int queried = QueryFileFacts(*file, facts);
  if (queried != kFileOk) CloseFile(*file);
  return queried;
}
