// The numbers the host and the plug-in exchange: results, flags, the last
// errors of the find calls and the attribute bits of find records.
#pragma once

#include <cstdint>

namespace seedcraft::abi {

// Copy results.
inline constexpr int FS_FILE_OK = 0;
inline constexpr int FS_FILE_EXISTS = 1;
inline constexpr int FS_FILE_NOTFOUND = 2;
inline constexpr int FS_FILE_READERROR = 3;
inline constexpr int FS_FILE_WRITEERROR = 4;
inline constexpr int FS_FILE_USERABORT = 5;
inline constexpr int FS_FILE_NOTSUPPORTED = 6;

// Copy flags (bits).
inline constexpr int FS_COPYFLAGS_OVERWRITE = 1;
inline constexpr int FS_COPYFLAGS_RESUME = 2;
inline constexpr int FS_COPYFLAGS_MOVE = 4;

// Execute results.
inline constexpr int FS_EXEC_OK = 0;
inline constexpr int FS_EXEC_ERROR = 1;
inline constexpr int FS_EXEC_YOURSELF = -1;
inline constexpr int FS_EXEC_SYMLINK = -2;

// Icon results and flags.
inline constexpr int FS_ICON_USEDEFAULT = 0;
inline constexpr int FS_ICON_EXTRACTED_DESTROY = 2;
inline constexpr int FS_ICONFLAG_SMALL = 1;
inline constexpr int FS_ICONFLAG_BACKGROUND = 2;

// Last errors of the find calls.
inline constexpr std::uint32_t kErrorPathNotFound = 3;
inline constexpr std::uint32_t kErrorNotEnoughMemory = 8;
inline constexpr std::uint32_t kErrorNoMoreFiles = 18;

// File attribute bits the plug-in reads or writes.
inline constexpr std::uint32_t kAttrReadOnly = 0x1;
inline constexpr std::uint32_t kAttrHidden = 0x2;
inline constexpr std::uint32_t kAttrDirectory = 0x10;
inline constexpr std::uint32_t kAttrNormal = 0x80;
// Hosts on Linux read the entry's Unix mode from dwReserved0 when this bit is set.
inline constexpr std::uint32_t kAttrUnixMode = 0x80000000u;
// Parts of such a mode: the file type of a symbolic link, and the permission bits.
inline constexpr std::uint32_t kUnixTypeSymlink = 0120000;
inline constexpr std::uint32_t kUnixPermissions = 07777;

// FsStatusInfo: the host brackets an operation with a start and an end call.
inline constexpr int FS_STATUS_START = 0;
inline constexpr int FS_STATUS_END = 1;

}  // namespace seedcraft::abi
