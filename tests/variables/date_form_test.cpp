// Date forms, "$[YYYY-MM-DD +7d]", through the whole-text engine: every field
// and offset, the calendar's boundaries, UTC, and what is no form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "variables/date_form.h"
#include "variables/expand.h"

using namespace seedcraft;

namespace {

using platform::DateName;
using platform::LocalTime;

std::string Utf8(std::u16string_view text) { return platform::WideToUtf8(text); }

std::u16string Name(DateName which, const LocalTime& date) { return platform::FormatDateName(date, which); }

// A local time; UTC stays the fixture's unless given.
Moment At(std::uint16_t year, std::uint16_t month, std::uint16_t day, std::uint16_t hour = 14,
          std::uint16_t minute = 7, std::uint64_t utc = test::kTuesdayUtc) {
    return {{year, month, 0, day, hour, minute, 9, 42}, utc};
}

struct Case {
    std::u16string input;
    std::u16string expected;
    Moment moment = test::kTuesdayMoment;
};

class DateForm : public ::testing::Test {
protected:
    std::u16string Run(std::u16string_view text, const Moment& moment = test::kTuesdayMoment,
                       bool fileNameSafe = true) const {
        return ExpandVariables(text, moment, u"Invoices", resolver_, fileNameSafe);
    }

    void ExpectAll(const std::vector<Case>& cases) const {
        for (const Case& c : cases) {
            for (const bool fileNameSafe : {true, false}) {
                EXPECT_EQ(Utf8(Run(c.input, c.moment, fileNameSafe)), Utf8(c.expected))
                    << "input: " << Utf8(c.input) << (fileNameSafe ? " in a name" : " in a text");
            }
        }
    }

    VariableResolver resolver_ = MakeVariableResolver(test::SnapshotBuilder().EnvironmentBlock(test::kBlock).Build());
};

TEST_F(DateForm, EveryField) {
    const LocalTime tuesday = test::kTuesday;
    ExpectAll({
        {u"$[YYYY-MM-DD]", u"2024-03-05"},
        {u"$[YY|Y|M|D]", u"24|4|3|5"},
        {u"$[hh:mm:ss.fff]", u"14:07:09.042"},
        {u"$[h|m|s|ff|f]", u"14|7|9|04|0"},
        {u"$[MMMM|MMM|DDDD|DDD]", Name(DateName::FullMonth, tuesday) + u"|" + Name(DateName::AbbreviatedMonth, tuesday) +
                                      u"|" + Name(DateName::FullDay, tuesday) + u"|" +
                                      Name(DateName::AbbreviatedDay, tuesday)},
        // 2024-03-05 is in the week that began on Monday 4 March, the tenth.
        {u"$[WW|W|GGGG|GG|E]", u"10|10|2024|24|2"},
        {u"$[JJJ|J|Q]", u"065|65|1"},
        {u"$[II|I|AM|PM|am|pm]", u"02|2|PM|PM|pm|pm"},
        {u"$[II:mm AM]", u"12:30 AM", At(2024, 3, 5, 0, 30)},
        {u"$[II:mm AM]", u"12:00 PM", At(2024, 3, 5, 12, 0)},
        {u"$[I:mm am]", u"11:59 am", At(2024, 3, 5, 11, 59)},
        {u"$[JJJ|J|Q]", u"001|1|1", At(2024, 1, 1)},
        {u"$[JJJ|Q]", u"366|4", At(2024, 12, 31)},
        {u"$[JJJ|Q]", u"365|4", At(2023, 12, 31)},
        {u"$[Q]", u"2", At(2024, 6, 30)},
        {u"$[Q]", u"4", At(2024, 10, 1)},
        {u"$[Q]", u"3", At(2024, 7, 1)},
        {u"$[YYYY]", u"0987", At(987, 6, 1)},
    });
}

TEST_F(DateForm, LiteralTextAndQuotes) {
    ExpectAll({
        {u"Due $[D.M.YYYY] ok", u"Due 5.3.2024 ok"},
        {u"$[GGGG-'W'WW]", u"2024-W10"},
        {u"$['Q'Q YYYY]", u"Q1 2024"},
        {u"$[hh'h'mm]", u"14h07"},
        {u"$['it''s' YYYY]", u"it's 2024"},
        {u"$[YYYY''YY]", u"2024'24"},
        {u"$['' YYYY '']", u"' 2024 '"},
        {u"$[YYYY\u5e74M\u6708D\u65e5]", u"2024\u5e743\u67085\u65e5"},
        {u"$[YYYYMMDD]", u"20240305"},
        {u"$[ YYYY ]", u" 2024 "},
        {u"$[YYYY - MM]", u"2024 - 03"},
        // A literal "UTC" is quoted; unquoted it asks for UTC.
        {u"$[hh:mm 'UTC']", u"14:07 UTC"},
        {u"$[YYYY]$[MM]$YYYY", u"2024032024"},
    });
    // Literal text is the author's, in a name as in a text; only inserted names are made safe.
    EXPECT_EQ(Utf8(Run(u"$[hh:mm]")), "14:07");
}

TEST_F(DateForm, OffsetsMoveTheWholeDateAndTime) {
    ExpectAll({
        {u"$[YYYY-MM-DD +7d]", u"2024-03-12"},
        {u"$[YYYY-MM-DD +7D]", u"2024-03-12"},
        {u"$[YYYY-MM-DD -1w]", u"2024-02-27"},
        {u"$[YYYY-MM-DD +2W]", u"2024-03-19"},
        {u"$[YYYY-MM-DD hh:mm +90m]", u"2024-03-05 15:37"},
        {u"$[YYYY-MM-DD hh:mm +10h]", u"2024-03-06 00:07"},
        {u"$[YYYY-MM-DD hh:mm -15H]", u"2024-03-04 23:07"},
        {u"$[YYYY-MM-DD -1M]", u"2024-02-05"},
        {u"$[YYYY-MM-DD +10M]", u"2025-01-05"},
        {u"$[YYYY-MM-DD -3M]", u"2023-12-05"},
        {u"$[YYYY-MM-DD +1y]", u"2025-03-05"},
        {u"$[YYYY-MM-DD -1Y]", u"2023-03-05"},
        {u"$[YYYY-MM-DD +0d]", u"2024-03-05"},
        // Several, in the order written: the last day of this month.
        {u"$[YYYY-MM-DD +1M -1d]", u"2024-03-31", At(2024, 3, 1)},
        {u"$[YYYY-MM-DD +1M-1d]", u"2024-03-31", At(2024, 3, 1)},
        {u"$[YYYY-MM-DD   +1d    +1d  ]", u"2024-03-07"},
        // The fields follow the moved date.
        {u"$[DDDD +1d]", Name(DateName::FullDay, {2024, 3, 3, 6, 14, 7, 9, 42})},
        {u"$[MMMM -1M]", Name(DateName::FullMonth, {2024, 2, 1, 5, 14, 7, 9, 42})},
        {u"$[E WW +6d]", u"1 11"},
        // The next or the last weekday, never today: 5 March 2024 is a Tuesday.
        {u"$[YYYY-MM-DD +Mon]", u"2024-03-11"},
        {u"$[YYYY-MM-DD -Mon]", u"2024-03-04"},
        {u"$[YYYY-MM-DD +tue]", u"2024-03-12"},
        {u"$[YYYY-MM-DD -TUE]", u"2024-02-27"},
        {u"$[YYYY-MM-DD +Wed]", u"2024-03-06"},
        {u"$[YYYY-MM-DD -Sun]", u"2024-03-03"},
        {u"$[YYYY-MM-DD +Sat]", u"2024-03-09"},
        // The Monday of this week: from tomorrow, the last Monday.
        {u"$[YYYY-MM-DD +1d -Mon]", u"2024-03-04"},
        {u"$[YYYY-MM-DD +1d -Mon]", u"2024-03-04", At(2024, 3, 4)},
        {u"$[YYYY-MM-DD +Fri +1w]", u"2024-03-15"},
    });
}

TEST_F(DateForm, YearMonthEndAndLeapYearBoundaries) {
    ExpectAll({
        {u"$[YYYY-MM-DD hh:mm +45m]", u"2025-01-01 00:15", At(2024, 12, 31, 23, 30)},
        {u"$[YYYY-MM-DD -1d]", u"2024-12-31", At(2025, 1, 1)},
        {u"$[YYYY-MM-DD hh:mm -1m]", u"2024-12-31 23:59", At(2025, 1, 1, 0, 0)},
        {u"$[YYYY-MM -1M]", u"2024-12", At(2025, 1, 15)},
        {u"$[YYYY-MM-DD +1w]", u"2025-01-03", At(2024, 12, 27)},
        // Month and year steps keep the day where the month has it, else take its last.
        {u"$[YYYY-MM-DD +1M]", u"2023-02-28", At(2023, 1, 31)},
        {u"$[YYYY-MM-DD +1M]", u"2024-02-29", At(2024, 1, 31)},
        {u"$[YYYY-MM-DD +1M]", u"2024-06-30", At(2024, 5, 31)},
        {u"$[YYYY-MM-DD -1M]", u"2024-02-29", At(2024, 3, 31)},
        {u"$[YYYY-MM-DD +2M]", u"2024-03-31", At(2024, 1, 31)},
        {u"$[YYYY-MM-DD +1y]", u"2025-02-28", At(2024, 2, 29)},
        {u"$[YYYY-MM-DD +4y]", u"2028-02-29", At(2024, 2, 29)},
        {u"$[YYYY-MM-DD -1y]", u"2023-02-28", At(2024, 2, 29)},
        {u"$[YYYY-MM-DD +1d]", u"2024-02-29", At(2024, 2, 28)},
        {u"$[YYYY-MM-DD +1d]", u"2023-03-01", At(2023, 2, 28)},
        {u"$[YYYY-MM-DD +1d]", u"1900-03-01", At(1900, 2, 28)},
        {u"$[YYYY-MM-DD +1d]", u"2000-02-29", At(2000, 2, 28)},
        // The edges of the years a form shows.
        {u"$[YYYY-MM-DD +1d]", u"9999-12-31", At(9999, 12, 30)},
        {u"$[YYYY-MM-DD -1d]", u"0001-01-01", At(1, 1, 2)},
    });
}

TEST_F(DateForm, IsoWeeksAtTheTurnOfTheYear) {
    ExpectAll({
        // 2020 has 53 weeks; 2021 starts on a Friday, in the last week of 2020.
        {u"$[GGGG-'W'WW-E]", u"2020-W53-4", At(2020, 12, 31)},
        {u"$[GGGG-'W'WW-E]", u"2020-W53-5", At(2021, 1, 1)},
        {u"$[GGGG-'W'WW-E GG W]", u"2020-W53-7 20 53", At(2021, 1, 3)},
        {u"$[GGGG-'W'WW-E]", u"2021-W01-1", At(2021, 1, 4)},
        {u"$[GGGG-'W'WW-E +3d]", u"2021-W01-1", At(2021, 1, 1)},
        // A year that starts on a Thursday has its 1 January in week 1.
        {u"$[GGGG-'W'WW-E]", u"2026-W01-4", At(2026, 1, 1)},
        // The last days of December can belong to the next year's first week.
        {u"$[GGGG-'W'WW-E YYYY]", u"2025-W01-1 2024", At(2024, 12, 30)},
        {u"$[GGGG-'W'WW]", u"2015-W53", At(2015, 12, 31)},
        {u"$[GGGG-'W'W]", u"2016-W1", At(2016, 1, 4)},
    });
}

TEST_F(DateForm, UtcInsteadOfLocalTimePerForm) {
    // Half past midnight where the clock is an hour ahead: still yesterday in UTC.
    const std::uint64_t utc = 133541550000000000ull;  // 2024-03-05 23:30:00 UTC
    const Moment midnight{{2024, 3, 3, 6, 0, 30, 0, 0}, utc};
    ExpectAll({
        {u"$[hh:mm] $[hh:mm UTC]", u"14:07 13:07"},
        {u"$[hh:mm:ss.fff utc]", u"13:07:09.042"},
        {u"$[YYYY-MM-DD] $[YYYY-MM-DD UTC]", u"2024-03-06 2024-03-05", midnight},
        {u"$[DDDD UTC]", Name(DateName::FullDay, {2024, 3, 2, 5, 0, 0, 0, 0}), midnight},
        {u"$[YYYY-MM-DD hh:mm UTC +1h]", u"2024-03-06 00:30", midnight},
        {u"$[YYYY-MM-DD hh:mm +1h UTC]", u"2024-03-06 00:30", midnight},
        {u"$YYYY-$MM-$DD $[DD UTC] $DD", u"2024-03-06 05 06", midnight},
        {u"$[YYYY-MM-DD hh:mm:ss UTC]", u"1601-01-01 00:00:00", {test::kTuesday, 0}},
    });
}

// What is not a well-formed form reads as it always has: its "$" is a plain
// "$" and the text after it is scanned as usual.
TEST_F(DateForm, WhatIsNoFormExpandsAsItAlwaysHas) {
    const std::u16string longest = u"$[YYYY" + std::u16string(58, u' ') + u"]";  // "[" to "]": 64 units
    const std::u16string tooLong = u"$[YYYY" + std::u16string(59, u' ') + u"]";
    ExpectAll({
        {u"$[1+2]", u"$[1+2]"},
        {u"$[]", u"$[]"},
        {u"$[", u"$["},
        {u"a $[YYYY", u"a $[YYYY"},
        {u"$[yyyy]", u"$[yyyy]"},
        {u"$[YYY]", u"$[YYY]"},
        {u"$[MMMMM]", u"$[MMMMM]"},
        {u"$[AMM]", u"$[AMM]"},
        {u"$[Due YYYY]", u"$[Due YYYY]"},
        {u"$['text']", u"$['text']"},
        {u"$['YYYY]", u"$['YYYY]"},
        {u"$[YYYY +7]", u"$[YYYY +7]"},
        {u"$[YYYY +7x]", u"$[YYYY +7x]"},
        {u"$[YYYY 7d]", u"$[YYYY 7d]"},
        {u"$[YYYY-MM-DD+7d]", u"$[YYYY-MM-DD+7d]"},
        {u"$[YYYY +1234567d]", u"$[YYYY +1234567d]"},
        // Far more digits than any number holds.
        {u"$[YYYY +99999999999999999999999999999d]", u"$[YYYY +99999999999999999999999999999d]"},
        {u"$[YYYY +Monday]", u"$[YYYY +Monday]"},
        {u"$[YYYY +7d MM]", u"$[YYYY +7d MM]"},
        {u"$[YYYY UTC MM]", u"$[YYYY UTC MM]"},
        {u"$[YYYY\n]", u"$[YYYY\n]"},
        {u"$[YYYY\t]", u"$[YYYY\t]"},
        // A "$" or "%" inside is read as it was before forms.
        {u"$[$YYYY]", u"$[2024]"},
        {u"$[%USERNAME%]", u"$[ann]"},
        {u"$[YYYY %USERNAME%]", u"$[YYYY ann]"},
        {u"$[YYYY [MM]]", u"$[YYYY [MM]]"},
        {u"$$[YYYY]", u"$2024"},
        {longest, u"2024" + std::u16string(58, u' ')},
        {tooLong, tooLong},
        // A date outside the years 1 to 9999 stays as written.
        {u"$[YYYY +7975y]", u"9999"},
        {u"$[YYYY +7976y]", u"$[YYYY +7976y]"},
        {u"$[YYYY -2024y]", u"$[YYYY -2024y]"},
        {u"$[YYYY -1d]", u"$[YYYY -1d]", At(1, 1, 1)},
        {u"$[YYYY]", u"$[YYYY]", At(12345, 1, 1)},
        // A local time that is no real time shows no form; UTC is always real.
        {u"$[YYYY]", u"$[YYYY]", At(2023, 2, 29)},
        {u"$[YYYY UTC]", u"2024", At(2023, 2, 29)},
    });
}

// Texts of scripts and code that hold a "$" before a bracket or brace: none
// of them is a form, and none changes.
TEST_F(DateForm, ScriptsAndCodePassThroughUntouched) {
    for (const std::u16string_view text : {
             u"${HOME}/bin",
             u"today=$(date +%F)",
             u"echo $[1+2]",
             u"echo $[i+1] $[ x ] $[0]",
             u"arr[$[n-1]]",
             u"$x $$ $_ $1 $@ $*",
             u"a lone $",
             u"price: 5$",
             u"[$] [$[] [$[]] $[[]]",
             u"perl -e '$[ = 1'",
             u"$[\n]",
         }) {
        EXPECT_EQ(Utf8(Run(text, test::kTuesdayMoment, false)), Utf8(text));
        EXPECT_EQ(Utf8(Run(text)), Utf8(text));
    }
}

TEST(DiagnoseDateForm, SaysWhyAnAttemptIsNoForm) {
    struct Diagnosis {
        std::u16string rest;  // after the "$"
        std::size_t length;
        std::string why;
    };
    const Diagnosis cases[] = {
        {u"[yyyy-MM-DD]", 12, "'yyyy' is not a field; the year is YYYY"},
        {u"[YYY]", 5, "'YYY' is not a field"},
        {u"[hh:mm AMM]", 11, "'AMM' is not a field"},
        {u"[DD.MM.YYYY HH:mm]", 18, "'HH' is not a field; the hour is hh, or II on a 12-hour clock"},
        {u"[Due YYYY]", 10, "'u' is not a field; letters meant as text go in quotes ('like this')"},
        {u"[YYYY-MM-DD +7x]", 16, "'+7x' needs a unit right after its number: y, M, w, d, h or m"},
        {u"[YYYY-MM-DD +7]", 15, "'+7' needs a unit"},
        {u"[YYYY +Monday]", 14, "'+Monday': an offset is a number and a unit (+7d), or a weekday (+Mon, -Fri)"},
        {u"[YYYY +7d MM]", 13, "'MM' is neither an offset (+7d, -1M, +Mon) nor UTC"},
        {u"[YYYY +1000000d]", 16, "'+1000000d' has more than six digits"},
        {u"['YYYY]", 7, "a quote is not closed"},
        {u"['week']", 8, "it has no field"},
        {u"[YYYY-MM-DD +7d", 15, "it has no closing ']'"},
        {u"[YYYY-MM-DD\r\nnext line]", 11, "it has no ']' before the line's end"},
        {u"[YYYY %USERNAME%]", 6, "it cannot hold '%'"},
        {u"[YYYY" + std::u16string(70, u' ') + u"]", 64, "it has no ']' within 64 characters"},
    };
    for (const Diagnosis& c : cases) {
        const std::optional<DateFormProblem> problem = DiagnoseDateForm(c.rest);
        ASSERT_TRUE(problem) << Utf8(c.rest);
        EXPECT_EQ(problem->length, c.length) << Utf8(c.rest);
        EXPECT_NE(problem->why.find(c.why), std::string::npos) << Utf8(c.rest) << ": " << problem->why;
    }
    // Forms, and brackets no author meant as a form: nothing to say.
    for (const std::u16string_view rest : {u"[YYYY-MM-DD +7d]", u"['W'WW]", u"[1+2]", u"[ x ]", u"[", u"[]", u"{HOME}",
                                           u"[$YYYY]"}) {
        EXPECT_FALSE(DiagnoseDateForm(rest)) << Utf8(rest);
    }
}

}  // namespace
