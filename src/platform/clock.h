// The clocks, and the names of months and days in the user's language.
#pragma once

#include <cstdint>
#include <string>

namespace seedcraft::platform {

// Local wall-clock time broken down like SYSTEMTIME.
struct LocalTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1-12
    std::uint16_t dayOfWeek = 0;  // 0 = Sunday
    std::uint16_t day = 0;        // 1-31
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

LocalTime LocalTimeNow();

// Now as 100-nanosecond intervals since 1601-01-01 00:00 UTC.
std::uint64_t UtcNowFileTime();

// A UTC file time as the host's find records carry it. Windows hosts read UTC:
// unchanged. Hosts on Linux show the record's time as local wall-clock time
// without converting it, so natively the zone's offset at that instant is
// added (a summer date gets the summer offset, as the host's own panels show
// it). Zero, "no time", stays zero.
std::uint64_t FindRecordTime(std::uint64_t utc);

// FindRecordTime for the many times of one listing. Natively each conversion
// asks the time zone; rows share seconds and quarter hours (times set to now
// and one second apart, a folder filled at once), and no zone changes its
// offset twice within a quarter hour, so once a quarter hour is known to keep
// one offset from its first second to its last, its times need no asking.
class FindRecordTimes {
public:
    std::uint64_t Of(std::uint64_t utc);

private:
    bool known_ = false;
    bool wholeQuarter_ = false;
    std::int64_t quarter_ = 0;
    std::int64_t second_ = 0;
    std::int64_t offset_ = 0;
};

// ---- Localised date names ------------------------------------------------

enum class DateName { FullMonth, AbbreviatedMonth, FullDay, AbbreviatedDay };

// The name in the user's locale (Windows: GetDateFormatEx pictures "MMMM",
// "MMM", "dddd", "ddd"; natively: LC_TIME of the environment). Empty when it
// cannot be formatted or would not fit in 128 code units.
std::u16string FormatDateName(const LocalTime& time, DateName which);

}  // namespace seedcraft::platform
