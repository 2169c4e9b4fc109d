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

// One listing converts its times through one FindRecordTimes, which asks the
// zone only where a quarter hour could hold a change. A zone whose spring
// change falls inside a quarter hour (01:07 UTC), times fed in the order that
// would catch a converter reusing an offset across it.
TEST(FindRecordTimes, ChangeInsideAQuarterHour) {
    const test::TimeZone zone("XST-1XDT,M3.5.0/2:07,M10.5.0/3");
    struct Step {
        const char* what;
        std::uint64_t utc;
        std::uint64_t wallClock;
    };
    const Step steps[] = {
        {"01:00:00Z, before the change: UTC+1", 133563204000000000ull, 133563240000000000ull},
        {"01:01:00Z, the same quarter and offset", 133563204600000000ull, 133563240600000000ull},
        {"01:06:59Z, last second before", 133563208190000000ull, 133563244190000000ull},
        {"01:07:00Z, the change: UTC+2", 133563208200000000ull, 133563280200000000ull},
        {"01:14:59Z, end of that quarter", 133563212990000000ull, 133563284990000000ull},
        {"01:00:30Z, back before it", 133563204300000000ull, 133563240300000000ull},
        {"01:15:00Z, a quarter all in summer", 133563213000000000ull, 133563285000000000ull},
        {"01:15:01Z", 133563213010000000ull, 133563285010000000ull},
        {"01:29:59Z, known without asking", 133563221990000000ull, 133563293990000000ull},
        {"fractions stay", 133563221990000001ull, 133563293990000001ull},
        {"no time stays no time", 0, 0},
        {"01:06:59Z again, after the summer quarter", 133563208190000000ull, 133563244190000000ull},
    };
    platform::FindRecordTimes times;
    for (const Step& step : steps) {
#ifdef _WIN32
        EXPECT_EQ(times.Of(step.utc), step.utc) << step.what;
#else
        EXPECT_EQ(times.Of(step.utc), step.wallClock) << step.what;
#endif
    }
}

TEST(FindRecordTime, IsUtcInUtc) {
    const test::TimeZone zone("UTC");
    EXPECT_EQ(platform::FindRecordTime(133643088000000000ull), 133643088000000000ull);
}

}  // namespace
