#include "platform/files.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/common/file_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "platform/win32/file_time.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

FileError FromWin32(DWORD e) { return FileErrorFromSystem(e); }

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
std::intptr_t FromHandle(HANDLE h) { return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h); }

using win32::FromFileTime;
using win32::ToFileTime;

static_assert(kAttributeReadOnly == FILE_ATTRIBUTE_READONLY && kAttributeHidden == FILE_ATTRIBUTE_HIDDEN &&
              kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY && kAttributeNormal == FILE_ATTRIBUTE_NORMAL &&
              kInvalidAttributes == INVALID_FILE_ATTRIBUTES);

}  // namespace

FileError FileErrorFromSystem(std::uint32_t code) {
    switch (code) {
        case ERROR_SUCCESS: return FileError::None;
        case ERROR_FILE_NOT_FOUND: return {FileError::NotFound, code};
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
        case ERROR_DIRECTORY: return {FileError::PathNotFound, code};
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION: return {FileError::AccessDenied, code};
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS: return {FileError::AlreadyExists, code};
        case ERROR_FILENAME_EXCED_RANGE: return {FileError::NameTooLong, code};
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return {FileError::NoSpace, code};
        default: return {FileError::Other, code};
    }
}

File File::OpenRead(std::u16string_view path, Share share, FileError* error) {
    File file;
    const DWORD shareMode = share == Share::ReadWrite ? (FILE_SHARE_READ | FILE_SHARE_WRITE) : FILE_SHARE_READ;
    const HANDLE h =
        win32::sys::Open(win32::FilePath(path).c_str(), GENERIC_READ, shareMode, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    ReportError(error, h == INVALID_HANDLE_VALUE ? FromWin32(GetLastError()) : FileError::None);
    file.handle_ = FromHandle(h);
    return file;
}

File File::CreateNew(std::u16string_view path, FileError* error, std::uint32_t) {
    File file;
    // DELETE: a new file may take its final name through its own handle.
    const HANDLE h = win32::sys::Open(win32::FilePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL);
    ReportError(error, h == INVALID_HANDLE_VALUE ? FromWin32(GetLastError()) : FileError::None);
    file.handle_ = FromHandle(h);
    return file;
}

File File::CreateUnnamed() {
    File file;
    wchar_t folder[MAX_PATH + 1];
    wchar_t name[MAX_PATH];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"sc", 0, name) == 0) return file;
    const HANDLE h = win32::sys::Open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE);
    if (h == INVALID_HANDLE_VALUE) DeleteFileW(name);
    file.handle_ = FromHandle(h);
    return file;
}

File File::OpenInPlace(std::u16string_view path, FileError* error) {
    File file;
    const HANDLE h = win32::sys::Open(win32::FilePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    ReportError(error, h == INVALID_HANDLE_VALUE ? FromWin32(GetLastError()) : FileError::None);
    file.handle_ = FromHandle(h);
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        file.Close();
        ReportError(error, {FileError::AccessDenied, ERROR_ACCESS_DENIED});
    }
    return file;
}

File File::OpenUnheld(std::u16string_view path, FileError* error, bool* held) {
    if (held != nullptr) *held = false;
    File file;
    // Sharing nothing: refused while the writer's handle, which shares
    // nothing either, is open, and closed to everyone else from now on.
    const HANDLE h = win32::sys::Open(win32::FilePath(path).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, 0,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (held != nullptr) *held = code == ERROR_SHARING_VIOLATION;
        ReportError(error, FromWin32(code));
        return file;
    }
    file.handle_ = FromHandle(h);
    if (GetFileType(h) != FILE_TYPE_DISK) {
        file.Close();
        ReportError(error, {FileError::AccessDenied, ERROR_ACCESS_DENIED});
        return file;
    }
    ReportError(error, FileError::None);
    return file;
}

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
        if (!win32::sys::Read(AsHandle(handle_), out + got, ask, &n)) return got > 0;
        if (n == 0) break;
        got += n;
    }
    return true;
}

bool File::ReadAt(std::uint64_t offset, void* buffer, std::size_t size, std::size_t& got) {
    got = 0;
    if (!IsOpen()) return false;
    // A read at an offset moves the position of a handle opened for
    // synchronous reads, so the position is put back afterwards.
    LARGE_INTEGER zero{}, position{};
    if (!SetFilePointerEx(AsHandle(handle_), zero, &position, FILE_CURRENT)) return false;
    char* out = static_cast<char*>(buffer);
    bool ok = true;
    while (got < size) {
        const std::uint64_t at = offset + got;
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        const DWORD ask = size - got > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - got);
        DWORD n = 0;
        if (!win32::sys::Read(AsHandle(handle_), out + got, ask, &n, &where)) {
            // Reading at or past the end is the end of the file, not a failure.
            ok = GetLastError() == ERROR_HANDLE_EOF || got > 0;
            break;
        }
        if (n == 0) break;
        got += n;
    }
    return SetFilePointerEx(AsHandle(handle_), position, nullptr, FILE_BEGIN) && ok;
}

bool File::Write(const void* buffer, std::size_t size) {
    if (!IsOpen()) return false;
    const char* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const DWORD ask = size - done > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size - done);
        DWORD n = 0;
        if (!win32::sys::Write(AsHandle(handle_), in + done, ask, &n)) return false;
        if (n == 0) {
            // Nothing taken and no error: the disk has no room left.
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        // A write that took only a part is followed by one for the rest.
        done += n;
    }
    return true;
}

bool File::Seek(std::uint64_t offset) {
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    return IsOpen() && SetFilePointerEx(AsHandle(handle_), distance, nullptr, FILE_BEGIN) != 0;
}

bool File::TruncateHere() { return IsOpen() && win32::sys::Truncate(AsHandle(handle_)) != 0; }

bool File::Reserve(std::uint64_t size) {
    if (!IsOpen()) return false;
    // The room of the file's own bytes is taken already, and an allocation
    // below its end would cut the file to it: only a file that grows asks.
    if (size == 0) return true;
    const std::optional<std::uint64_t> now = Size();
    if (!now) return false;
    if (size <= *now) return true;
    if (win32::sys::Reserve(AsHandle(handle_), size)) return true;
    // The file system cannot reserve (or not this way): nothing was taken.
    const DWORD error = GetLastError();
    return error == ERROR_INVALID_PARAMETER || error == ERROR_INVALID_FUNCTION || error == ERROR_NOT_SUPPORTED ||
           error == ERROR_CALL_NOT_IMPLEMENTED;
}

// The handle of a new file shares nothing: no other process can open it
// until it is closed, which is the sign OpenUnheld looks for.
bool File::HoldAsWriter() { return IsOpen(); }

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

std::optional<FileTimes> File::Times() const {
    FILETIME c, a, w;
    if (!IsOpen() || !GetFileTime(AsHandle(handle_), &c, &a, &w)) return std::nullopt;
    return FileTimes{FromFileTime(c), FromFileTime(a), FromFileTime(w)};
}

std::optional<std::uint32_t> File::UnixMode() const { return std::nullopt; }

bool File::Flush() { return IsOpen() && win32::sys::Flush(AsHandle(handle_)) != 0; }

bool File::Close() {
    if (handle_ == -1) return true;
    const bool closed = win32::sys::Close(AsHandle(handle_)) != 0;
    handle_ = -1;
    return closed;
}

bool RemoveFile(std::u16string_view path) { return win32::sys::Remove(win32::FilePath(path).c_str()) != 0; }

namespace {

// Attributes a file may be given; read-only targets are refused before this.
constexpr DWORD kCarriedAttributes = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED | FILE_ATTRIBUTE_TEMPORARY |
                                     FILE_ATTRIBUTE_OFFLINE;

FileTimes TimesOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return FileTimes{FromFileTime(data.ftCreationTime), FromFileTime(data.ftLastAccessTime),
                     FromFileTime(data.ftLastWriteTime)};
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

FileError Replace(const std::wstring& staged, DWORD stagedAttributes, const std::wstring& target,
                  const std::wstring& backup) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return win32::sys::Move(staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? FileError::None
                   : FromWin32(GetLastError());
    }
    // What MoveFileExW answers for a folder in the way.
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {FileError::AccessDenied, ERROR_ACCESS_DENIED};
    // ReplaceFileW merges these itself; given beforehand they also survive
    // where it only renames. Most files carry the same as a new one, and
    // each change of attributes is a round trip to the file system.
    if ((attributes & kCarriedAttributes) != (stagedAttributes & kCarriedAttributes)) {
        SetFileAttributesW(staged.c_str(), (attributes & kCarriedAttributes) | FILE_ATTRIBUTE_NORMAL);
    }
    if (win32::sys::Replace(target.c_str(), staged.c_str(), backup.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS)) {
        win32::sys::Remove(backup.c_str());
        return FileError::None;
    }
    const DWORD error = GetLastError();
    // Gone since it was looked at: the new file simply takes the name.
    if (error == ERROR_FILE_NOT_FOUND && !Exists(target) && !Exists(backup)) {
        return win32::sys::Move(staged.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? FileError::None
                   : FromWin32(GetLastError());
    }
    // Half-way (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2): the old file waits under
    // the backup name and goes back to its own.
    if (!Exists(target) && Exists(backup)) win32::sys::Move(backup.c_str(), target.c_str(), 0);
    return FromWin32(error);
}

// A file moved or swapped in may not carry its own times: ReplaceFileW gives
// it the replaced file's creation time, and a name freed moments before
// passes its creation time on to the next file that takes it (file-name
// tunnelling). Set again only where they differ, which is rare.
void KeepTimes(const std::wstring& path, const FileTimes& times) {
    WIN32_FILE_ATTRIBUTE_DATA placed;
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &placed)) {
        const FileTimes now = TimesOf(placed);
        if (now.creation == times.creation && now.lastAccess == times.lastAccess && now.lastWrite == times.lastWrite) {
            return;
        }
    }
    const win32::ScopedHandle file = win32::OwnHandle(
        CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file) {
        const FILETIME c = ToFileTime(times.creation), a = ToFileTime(times.lastAccess), w = ToFileTime(times.lastWrite);
        SetFileTime(file.get(), &c, &a, &w);
    }
}

// The form of a full path that the file system's own calls take, or empty
// for a path given as a device.
std::wstring SystemName(const std::wstring& path) {
    if (path.rfind(L"\\\\?\\", 0) == 0) return L"\\??\\" + path.substr(4);
    if (path.rfind(L"\\\\.\\", 0) == 0) return {};
    std::wstring full(path.size() + MAX_PATH, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0 || length >= full.size()) return {};
    full.resize(length);
    if (full.size() >= 2 && full[0] == L'\\' && full[1] == L'\\') return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

}  // namespace

FileError PlaceFile(std::u16string_view staged, std::u16string_view target, bool replace,
                    std::u16string_view backup) {
    const std::wstring from = win32::FilePath(staged);
    const std::wstring to = win32::FilePath(target);
    WIN32_FILE_ATTRIBUTE_DATA data;
    const bool timed = GetFileAttributesExW(from.c_str(), GetFileExInfoStandard, &data) != 0;
    FileError error = FileError::None;
    if (!replace) {
        if (!win32::sys::Move(from.c_str(), to.c_str(), 0)) error = FromWin32(GetLastError());
    } else {
        error = Replace(from, timed ? data.dwFileAttributes : 0, to, win32::FilePath(backup));
    }
    if (error == FileError::None && timed) KeepTimes(to, TimesOf(data));
    return error;
}

bool FlushFolderOf(std::u16string_view path) {
    std::wstring folder = win32::FilePath(path);
    const std::size_t separator = folder.find_last_of(L"\\/");
    if (separator == std::wstring::npos) return false;
    // A drive's root keeps its separator: "C:" alone is the drive's current folder.
    folder.resize(separator == 0 || folder[separator - 1] == L':' ? separator + 1 : separator);
    // Only a handle with write access may be flushed, a folder's as a file's.
    // One step, as the caller sees it: opening the folder and flushing it.
    if (win32::sys::Fails(FileCall::FlushFolder)) return false;
    const win32::ScopedHandle h = win32::OwnHandle(CreateFileW(folder.c_str(), GENERIC_READ | GENERIC_WRITE,
                                                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                               nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return false;
    return FlushFileBuffers(h.get()) != 0;
}

namespace {

// The request that renames a file through its handle to `to` (a path as
// win32::FilePath gives it), without replacing; empty where the system's
// form of the name cannot be had (a device path). The whole record and the
// name after its first character: Windows may refuse a buffer smaller than
// the record, terminator room included.
std::vector<unsigned char> RenameRequest(const std::wstring& to) {
    const std::wstring name = SystemName(to);
    if (name.empty()) return {};
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<unsigned char> request(sizeof(FILE_RENAME_INFO) + nameBytes, 0);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(request.data());
    rename->ReplaceIfExists = FALSE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(rename->FileName, name.data(), nameBytes);
    return request;
}

BOOL RenameThrough(HANDLE file, std::vector<unsigned char>& request) {
    return win32::sys::RenameByHandle(file, reinterpret_cast<FILE_RENAME_INFO*>(request.data()),
                                      static_cast<DWORD>(request.size()));
}

}  // namespace

FileError File::CloseAndPlaceAt(std::u16string_view currentPath, std::u16string_view target) {
    // Everything that needs memory comes first: once the file has its new
    // name, nothing may fail half-way.
    const std::wstring to = win32::FilePath(target);
    std::vector<unsigned char> request = RenameRequest(to);
    const std::optional<FileTimes> times = Times();

    // Renamed through its own handle, the file is not opened once more by
    // name, which under Wine is a good part of a small copy.
    if (!request.empty() && IsOpen() && RenameThrough(AsHandle(handle_), request)) {
        if (!Close()) {
            const FileError closing{FileError::Other, GetLastError()};
            // A write the file system could only report now: the name was
            // free, and it is again.
            win32::sys::Remove(to.c_str());
            return closing;
        }
        if (times) KeepTimes(to, *times);
        return FileError::None;
    }
    const DWORD error = GetLastError();
    if (!Close()) return {FileError::Other, GetLastError()};
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return {FileError::AlreadyExists, error};
    // Not to be renamed through a handle here: by name, as a move does.
    return PlaceFile(currentPath, target, false, u"");
}

// Only through the handle: it shares nothing, so no rename by name could
// reach the file while it is open.
FileError File::RenameOpen(std::u16string_view, std::u16string_view target) {
    if (!IsOpen()) return {FileError::Other, ERROR_INVALID_HANDLE};
    std::vector<unsigned char> request = RenameRequest(win32::FilePath(target));
    if (request.empty()) return {FileError::PathNotFound, ERROR_INVALID_NAME};
    if (RenameThrough(AsHandle(handle_), request)) return FileError::None;
    return FromWin32(GetLastError());
}

bool File::RemoveOpen(std::u16string_view) { return IsOpen() && win32::sys::RemoveByHandle(AsHandle(handle_)) != 0; }

FileFacts DescribeFile(std::u16string_view path, LinkCount linkCount) {
    FileFacts facts;
    facts.ownedByUs = true;
    facts.ownerCanBeKept = true;
    const std::wstring native = win32::FilePath(path);
    // The path's own entry (a link's, not what it leads to), without opening it.
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(native.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        facts.kind = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::Missing : FileKind::Other;
        if (facts.kind == FileKind::Other) facts.error = FromWin32(error);
        return facts;
    }
    const DWORD attributes = data.dwFileAttributes;
    facts.kind = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? FileKind::Other
                 : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? FileKind::Directory
                                                                  : FileKind::Regular;
    facts.readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    // As an open of such a file for writing is refused.
    if (facts.kind == FileKind::Other || (facts.readOnly && facts.kind == FileKind::Regular)) {
        facts.error = {FileError::AccessDenied, ERROR_ACCESS_DENIED};
    }
    facts.lastWrite = FromFileTime(data.ftLastWriteTime);
    if (facts.kind != FileKind::Regular || linkCount == LinkCount::NotWanted) return facts;

    // Only an open file tells how many names it has. The standard record
    // alone: the by-handle record also asks for the volume's serial number,
    // which under Wine costs more than all the rest of a small copy.
    const win32::ScopedHandle file = win32::OwnHandle(
        CreateFileW(native.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file) {
        // Gone since its attributes were read, or not to be opened at all.
        const DWORD error = GetLastError();
        facts.kind = error == ERROR_FILE_NOT_FOUND ? FileKind::Missing : FileKind::Other;
        if (facts.kind == FileKind::Other) facts.error = FromWin32(error);
        return facts;
    }
    FILE_STANDARD_INFO standard;
    if (!GetFileInformationByHandleEx(file.get(), FileStandardInfo, &standard, sizeof standard)) {
        facts.kind = FileKind::Other;
        facts.error = FromWin32(GetLastError());
        return facts;
    }
    facts.links = standard.NumberOfLinks;
    return facts;
}

std::optional<std::u16string> FinalPathOf(std::u16string_view path, FileError* error) {
    const std::wstring native = win32::FilePath(path);
    const DWORD attributes = GetFileAttributesW(native.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return std::u16string(path);
    }
    const win32::ScopedHandle file =
        win32::OwnHandle(CreateFileW(native.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file) {
        ReportError(error, FromWin32(GetLastError()));
        return std::nullopt;
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = GetFinalPathNameByHandleW(file.get(), final.data(), static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= final.size()) {
        ReportError(error, length == 0 ? FromWin32(GetLastError()) : FileError(FileError::Other));
        return std::nullopt;
    }
    return win32::FromWide(final.data(), length);
}

std::uint32_t FileAttributes(std::u16string_view path) { return GetFileAttributesW(win32::FilePath(path).c_str()); }

std::optional<FileTimes> GetFileTimes(std::u16string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(win32::FilePath(path).c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return TimesOf(data);
}

std::optional<FileIdentity> IdentityOf(std::u16string_view path) {
    // No access asked: only what the file is, not what it holds.
    const win32::ScopedHandle file = win32::OwnHandle(
        CreateFileW(win32::FilePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!file || !GetFileInformationByHandle(file.get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::uint32_t UnixMode(std::u16string_view) { return 0; }

}  // namespace seedcraft::platform
