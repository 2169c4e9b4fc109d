// The binary interface the file manager calls: records, result codes, callbacks
// and export signatures. This header is the only place outside the platform
// layer that may see <windows.h>; the native build gets records of the same
// layout so the same logic compiles and runs on Linux.
#pragma once

#include <cstdint>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#define SC_CALL WINAPI
#define SC_EXPORT extern "C"
using FindDataW = WIN32_FIND_DATAW;
using FindDataA = WIN32_FIND_DATAA;
using HostHandle = HANDLE;
using HostWindow = HWND;
using HostIcon = HICON;
using HostFileTime = FILETIME;
using HostWideChar = wchar_t;
#else
#define SC_CALL
#define SC_EXPORT extern "C" __attribute__((visibility("default")))
struct HostFileTime {
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};
using HostWideChar = char16_t;
struct FindDataW {
    std::uint32_t dwFileAttributes;
    HostFileTime ftCreationTime;
    HostFileTime ftLastAccessTime;
    HostFileTime ftLastWriteTime;
    std::uint32_t nFileSizeHigh;
    std::uint32_t nFileSizeLow;
    std::uint32_t dwReserved0;
    std::uint32_t dwReserved1;
    char16_t cFileName[260];
    char16_t cAlternateFileName[14];
};
struct FindDataA {
    std::uint32_t dwFileAttributes;
    HostFileTime ftCreationTime;
    HostFileTime ftLastAccessTime;
    HostFileTime ftLastWriteTime;
    std::uint32_t nFileSizeHigh;
    std::uint32_t nFileSizeLow;
    std::uint32_t dwReserved0;
    std::uint32_t dwReserved1;
    char cFileName[260];
    char cAlternateFileName[14];
};
using HostHandle = void*;
using HostWindow = void*;
using HostIcon = void*;
#endif

#include <cstddef>

// The host relies on these layouts byte for byte.
static_assert(sizeof(HostFileTime) == 8);
static_assert(sizeof(HostWideChar) == 2);
static_assert(offsetof(FindDataW, ftCreationTime) == 4);
static_assert(offsetof(FindDataW, nFileSizeHigh) == 28);
static_assert(offsetof(FindDataW, dwReserved0) == 36);
static_assert(offsetof(FindDataW, cFileName) == 44);
static_assert(offsetof(FindDataW, cAlternateFileName) == 44 + 520);
static_assert(sizeof(FindDataW) == 592);
static_assert(offsetof(FindDataA, cFileName) == 44);
static_assert(offsetof(FindDataA, cAlternateFileName) == 44 + 260);
static_assert(sizeof(FindDataA) == 320);

inline constexpr int kMaxPath = 260;

// Virtual paths as the host spells them: the root is the separator alone and
// each name follows a separator. Windows hosts separate with "\". Hosts on
// Linux separate with "/", the one character a Linux file name cannot hold;
// there "\" is an ordinary character of names, so it never separates.
#ifdef _WIN32
inline constexpr char16_t kVirtualSeparator = u'\\';
#else
inline constexpr char16_t kVirtualSeparator = u'/';
#endif
inline const HostHandle kInvalidHostHandle = reinterpret_cast<HostHandle>(static_cast<std::intptr_t>(-1));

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
inline constexpr int FS_ICON_EXTRACTED = 1;
inline constexpr int FS_ICON_EXTRACTED_DESTROY = 2;
inline constexpr int FS_ICONFLAG_SMALL = 1;
inline constexpr int FS_ICONFLAG_BACKGROUND = 2;

// Last errors of the find calls.
inline constexpr std::uint32_t kErrorFileNotFound = 2;
inline constexpr std::uint32_t kErrorPathNotFound = 3;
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

using ProgressProc = int(SC_CALL*)(int pluginNr, char* sourceName, char* targetName, int percentDone);
using ProgressProcW = int(SC_CALL*)(int pluginNr, HostWideChar* sourceName, HostWideChar* targetName,
                                     int percentDone);
// The host passes two more callbacks to the init calls; the plug-in never uses them.
using UnusedCallback = void*;

// A host on Linux offers its own dialogs: after loading it calls the optional
// export ExtensionInitialize once with this record, and ExtensionFinalize
// before unloading. Its message box takes UTF-8 text and the usual flags.
using HostMessageBox = int (*)(char* textUtf8, char* captionUtf8, long flags);
inline constexpr long kHostMessageBoxInformation = 0x40;

#ifndef _WIN32
#pragma pack(push, 1)
struct HostStartupInfo {
    std::uint32_t StructSize;  // the whole record as the host made it, its reserved space included
    char PluginDir[16384];
    char PluginConfDir[16384];
    void* InputBox;
    HostMessageBox MessageBox;
    void* DialogBoxLFM;
    void* DialogBoxLRS;
    void* DialogBoxLFMFile;
    void* SendDlgMsg;
    // Reserved space follows.
};
#pragma pack(pop)
static_assert(offsetof(HostStartupInfo, InputBox) == 4 + 2 * 16384);
static_assert(offsetof(HostStartupInfo, MessageBox) == 4 + 2 * 16384 + sizeof(void*));
static_assert(sizeof(HostStartupInfo) == 4 + 2 * 16384 + 6 * sizeof(void*));
#endif

// The host's own records that pass through untouched.
struct RemoteInfo;
struct DefaultParams;

// Find records hold names as the host's wide character type; the system's text is char16_t.
inline char16_t* WideName(FindDataW& record) { return reinterpret_cast<char16_t*>(record.cFileName); }
inline const char16_t* WideName(const FindDataW& record) {
    return reinterpret_cast<const char16_t*>(record.cFileName);
}
inline char16_t* AsChar16(HostWideChar* text) { return reinterpret_cast<char16_t*>(text); }
inline const char16_t* AsChar16(const HostWideChar* text) { return reinterpret_cast<const char16_t*>(text); }

inline std::uint64_t FileTimeToU64(const HostFileTime& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}
inline HostFileTime U64ToFileTime(std::uint64_t v) {
    HostFileTime t{};
    t.dwLowDateTime = static_cast<std::uint32_t>(v);
    t.dwHighDateTime = static_cast<std::uint32_t>(v >> 32);
    return t;
}

// Exports. Undecorated names in the system calling convention; the .def file
// keeps the 32-bit names free of @N.
SC_EXPORT int SC_CALL FsInit(int pluginNr, ProgressProc progress, UnusedCallback log, UnusedCallback request);
SC_EXPORT int SC_CALL FsInitW(int pluginNr, ProgressProcW progress, UnusedCallback log, UnusedCallback request);
SC_EXPORT void SC_CALL FsGetDefRootName(char* defRootName, int maxLen);
SC_EXPORT void SC_CALL FsSetDefaultParams(DefaultParams* params);

SC_EXPORT HostHandle SC_CALL FsFindFirstW(const HostWideChar* path, FindDataW* findData);
SC_EXPORT int SC_CALL FsFindNextW(HostHandle handle, FindDataW* findData);
SC_EXPORT int SC_CALL FsFindClose(HostHandle handle);
SC_EXPORT HostHandle SC_CALL FsFindFirst(const char* path, FindDataA* findData);
SC_EXPORT int SC_CALL FsFindNext(HostHandle handle, FindDataA* findData);

SC_EXPORT int SC_CALL FsGetFileW(const HostWideChar* remoteName, const HostWideChar* localName, int copyFlags,
                                 RemoteInfo* remoteInfo);
SC_EXPORT int SC_CALL FsGetFile(const char* remoteName, const char* localName, int copyFlags, RemoteInfo* remoteInfo);

SC_EXPORT int SC_CALL FsExecuteFileW(HostWindow mainWin, HostWideChar* remoteName, const HostWideChar* verb);
SC_EXPORT int SC_CALL FsExecuteFile(HostWindow mainWin, char* remoteName, const char* verb);

SC_EXPORT int SC_CALL FsExtractCustomIconW(const HostWideChar* remoteName, int extractFlags, HostIcon* theIcon);
SC_EXPORT int SC_CALL FsExtractCustomIcon(const char* remoteName, int extractFlags, HostIcon* theIcon);

#ifndef _WIN32
// Natively only: Windows hosts have no such service, and the DLLs keep their exports.
SC_EXPORT void ExtensionInitialize(HostStartupInfo* startupInfo);
SC_EXPORT void ExtensionFinalize(void* reserved);
#endif
