/*
 * Lists what a folder holds through the system's find calls, handing each match to a callback as
 * it is found. Both functions work alike: opening the search already fills the record with the
 * first match, so the callback runs before the next one is asked for. EnumerateDirectory passes
 * whole entries and reports why a search could not start; ForEachNameLike passes bare names and
 * simply calls nothing then.
 */
#include "platform/directory.h"

#include <cstring>
#include <cwchar>

#include "platform/common/file_error.h"
#include "platform/text.h"
#include "platform/win32/file_time.h"
#include "platform/win32/scoped_handle.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

using win32::FromFileTime;

}  // namespace

EnumerateResult EnumerateDirectory(std::u16string_view folder, const std::function<void(DirEntry&)>& onEntry,
                                   FileError* error) {
    std::wstring pattern = win32::Terminated(folder);
    pattern += L"\\*";
    WIN32_FIND_DATAW data;
    const win32::ScopedFind search = win32::OwnFind(win32::sys::FindFirst(pattern.c_str(), &data));
    if (!search) {
        const DWORD code = GetLastError();
        if (code == ERROR_FILE_NOT_FOUND) {
            ReportError(error, FileError::None);
            return EnumerateResult::NothingMatched;
        }
        ReportError(error, FileErrorFromSystem(code));
        return EnumerateResult::Failed;
    }
    ReportError(error, FileError::None);

    // One entry serves the whole listing and its fields are filled again each round, so a callback
    // that wants to keep anything must copy or move it out.
    DirEntry entry;
    do {
        entry.name = win32::FromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH));
        entry.attributes = data.dwFileAttributes;
        entry.times.creation = FromFileTime(data.ftCreationTime);
        entry.times.lastAccess = FromFileTime(data.ftLastAccessTime);
        entry.times.lastWrite = FromFileTime(data.ftLastWriteTime);
        // Widened before the shift, as a 32-bit value cannot be shifted by 32: high 1 and low 5
        // give 4294967301.
        entry.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entry.reserved0 = data.dwReserved0;
        entry.reserved1 = data.dwReserved1;
        onEntry(entry);
    } while (win32::sys::FindNext(search.get(), &data));
    return EnumerateResult::Listed;
}

void ForEachNameLike(std::u16string_view folder, std::u16string_view pattern,
                     const std::function<void(const std::u16string&)>& onName) {
    std::u16string search(folder);
    search += u'\\';
    search += pattern;
    WIN32_FIND_DATAW data;
    const win32::ScopedFind found = win32::OwnFind(win32::sys::FindFirstEx(win32::FilePath(search).c_str(), &data));
    if (!found) return;
    do onName(win32::FromWide(data.cFileName, wcsnlen(data.cFileName, MAX_PATH)));
    while (win32::sys::FindNext(found.get(), &data));
}

}  // namespace seedcraft::platform
