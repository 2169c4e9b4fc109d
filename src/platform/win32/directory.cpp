#include "platform/platform.h"
#include "platform/win32/file_time.h"
#include "platform/win32/windows_includes.h"

#include <cstring>
#include <cwchar>

namespace platform {
namespace {

using win32::FromFileTime;

struct FindCloser {
    HANDLE handle;
    ~FindCloser() { FindClose(handle); }
};

}  // namespace

EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(DirEntry&)>& onEntry) {
    std::wstring pattern = win32::Terminated(folder);
    pattern += L"\\*";
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileW(pattern.c_str(), &data);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND ? EnumerateResult::NothingMatched : EnumerateResult::Failed;
    }
    const FindCloser closer{handle};

    DirEntry entry;
    do {
        entry.name = win32::FromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH));
        entry.attributes = data.dwFileAttributes;
        entry.times.creation = FromFileTime(data.ftCreationTime);
        entry.times.lastAccess = FromFileTime(data.ftLastAccessTime);
        entry.times.lastWrite = FromFileTime(data.ftLastWriteTime);
        entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.reserved0 = data.dwReserved0;
        entry.reserved1 = data.dwReserved1;
        onEntry(entry);
    } while (FindNextFileW(handle, &data));
    return EnumerateResult::Listed;
}

void ForEachNameLike(std::u16string_view folder, std::u16string_view pattern,
                     const std::function<void(const std::u16string&)>& onName) {
    std::u16string search(folder);
    search += u'\\';
    search += pattern;
    WIN32_FIND_DATAW data;
    const HANDLE handle = FindFirstFileExW(win32::FilePath(search).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (handle == INVALID_HANDLE_VALUE) return;
    const FindCloser closer{handle};
    do onName(win32::FromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH)));
    while (FindNextFileW(handle, &data));
}

}  // namespace platform
