/*
 * Checks the month and day names the platform layer gives for a date, and its local clock, against
 * independent sources. On Windows the names are compared with the system formatter's answer for
 * the same date; elsewhere the locale is pinned to C and they are compared with fixed English
 * words. The clock test runs on both and compares with the C library.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "fixture.h"
#include "platform/platform.h"
#include "support/scoped_env.h"

#ifdef _WIN32
#include <windows.h>
#endif

using namespace seedcraft;

namespace {

using platform::DateName;

std::string Utf8(std::u16string_view text) { return platform::WideToUtf8(text); }

#ifdef _WIN32

// The platform's own answer for the same date and picture.
std::u16string Reference(const platform::LocalTime& t, const wchar_t* picture) {
    // SYSTEMTIME places the weekday before the day of the month; swapping the two would still
    // compile.
    const SYSTEMTIME st{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds};
    wchar_t buffer[128];
    const int written = GetDateFormatEx(nullptr, 0, &st, picture, buffer, 128, nullptr);
    if (written <= 0) return {};
    // The count includes the terminating null, so one is taken off; wchar_t has 16 bits on
    // Windows, which lets the buffer be read as UTF-16.
    return std::u16string(reinterpret_cast<const char16_t*>(buffer), static_cast<std::size_t>(written - 1));
}

void ExpectSameNames(const platform::LocalTime& t) {
    const std::u16string full = Reference(t, L"MMMM");
    // Without this, a failed reference and an empty result would compare equal.
    ASSERT_FALSE(full.empty());
    EXPECT_EQ(Utf8(platform::FormatDateName(t, DateName::FullMonth)), Utf8(full));
    EXPECT_EQ(Utf8(platform::FormatDateName(t, DateName::AbbreviatedMonth)), Utf8(Reference(t, L"MMM")));
    EXPECT_EQ(Utf8(platform::FormatDateName(t, DateName::FullDay)), Utf8(Reference(t, L"dddd")));
    EXPECT_EQ(Utf8(platform::FormatDateName(t, DateName::AbbreviatedDay)), Utf8(Reference(t, L"ddd")));
}

TEST(DateNames, AgreeWithThePlatformFormatter) {
    ExpectSameNames(test::kTuesday);
    for (std::uint16_t month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        // Weekday 0 is passed for every month although only 1 January and 1 October 2023 are
        // Sundays, so the names must follow the date.
        ExpectSameNames(platform::LocalTime{2023, month, 0, 1, 9, 0, 0, 0});
    }
    // 2024-01-07 is a Sunday: one week runs through every day name.
    for (std::uint16_t day = 7; day <= 13; ++day) {
        SCOPED_TRACE(day);
        ExpectSameNames(platform::LocalTime{2024, 1, static_cast<std::uint16_t>(day - 7), day, 9, 0, 0, 0});
    }
}

#else

// LC_TIME comes from the environment; pinned to C for known names.
class DateNames : public ::testing::Test {
protected:
    // LC_ALL outranks LC_TIME and LANG, so this one variable is enough.
    test::ScopedEnv cLocale_{"LC_ALL", "C"};
};

TEST_F(DateNames, EnglishInTheCLocale) {
    struct Case {
        DateName which;
        const char* expected;
    };
    for (const Case& c : {Case{DateName::FullMonth, "March"}, Case{DateName::AbbreviatedMonth, "Mar"},
                          Case{DateName::FullDay, "Tuesday"}, Case{DateName::AbbreviatedDay, "Tue"}}) {
        EXPECT_EQ(Utf8(platform::FormatDateName(test::kTuesday, c.which)), c.expected);
    }
    const platform::LocalTime december{2023, 12, 0, 31, 0, 0, 0, 0};
    EXPECT_EQ(Utf8(platform::FormatDateName(december, DateName::FullMonth)), "December");
    EXPECT_EQ(Utf8(platform::FormatDateName(december, DateName::FullDay)), "Sunday");
}

TEST_F(DateNames, DayOfWeekComesFromTheDateAndBadDatesGiveNothing) {
    platform::LocalTime wrongWeekday = test::kTuesday;
    // 5 stands for Friday, but 5 March 2024 is a Tuesday, and the date wins.
    wrongWeekday.dayOfWeek = 5;
    EXPECT_EQ(Utf8(platform::FormatDateName(wrongWeekday, DateName::FullDay)), "Tuesday");
    // The whole date is validated even when only the month is asked for: 29 February 2023 gives no
    // name although its month exists.
    for (const platform::LocalTime& bad :
         {platform::LocalTime{2024, 13, 0, 1, 0, 0, 0, 0}, platform::LocalTime{2024, 0, 0, 1, 0, 0, 0, 0},
          platform::LocalTime{2023, 2, 0, 29, 0, 0, 0, 0}, platform::LocalTime{2024, 4, 0, 31, 0, 0, 0, 0},
          platform::LocalTime{1600, 1, 0, 1, 0, 0, 0, 0}}) {
        EXPECT_EQ(platform::FormatDateName(bad, DateName::FullMonth), u"") << bad.year << "-" << bad.month;
    }
    EXPECT_EQ(Utf8(platform::FormatDateName(platform::LocalTime{2024, 2, 0, 29, 0, 0, 0, 0}, DateName::AbbreviatedDay)),
              "Thu");
}

#endif

TEST(LocalClock, AgreesWithTheCLibrary) {
    // Retried when the minute turns over between the readings.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const platform::LocalTime first = platform::LocalTimeNow();
        // Taken between two clock readings: equal minutes on both sides place it in the same
        // minute.
        const std::time_t now = std::time(nullptr);
        const platform::LocalTime second = platform::LocalTimeNow();
        if (first.minute != second.minute) continue;
        const std::tm* local = std::localtime(&now);
        ASSERT_NE(local, nullptr);
        // tm_year counts from 1900 and tm_mon from 0, so March 2024 is held as 124 and 2. Seconds
        // are not compared, as they may tick between readings.
        EXPECT_EQ(first.year, local->tm_year + 1900);
        EXPECT_EQ(first.month, local->tm_mon + 1);
        EXPECT_EQ(first.day, local->tm_mday);
        EXPECT_EQ(first.dayOfWeek, local->tm_wday);
        EXPECT_EQ(first.hour, local->tm_hour);
        EXPECT_EQ(first.minute, local->tm_min);
        return;
    }
}

}  // namespace
