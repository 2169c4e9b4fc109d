// Times handed to the host in find records: UTC on Windows, local wall-clock
// time natively, with the offset of the instant itself.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/platform.h"
#include "support/time_zone.h"

using namespace seedcraft;

namespace {

struct Case {
    const char* what;
    std::uint64_t utc;
    std::uint64_t berlinWallClock;
};

// 100-nanosecond units since 1601, worked out by hand from the dates.
constexpr Case kCases[] = {
    {"summer: UTC+2", 133643088000000000ull /* 2024-07-01 12:00:00Z */, 133643160000000000ull},
    {"winter: UTC+1", 133775280000000000ull /* 2024-12-01 12:00:00Z */, 133775316000000000ull},
    {"last second before the spring change", 133563203990000000ull /* 2024-03-31 00:59:59Z */,
     133563239990000000ull},
    {"the change itself", 133563204000000000ull /* 2024-03-31 01:00:00Z */, 133563276000000000ull},
    {"before 1970", 113288544000000000ull /* 1960-01-01 00:00:00Z */, 113288580000000000ull},
    {"fractions of a second stay", 133775280001234567ull, 133775316001234567ull},
    {"no time stays no time", 0, 0},
};

TEST(FindRecordTime, FollowsTheZoneNativelyAndStaysUtcOnWindows) {
    const test::TimeZone zone("Europe/Berlin");
    for (const Case& c : kCases) {
#ifdef _WIN32
        EXPECT_EQ(platform::FindRecordTime(c.utc), c.utc) << c.what;
#else
        EXPECT_EQ(platform::FindRecordTime(c.utc), c.berlinWallClock) << c.what;
#endif
    }
}

TEST(FindRecordTime, IsUtcInUtc) {
    const test::TimeZone zone("UTC");
    EXPECT_EQ(platform::FindRecordTime(133643088000000000ull), 133643088000000000ull);
}

}  // namespace
