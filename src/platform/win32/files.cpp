#include "platform/platform.h"
#include "platform/win32/windows_includes.h"

namespace platform {
namespace {

FileError FromWin32(DWORD e) {
    switch (e) {
        case ERROR_SUCCESS: return FileError::None;
        case ERROR_FILE_NOT_FOUND: return FileError::NotFound;
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return FileError::PathNotFound;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return FileError::AccessDenied;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return FileError::AlreadyExists;
        case ERROR_FILENAME_EXCED_RANGE: return FileError::NameTooLong;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return FileError::NoSpace;
        default: return FileError::Other;
    }
}

void Report(FileError* error, FileError value) {
    if (error != nullptr) *error = value;
}

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
std::intptr_t FromHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h); }

FILETIME ToFileTime(std::uint64_t v) {
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(v);
    t.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return t;
}
std::uint64_t FromFileTime(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace

File::File(File&& other) noexcept : handle_(other.handle_) { other.handle_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        handle_ = other.handle_;
        other.handle_ = -1;
    }
    return *this;
}

File::~File() { Close(); }

File File::OpenRead(std::u16string_view path, Share share, FileError* error) {
    File file;
    const DWORD shareMode = share == Share::ReadWrite ? (FILE_SHARE_READ | FILE_SHARE_WRITE) : FILE_SHARE_READ;
    const HANDLE h = CreateFileW(win32::Terminated(path).c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    Report(error, h == INVALID_HANDLE_VALUE ? FromWin32(GetLastError()) : FileError::None);
    file.handle_ = FromHandle(h);
    return file;
}

File File::CreateNew(std::u16string_view path, FileError* error) {
    File file;
    const HANDLE h = CreateFileW(win32::Terminated(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    Report(error, h == INVALID_HANDLE_VALUE ? FromWin32(GetLastError()) : FileError::None);
    file.handle_ = FromHandle(h);
    return file;
}

bool File::IsOpen() const { return handle_ != -1; }

std::optional<std::uint64_t> File::Size() const {
    LARGE_INTEGER size;
    if (!IsOpen() || !GetFileSizeEx(AsHandle(handle_), &size)) return std::nullopt;
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool File::Read(void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (!IsOpen()) return false;
    char* out = static_cast<char*>(buffer);
    while (got < size) {
        const DWORD ask = size - got > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - got);
        DWORD n = 0;
        if (!ReadFile(AsHandle(handle_), out + got, ask, &n, nullptr)) return got > 0;
        if (n == 0) break;
        got += n;
    }
    return true;
}

bool File::Write(const void* buffer, std::size_t size) {
    if (!IsOpen()) return false;
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const DWORD ask = size - done > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - done);
        DWORD n = 0;
        if (!WriteFile(AsHandle(handle_), in + done, ask, &n, nullptr) || n != ask) return false;
        done += n;
    }
    return true;
}

File::ChunkResult File::CopyTo(File& target, void* buffer, std::size_t size, std::size_t& copied) {
    copied = 0;
    if (!Read(buffer, size, copied)) return ChunkResult::ReadFailed;
    if (copied == 0) return ChunkResult::EndOfFile;
    return target.Write(buffer, copied) ? ChunkResult::Copied : ChunkResult::WriteFailed;
}

bool File::SetTimes(const FileTimes& times) {
    if (!IsOpen()) return false;
    const FILETIME c = ToFileTime(times.creation), a = ToFileTime(times.lastAccess), w = ToFileTime(times.lastWrite);
    return SetFileTime(AsHandle(handle_), &c, &a, &w) != 0;
}

bool File::Close() {
    if (handle_ == -1) return true;
    const bool closed = CloseHandle(AsHandle(handle_)) != 0;
    handle_ = -1;
    return closed;
}

bool RemoveFile(std::u16string_view path) { return DeleteFileW(win32::Terminated(path).c_str()) != 0; }

FileError RenameFile(std::u16string_view from, std::u16string_view to, bool replace) {
    if (MoveFileExW(win32::Terminated(from).c_str(), win32::Terminated(to).c_str(),
                    replace ? MOVEFILE_REPLACE_EXISTING : 0)) {
        return FileError::None;
    }
    return FromWin32(GetLastError());
}

std::uint32_t FileAttributes(std::u16string_view path) { return GetFileAttributesW(win32::Terminated(path).c_str()); }

std::optional<FileTimes> GetFileTimes(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(win32::Terminated(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    FileTimes times;
    times.creation = FromFileTime(data.ftCreationTime);
    times.lastAccess = FromFileTime(data.ftLastAccessTime);
    times.lastWrite = FromFileTime(data.ftLastWriteTime);
    return times;
}

std::uint32_t UnixMode(std::u16string_view) { return 0; }

}  // namespace platform
