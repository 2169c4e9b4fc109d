/*
 * Holds the tables of "$" tokens and of the further date fields, finds the entry a text begins
 * with, and writes an entry's number as digits. Two lookups rest on the token table, both built at
 * compile time: an index by first letter, which Find walks, and kTokenRuns, which answers from a
 * letter and the length of its run. Both must give the same token for the same text, so they
 * depend on the table's order: entries of one letter stand together, the longer spellings first.
 */
#include "variables/tokens.h"

#include <cstdint>
#include <type_traits>

#include "platform/common/calendar.h"

namespace seedcraft {

namespace {

namespace calendar = platform::calendar;
using platform::DateName;
using platform::LocalTime;
using Shows = TokenShows;

constexpr unsigned Year(const LocalTime& t) { return t.year; }
constexpr unsigned Month(const LocalTime& t) { return t.month; }
constexpr unsigned Day(const LocalTime& t) { return t.day; }
constexpr unsigned Hour(const LocalTime& t) { return t.hour; }
constexpr unsigned Minute(const LocalTime& t) { return t.minute; }
constexpr unsigned Second(const LocalTime& t) { return t.second; }

std::int64_t DaysOf(const LocalTime& t) { return calendar::DaysFromCivil(t.year, t.month, t.day); }

calendar::IsoWeekDate IsoWeekOf(const LocalTime& t) { return calendar::IsoWeekOf(DaysOf(t)); }

}  // namespace

// Numbers have a value function and a width; names have a null function, so `shows` must be
// checked before `value` is called. Fractions of a second are cut, not rounded: 987 milliseconds
// give 98 for ff and 9 for f.
constexpr DollarToken kDollarTokens[kDollarTokenCount] = {
    {"YYYY", Shows::Number, Year, 4, {}, "the year"},
    {"YY", Shows::Number, [](const LocalTime& t) { return t.year % 100u; }, 2, {}, "the year's last two digits"},
    {"Y", Shows::Number, [](const LocalTime& t) { return t.year % 10u; }, 1, {}, "the year's last digit"},
    {"MMMM", Shows::Name, nullptr, 0, DateName::FullMonth, "the month's name"},
    {"MMM", Shows::Name, nullptr, 0, DateName::AbbreviatedMonth, "the month's short name"},
    {"MM", Shows::Number, Month, 2, {}, "the month"},
    {"M", Shows::Number, Month, 1, {}, "the month"},
    {"DDDD", Shows::Name, nullptr, 0, DateName::FullDay, "the day's name"},
    {"DDD", Shows::Name, nullptr, 0, DateName::AbbreviatedDay, "the day's short name"},
    {"DD", Shows::Number, Day, 2, {}, "the day of the month"},
    {"D", Shows::Number, Day, 1, {}, "the day of the month"},
    {"hh", Shows::Number, Hour, 2, {}, "the hour"},
    {"h", Shows::Number, Hour, 1, {}, "the hour"},
    {"mm", Shows::Number, Minute, 2, {}, "the minute"},
    {"m", Shows::Number, Minute, 1, {}, "the minute"},
    {"ss", Shows::Number, Second, 2, {}, "the second"},
    {"s", Shows::Number, Second, 1, {}, "the second"},
    {"fff", Shows::Number, [](const LocalTime& t) -> unsigned { return t.milliseconds; }, 3, {}, "the milliseconds"},
    {"ff", Shows::Number, [](const LocalTime& t) { return t.milliseconds / 10u; }, 2, {}, "the hundredths of a second"},
    {"f", Shows::Number, [](const LocalTime& t) { return t.milliseconds / 100u; }, 1, {}, "the tenths of a second"},
};

namespace {

unsigned IsoWeek(const LocalTime& t) { return IsoWeekOf(t).week; }
// Near New Year this can differ from the calendar year: 1 January 2021 lies in ISO week 53 of
// 2020. A date that shows the week needs this year beside it.
unsigned IsoYear(const LocalTime& t) { return static_cast<unsigned>(IsoWeekOf(t).year); }
// The difference from 1 January is 0 on that day itself, hence the 1 added: 1 February gives 31 +
// 1 = 32.
unsigned DayOfYear(const LocalTime& t) {
    return static_cast<unsigned>(DaysOf(t) - calendar::DaysFromCivil(t.year, 1, 1) + 1);
}
// Hours 0 and 12 both leave no remainder and show as 12; 13 shows as 1.
unsigned Hour12(const LocalTime& t) { return t.hour % 12u == 0 ? 12u : t.hour % 12u; }
unsigned Afternoon(const LocalTime& t) { return t.hour >= 12 ? 1u : 0u; }

}  // namespace

// No field shares a first letter with a "$" token, so the two tables never compete for a text. The
// quarter comes from whole division: month 3 gives 5 / 3 = 1 and month 4 gives 6 / 3 = 2. Both
// spellings of a mark carry the same pair, so the hour picks the mark and the spelling only its
// case.
constexpr DollarToken kDateFields[kDateFieldCount] = {
    {"WW", Shows::Number, IsoWeek, 2, {}, "the ISO week"},
    {"W", Shows::Number, IsoWeek, 1, {}, "the ISO week"},
    {"GGGG", Shows::Number, IsoYear, 4, {}, "the ISO week's year"},
    {"GG", Shows::Number, [](const LocalTime& t) { return IsoYear(t) % 100u; }, 2, {}, "the ISO week's year, last two digits"},
    {"E", Shows::Number, [](const LocalTime& t) { return IsoWeekOf(t).weekday; }, 1, {}, "the day of the week, Monday 1"},
    {"JJJ", Shows::Number, DayOfYear, 3, {}, "the day of the year"},
    {"J", Shows::Number, DayOfYear, 1, {}, "the day of the year"},
    {"Q", Shows::Number, [](const LocalTime& t) { return (t.month + 2u) / 3u; }, 1, {}, "the quarter"},
    {"II", Shows::Number, Hour12, 2, {}, "the hour of a 12-hour clock"},
    {"I", Shows::Number, Hour12, 1, {}, "the hour of a 12-hour clock"},
    {"AM", Shows::Mark, Afternoon, 0, {}, "AM or PM", {"AM", "PM"}},
    {"PM", Shows::Mark, Afternoon, 0, {}, "AM or PM", {"AM", "PM"}},
    {"am", Shows::Mark, Afternoon, 0, {}, "am or pm", {"am", "pm"}},
    {"pm", Shows::Mark, Afternoon, 0, {}, "am or pm", {"am", "pm"}},
};

namespace {

// Where the entries of a table that start with each ASCII character begin
// (they stand together); the table's size for none. A "$" is common in some
// texts, so the lookup goes straight to the few candidates.
template <std::size_t Count>
struct FirstLetterIndex {
    // Places are stored in a byte, so a table, whose size stands for "none", may have at most 255
    // entries.
    unsigned char start[128] = {};
    constexpr explicit FirstLetterIndex(const DollarToken (&table)[Count]) {
        for (unsigned char& at : start) at = Count;
        // Going backwards leaves the lowest place of each letter as the last one written: M ends
        // at 3, where MMMM stands.
        for (std::size_t i = Count; i-- > 0;) start[static_cast<unsigned char>(table[i].text[0])] = static_cast<unsigned char>(i);
    }
};
constexpr FirstLetterIndex<kDollarTokenCount> kFirstLetter(kDollarTokens);
constexpr FirstLetterIndex<kDateFieldCount> kFieldFirstLetter(kDateFields);

template <typename Char, std::size_t Count>
const DollarToken* Find(std::basic_string_view<Char> rest, const DollarToken (&table)[Count],
                        const FirstLetterIndex<Count>& index) {
    // The unsigned cast matters for char, which may be signed: a UTF-8 lead byte could otherwise
    // be negative, pass the test and index outside the 128 entries.
    if (rest.empty() || static_cast<std::make_unsigned_t<Char>>(rest[0]) >= 128) return nullptr;
    const char first = static_cast<char>(rest[0]);
    // A letter without entries starts at Count, so the loop does not run. Otherwise it ends at the
    // first entry of another letter, which is why a letter's entries must not be split up.
    for (std::size_t i = index.start[static_cast<unsigned char>(first)]; i < Count && table[i].text[0] == first; ++i) {
        if (StartsWithAscii(rest, table[i].text)) return &table[i];
    }
    return nullptr;
}

template <typename Char>
const DollarToken* Find(std::basic_string_view<Char> rest) {
    return Find(rest, kDollarTokens, kFirstLetter);
}

// Checks at compile time what DollarTokenAt relies on: it counts only how often the first unit
// repeats, up to four, and never compares the other letters.
constexpr bool RunsOfOneLetter() {
    for (const DollarToken& token : kDollarTokens) {
        for (const char c : token.text) {
            if (c != token.text[0]) return false;
        }
        if (token.text.size() > 4 || static_cast<unsigned char>(token.text[0]) >= 128) return false;
    }
    return true;
}
static_assert(RunsOfOneLetter(), "the run lookup takes tokens of one letter, at most four times");

constexpr TokenRuns MakeTokenRuns() {
    TokenRuns runs{};
    for (std::size_t letter = 0; letter < 128; ++letter) {
        for (std::size_t run = 0; run <= 4; ++run) {
            runs.token[letter][run] = -1;
            // Run 0 keeps -1, and the search stops at the first entry that fits, the longest one.
            // For Y and run 3, YYYY is too long and YY fits, so "$YYY" is the token YY followed by
            // a plain "Y".
            for (std::size_t i = 0; run > 0 && i < kDollarTokenCount && runs.token[letter][run] < 0; ++i) {
                const std::string_view text = kDollarTokens[i].text;
                if (static_cast<unsigned char>(text[0]) == letter && text.size() <= run) {
                    runs.token[letter][run] = static_cast<signed char>(i);
                    runs.length[letter][run] = static_cast<unsigned char>(text.size());
                }
            }
        }
    }
    return runs;
}

}  // namespace

constexpr TokenRuns kTokenRuns = MakeTokenRuns();

// FindDollarToken comes here when fewer than four units are left, since its fast path loads four
// at once and would read past the end.
const DollarToken* FindDollarTokenShort(std::u16string_view rest) { return Find(rest); }
const DollarToken* FindDollarTokenShort(std::string_view rest) { return Find(rest); }

const DollarToken* FindDateField(std::u16string_view rest) {
    if (const DollarToken* token = Find(rest)) return token;
    return Find(rest, kDateFields, kFieldFirstLetter);
}

std::string DescribeToken(const DollarToken& token) {
    return "$" + std::string(token.text) + " (" + std::string(token.meaning) + ")";
}

// Takes only entries with a value function, so not names. Digits come out lowest first, are padded
// with zeros at the high end and then reversed: 5 at width 2 is collected as "5", "0" and written
// as "05".
std::size_t FormatTokenNumber(const DollarToken& token, const platform::LocalTime& time, char (&digits)[kTokenDigits]) {
    unsigned value = token.value(time);
    char reversed[kTokenDigits];
    std::size_t count = 0;
    // The test comes last so that 0 still yields one digit.
    do {
        reversed[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    for (; count < token.width; ++count) reversed[count] = '0';
    for (std::size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace seedcraft
