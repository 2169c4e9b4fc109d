// The Windows calls of the file functions, each behind a function of its own
// so that a test-only build can make any one of them fail as Windows would
// (common/file_fault_points.h). In the shipped build each is the call itself.
#pragma once

#include <cstdint>

#include "platform/common/file_fault_points.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform::win32::sys {

// True, with the thread's last error set, when this call is to fail.
inline bool Fails(FileCall call, HANDLE handle = INVALID_HANDLE_VALUE) {
    const FileFault fault = FileFaultAt(call, reinterpret_cast<std::intptr_t>(handle));
    // A ShortWrite effect is not a failure here and lets the call go ahead, which is why Write
    // asks FileFaultAt itself.
    if (fault.effect != FileFault::Effect::Fail) return false;
    SetLastError(fault.code);
    return true;
}

inline HANDLE Open(const wchar_t* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
    if (Fails(FileCall::Open)) return INVALID_HANDLE_VALUE;
    return CreateFileW(path, access, share, nullptr, disposition, flags, nullptr);
}

// With `at` null the read starts at the file pointer; otherwise it starts at the offset held in
// `at`.
inline BOOL Read(HANDLE file, void* buffer, DWORD size, DWORD* got, OVERLAPPED* at = nullptr) {
    if (Fails(FileCall::Read, file)) return FALSE;
    return ReadFile(file, buffer, size, got, at);
}

inline BOOL Write(HANDLE file, const void* buffer, DWORD size, DWORD* done) {
    const FileFault fault = FileFaultAt(FileCall::Write, reinterpret_cast<std::intptr_t>(file));
    if (fault.effect == FileFault::Effect::Fail) {
        SetLastError(fault.code);
        return FALSE;
    }
    // The halved write still succeeds, so only `done` tells the caller that bytes are left: 5
    // bytes asked for write 2. A single byte stays whole, so a loop writing the rest always moves
    // on.
    if (fault.effect == FileFault::Effect::ShortWrite && size > 1) size /= 2;
    return WriteFile(file, buffer, size, done, nullptr);
}

inline BOOL Flush(HANDLE file) { return Fails(FileCall::Flush, file) ? FALSE : FlushFileBuffers(file); }

inline BOOL Move(const wchar_t* from, const wchar_t* to, DWORD flags) {
    return Fails(FileCall::Rename) ? FALSE : MoveFileExW(from, to, flags);
}
inline BOOL Replace(const wchar_t* replaced, const wchar_t* replacement, const wchar_t* backup, DWORD flags) {
    return Fails(FileCall::Rename) ? FALSE : ReplaceFileW(replaced, replacement, backup, flags, nullptr, nullptr);
}
// `size` has to cover the whole request, with the new name that runs on past the end of the
// structure.
inline BOOL RenameByHandle(HANDLE file, FILE_RENAME_INFO* request, DWORD size) {
    return Fails(FileCall::Rename, file) ? FALSE : SetFileInformationByHandle(file, FileRenameInfo, request, size);
}

inline BOOL Remove(const wchar_t* path) { return Fails(FileCall::Remove) ? FALSE : DeleteFileW(path); }
// This marks the file for deletion; it goes once its last handle is closed. The handle must have
// been opened with DELETE access.
inline BOOL RemoveByHandle(HANDLE file) {
    if (Fails(FileCall::Remove, file)) return FALSE;
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = TRUE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
}

// The file is cut, or extended, at the handle's current file pointer, so the caller has to move
// that first.
inline BOOL Truncate(HANDLE file) { return Fails(FileCall::Truncate, file) ? FALSE : SetEndOfFile(file); }

// Allocation sets disk space aside without moving the end of the file forward, but a size below
// the current end cuts the file short.
inline BOOL Reserve(HANDLE file, std::uint64_t size) {
    if (Fails(FileCall::Reserve, file)) return FALSE;
    FILE_ALLOCATION_INFO allocation{};
    allocation.AllocationSize.QuadPart = static_cast<LONGLONG>(size);
    return SetFileInformationByHandle(file, FileAllocationInfo, &allocation, sizeof allocation);
}

inline BOOL Close(HANDLE file) {
    if (Fails(FileCall::Close, file)) {
        // A close that reports an error has still let the handle go.
        const DWORD error = GetLastError();
        // CloseHandle may change the thread's last error, so the injected code is kept aside and
        // put back for the caller.
        CloseHandle(file);
        SetLastError(error);
        return FALSE;
    }
    return CloseHandle(file);
}

inline HANDLE FindFirst(const wchar_t* pattern, WIN32_FIND_DATAW* data) {
    return Fails(FileCall::Enumerate) ? INVALID_HANDLE_VALUE : FindFirstFileW(pattern, data);
}
// FindExInfoBasic leaves out the short 8.3 name, so cAlternateFileName comes back empty.
inline HANDLE FindFirstEx(const wchar_t* pattern, WIN32_FIND_DATAW* data) {
    if (Fails(FileCall::Enumerate)) return INVALID_HANDLE_VALUE;
    return FindFirstFileExW(pattern, FindExInfoBasic, data, FindExSearchNameMatch, nullptr, 0);
}
// FALSE also means the search is finished; the last error tells the two apart, being
// ERROR_NO_MORE_FILES at the end.
inline BOOL FindNext(HANDLE search, WIN32_FIND_DATAW* data) {
    return Fails(FileCall::Enumerate, search) ? FALSE : FindNextFileW(search, data);
}

}  // namespace seedcraft::platform::win32::sys
