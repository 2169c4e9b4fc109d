/*
 * Reads the Windows clock, as local calendar fields or as a UTC count, and has the system name
 * months and days in the user's language. The two forms are independent: FormatDateName takes the
 * local fields, while find records carry the UTC count.
 */
#include "platform/clock.h"

#include "platform/text.h"
#include "platform/win32/file_time.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

LocalTime LocalTimeNow() {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDayOfWeek, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

std::uint64_t UtcNowFileTime() {
    FILETIME ft{};
    ::GetSystemTimeAsFileTime(&ft);
    return win32::FromFileTime(ft);
}

// Find records hold UTC on Windows, so the time passes through unchanged.
std::uint64_t FindRecordTime(std::uint64_t utc) { return utc; }
std::uint64_t FindRecordTimes::Of(std::uint64_t utc) { return utc; }

std::u16string FormatDateName(const LocalTime& time, DateName which) {
    const wchar_t* picture = L"MMMM";
    switch (which) {
        case DateName::FullMonth: picture = L"MMMM"; break;
        case DateName::AbbreviatedMonth: picture = L"MMM"; break;
        case DateName::FullDay: picture = L"dddd"; break;
        case DateName::AbbreviatedDay: picture = L"ddd"; break;
    }
    // Filled by position: the day of the week stands between month and day. A date the system
    // rejects gives an empty name.
    const SYSTEMTIME st{time.year, time.month, time.dayOfWeek, time.day,
                        time.hour, time.minute, time.second, time.milliseconds};
    wchar_t buffer[128];
    // No locale name: the user's default locale. The count includes the NUL.
    const int written = ::GetDateFormatEx(nullptr, 0, &st, picture, buffer, 128, nullptr);
    if (written <= 0) return {};
    return win32::FromWide(buffer, static_cast<std::size_t>(written - 1));
}

}  // namespace seedcraft::platform
