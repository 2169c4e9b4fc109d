/*
 * Splits a 100 ns count since 1601 into calendar fields by way of Unix seconds.
 */
#include <time.h>

#include "platform/posix/file_facts.h"
#include "platform/program.h"

namespace seedcraft::platform {

std::optional<LocalTime> ShownTimeOf(std::uint64_t recordTime) {
    using posix::kUnixEpochAsFileTime;
    // The subtraction below is unsigned: an earlier time would wrap to a huge one.
    if (recordTime < kUnixEpochAsFileTime) return std::nullopt;
    const time_t seconds = static_cast<time_t>((recordTime - kUnixEpochAsFileTime) / posix::kFileTimeUnitsPerSecond);
    tm t{};
    // Already local: broken down without a zone.
    if (gmtime_r(&seconds, &t) == nullptr) return std::nullopt;
    // A tm year of 124 and month 0 become 2024 and 1. Milliseconds need no epoch subtracted, as it
    // is a whole number of seconds.
    return LocalTime{static_cast<std::uint16_t>(t.tm_year + 1900), static_cast<std::uint16_t>(t.tm_mon + 1),
                     static_cast<std::uint16_t>(t.tm_wday),        static_cast<std::uint16_t>(t.tm_mday),
                     static_cast<std::uint16_t>(t.tm_hour),        static_cast<std::uint16_t>(t.tm_min),
                     static_cast<std::uint16_t>(t.tm_sec),         static_cast<std::uint16_t>(recordTime / 10000 % 1000)};
}

}  // namespace seedcraft::platform
