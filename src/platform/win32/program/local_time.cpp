/*
 * Converts a UTC file time into local calendar fields, or gives no value if either conversion
 * fails.
 */
#include "platform/program.h"
#include "platform/win32/file_time.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

std::optional<LocalTime> ShownTimeOf(std::uint64_t recordTime) {
    const FILETIME utc = win32::ToFileTime(recordTime);
    FILETIME local;
    SYSTEMTIME t;
    // The first call applies the offset in force now, so a summer time shown in winter gets the
    // winter offset.
    if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return std::nullopt;
    return LocalTime{t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace seedcraft::platform
