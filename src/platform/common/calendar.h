// The proleptic Gregorian calendar as plain arithmetic: what a date's day of
// the week or a month's length is, with no time zone and no system call, so
// that every platform answers alike.
#pragma once

#include <cstdint>

namespace seedcraft::platform::calendar {

constexpr bool IsLeapYear(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Month 1-12.
constexpr unsigned DaysInMonth(std::int64_t year, unsigned month) {
    constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 (negative before it); the year may be any value.
constexpr std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    // Counted in eras of 400 years that begin on 1 March, so that the leap
    // day ends its year.
    const std::int64_t y = month <= 2 ? year - 1 : year;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;  // 1-12
    unsigned day;    // 1-31
};

constexpr CivilDate CivilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = static_cast<unsigned>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// 0 = Sunday, as SYSTEMTIME counts; 1970-01-01 was a Thursday.
constexpr unsigned DayOfWeek(std::int64_t days) {
    const std::int64_t weekday = (days + 4) % 7;
    return static_cast<unsigned>(weekday < 0 ? weekday + 7 : weekday);
}

// The ISO 8601 week of a day: weeks begin on Monday, and week 1 of a year is
// the one that holds its first Thursday, so a week belongs wholly to the year
// of its Thursday.
struct IsoWeekDate {
    std::int64_t year;
    unsigned week;     // 1-53
    unsigned weekday;  // 1 = Monday, 7 = Sunday
};

constexpr IsoWeekDate IsoWeekOf(std::int64_t days) {
    const unsigned weekday = (DayOfWeek(days) + 6) % 7 + 1;
    const std::int64_t thursday = days + 4 - static_cast<std::int64_t>(weekday);
    const std::int64_t year = CivilFromDays(thursday).year;
    return {year, static_cast<unsigned>((thursday - DaysFromCivil(year, 1, 1)) / 7 + 1), weekday};
}

}  // namespace seedcraft::platform::calendar
