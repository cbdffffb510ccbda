// SPDX-License-Identifier: MIT
// The Windows file handles, share modes and checks that the file and folder code share.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/files.h"

inline constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A file held: others may read it or remove its name, no one else may write it.
inline constexpr DWORD kShareWithoutWriters = FILE_SHARE_READ | FILE_SHARE_DELETE;

// The calling thread's last error, as the platform's result code.
inline int LastError() { return static_cast<int>(GetLastError()); }

// Kernel handles fit in 32 bits (they are shared that way with 32-bit
// processes), so the handle travels in the platform's int and comes back
// sign-extended.
inline FileHandle FileHandleOf(HANDLE handle) {
  return static_cast<FileHandle>(reinterpret_cast<std::intptr_t>(handle));
}

// The system's handle that FileHandleOf put in the platform's int.
inline HANDLE SystemHandleOf(FileHandle file) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(file));
}

// The facts of a file that the system has told of.
inline FileFacts FactsOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {static_cast<std::int64_t>(information.nFileSizeHigh) << 32 |
              static_cast<std::int64_t>(information.nFileSizeLow),
          information.dwVolumeSerialNumber,
          static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 |
              information.nFileIndexLow};
}

// A file on a disk, not a directory: the only kind the program reads or writes.
inline bool IsDiskFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
