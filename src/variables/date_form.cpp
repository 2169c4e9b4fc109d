/*
 * Turns a date form, the bracketed text after a "$", into the date and time it shows. Parse finds
 * the closing bracket, splits picture from modifiers, and has Parser record both in a Form as
 * pieces and steps. Shift then takes the moment in UTC or local time and applies the steps in
 * written order, and AppendDateForm writes the pieces out with the shifted time. The pieces hold
 * positions in the text between the brackets, so that text has to stay alive and be cut the same
 * way when they are written. DateFormLength and DiagnoseDateForm stop after parsing, so their
 * answers do not depend on the moment.
 */
#include "variables/date_form.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/ascii_case.h"
#include "platform/common/calendar.h"
#include "platform/file_name_chars.h"
#include "platform/platform.h"
#include "variables/tokens.h"

namespace seedcraft {

namespace {

namespace calendar = platform::calendar;

constexpr std::int64_t kMillisecondsPerDay = 86400000;
// Six digits reach a year of minutes; more is a typing slip.
constexpr std::size_t kLongestAmount = 6;
constexpr std::int64_t kFirstYear = 1;
constexpr std::int64_t kLastYear = 9999;

enum class StepUnit : unsigned char { Minutes, Hours, Days, Weeks, Months, Years, Weekday };

struct Step {
    StepUnit unit;
    std::int64_t amount;  // signed; for a weekday, +1 for the next and -1 for the last
    unsigned weekday;     // 0 = Sunday
};

// A field, or literal text: a run of the form's own units.
struct Piece {
    // Null marks literal text. In both cases begin and end are a half-open range within the text
    // between the brackets, not within the whole form.
    const DollarToken* field;
    std::size_t begin;
    std::size_t end;
};

struct Form {
    // Set as soon as the "]" is found, before the picture is checked, so it means something only
    // once Parse has returned true.
    std::size_t length = 0;  // "[" to "]"
    bool utc = false;
    std::size_t pieceCount = 0;
    // Entries of the two arrays beyond these counts are uninitialised and must not be read.
    std::size_t stepCount = 0;
    // A piece or a step takes at least one unit of the form.
    Piece pieces[kLongestDateForm];
    Step steps[kLongestDateForm];
};

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::string Utf8(std::u16string_view text) { return platform::WideToUtf8(text); }

// Units a form never holds: they would make a "$" or "%" of the text around
// it part of the form, or run a form across lines.
bool IsForbiddenInForm(char16_t c) { return c == u'$' || c == u'%' || c == u'[' || c < 0x20; }

// The index is the weekday number, Sunday first, as Step::weekday and the arithmetic in Shift
// expect. Lower case is enough because the comparison ignores case.
constexpr std::u16string_view kWeekdays[7] = {u"sun", u"mon", u"tue", u"wed", u"thu", u"fri", u"sat"};

// Only "m" and "M" differ by case, minutes against months; the other units are taken in either
// case.
std::optional<StepUnit> UnitOf(char16_t c) {
    switch (c) {
        case u'm': return StepUnit::Minutes;
        case u'h': case u'H': return StepUnit::Hours;
        case u'd': case u'D': return StepUnit::Days;
        case u'w': case u'W': return StepUnit::Weeks;
        case u'M': return StepUnit::Months;
        case u'y': case u'Y': return StepUnit::Years;
        default: return std::nullopt;
    }
}

// Whether `word` starts a modifier: an offset or "UTC". A picture's literal
// text may hold a lone "-" or "+" between spaces, never one before a digit or
// letter.
bool StartsModifier(std::u16string_view word) {
    if (word.size() >= 2 && (word[0] == u'+' || word[0] == u'-')) return IsDigit(word[1]) || IsAsciiLetter(word[1]);
    // "UTC" counts only as a whole word, ended by a space or by the end of the form. "UTC+1d" is
    // therefore no modifier and stays with the picture, where its letters have to be fields.
    return word.size() >= 3 && platform::EqualsAsciiNoCase(word.substr(0, 3), u"utc") &&
           (word.size() == 3 || word[3] == u' ');
}

class Parser {
public:
    explicit Parser(std::u16string_view inner) : inner_(inner) {}

    // Cuts the first `end` units into pieces, left to right: quoted text, fields, and runs of
    // anything that is neither a letter nor a quote. An unquoted letter must belong to a field, so
    // a misspelt field is an error rather than text.
    bool Picture(std::size_t end, Form& form) {
        bool anyField = false;
        std::size_t i = 0;
        while (i < end) {
            const char16_t c = inner_[i];
            if (c == u'\'') {
                if (!Quoted(i, end, form)) return false;
                continue;
            }
            if (IsAsciiLetter(c)) {
                const DollarToken* field = FindDateField(inner_.substr(i, end - i));
                const std::size_t length = field != nullptr ? field->text.size() : 0;
                // A run of one letter is one field: "YYY" is no year.
                if (field == nullptr || (i + length < end && inner_[i + length] == field->text.back())) {
                    // Quoted up to the end of the run that makes it none.
                    const char16_t repeated = field == nullptr ? c : field->text.back();
                    // Starts past the matched field, or past one letter when nothing matched, so
                    // the message quotes the whole run: "YYYYY" is reported with all five letters,
                    // not just the four that match.
                    std::size_t run = std::max<std::size_t>(length, 1) + i;
                    while (run < end && inner_[run] == repeated) ++run;
                    return Fail("'" + Utf8(inner_.substr(i, run - i)) + "' is not a field" + Hint(c));
                }
                Add(form, {field, i, i + length});
                anyField = true;
                i += length;
                continue;
            }
            std::size_t run = i + 1;
            while (run < end && inner_[run] != u'\'' && !IsAsciiLetter(inner_[run])) ++run;
            Add(form, {nullptr, i, run});
            i = run;
        }
        // Digits and punctuation alone make no form, so "$[0]" in ordinary text is left as it is.
        if (!anyField) return Fail("it has no field");
        return true;
    }

    // Reads words separated by one or more spaces. "UTC" only sets a flag that Shift reads before
    // the first step, so its place among the offsets makes no difference, while the order of the
    // offsets themselves does.
    bool Modifiers(std::size_t from, Form& form) {
        std::size_t i = from;
        while (i < inner_.size()) {
            if (inner_[i] == u' ') {
                ++i;
                continue;
            }
            std::size_t end = inner_.find(u' ', i);
            if (end == std::u16string_view::npos) end = inner_.size();
            const std::u16string_view word = inner_.substr(i, end - i);
            if (platform::EqualsAsciiNoCase(word, u"utc")) {
                form.utc = true;
            } else if (!Offsets(word, form)) {
                return false;
            }
            i = end;
        }
        return true;
    }

    const std::string& why() const { return why_; }

private:
    // "'text'", or "''" for an apostrophe, inside or outside quotes.
    bool Quoted(std::size_t& i, std::size_t end, Form& form) {
        // A doubled quote yields a piece one unit long, the first apostrophe, and both units are
        // skipped.
        if (i + 1 < end && inner_[i + 1] == u'\'') {
            Add(form, {nullptr, i, i + 1});
            i += 2;
            return true;
        }
        std::size_t from = i + 1;
        for (std::size_t at = from;; ++at) {
            if (at >= end) return Fail("a quote is not closed");
            if (inner_[at] != u'\'') continue;
            // A doubled quote inside quotes closes the current piece with one apostrophe and
            // starts the next piece after the second. 'o''clock' becomes the pieces "o'" and
            // "clock". The extra step of `at` keeps the second apostrophe from being taken for the
            // closing quote.
            if (at + 1 < end && inner_[at + 1] == u'\'') {
                Add(form, {nullptr, from, at + 1});
                from = at + 2;
                ++at;
                continue;
            }
            // Nothing may be left here, as when the text ends in a doubled quote; then no empty
            // piece is added, which keeps to the rule that a piece takes at least one unit.
            if (at > from) Add(form, {nullptr, from, at});
            i = at + 1;
            return true;
        }
    }

    // One word of offsets, "+7d" or several run together, "+1M-1d".
    bool Offsets(std::u16string_view word, Form& form) {
        const std::string written = "'" + Utf8(word) + "'";
        std::size_t i = 0;
        while (i < word.size()) {
            // Each round must begin at a sign, so "+1M-1d" splits at the "-", while anything left
            // over after a unit, as in "+7dx", fails the whole word.
            if (word[i] != u'+' && word[i] != u'-') {
                return Fail(written + " is neither an offset (+7d, -1M, +Mon) nor UTC");
            }
            const std::int64_t sign = word[i] == u'-' ? -1 : 1;
            ++i;
            if (i < word.size() && IsDigit(word[i])) {
                std::size_t digits = i;
                std::int64_t amount = 0;
                // Counted past six digits only to say so: a longer number is never added up.
                while (digits < word.size() && IsDigit(word[digits])) {
                    if (digits - i < kLongestAmount) amount = amount * 10 + (word[digits] - u'0');
                    ++digits;
                }
                // Leading zeros count as digits too. With at most 999999 in a step and so few
                // steps in a form, the sums in Shift stay far inside 64 bits.
                if (digits - i > kLongestAmount) return Fail(written + " has more than six digits");
                i = digits;
                const std::optional<StepUnit> unit = i < word.size() ? UnitOf(word[i]) : std::nullopt;
                if (!unit) return Fail(written + " needs a unit right after its number: y, M, w, d, h or m");
                ++i;
                Add(form, {*unit, sign * amount, 0});
                continue;
            }
            std::size_t letters = i;
            while (letters < word.size() && IsAsciiLetter(word[letters])) ++letters;
            bool found = false;
            // Exactly three letters are asked for, so "+Monday" is refused, and "+Mon-1d" works
            // because the letters stop at the sign.
            if (letters - i == 3) {
                for (unsigned day = 0; day < 7 && !found; ++day) {
                    if (platform::EqualsAsciiNoCase(word.substr(i, 3), kWeekdays[day])) {
                        Add(form, {StepUnit::Weekday, sign, day});
                        found = true;
                    }
                }
            }
            if (!found) return Fail(written + ": an offset is a number and a unit (+7d), or a weekday (+Mon, -Fri)");
            i = letters;
        }
        return true;
    }

    static std::string Hint(char16_t c) {
        switch (c) {
            case u'y': return "; the year is YYYY";
            case u'd': return "; the day is DD";
            case u'H': return "; the hour is hh, or II on a 12-hour clock";
            default: return "; letters meant as text go in quotes ('like this')";
        }
    }

    // Neither Add checks for room. It is enough that Parse hands over at most 62 units, the 64 of
    // the longest form less its brackets, and that the arrays hold 64 entries.
    static void Add(Form& form, const Piece& piece) { form.pieces[form.pieceCount++] = piece; }
    static void Add(Form& form, const Step& step) { form.steps[form.stepCount++] = step; }

    bool Fail(std::string why) {
        why_ = std::move(why);
        return false;
    }

    // A view only: the text must outlive the parser.
    std::u16string_view inner_;
    std::string why_;
};

// Reads the form `rest` begins with; false with the reason when there is none.
bool Parse(std::u16string_view rest, Form& form, std::string& why) {
    // Starts past the "[", which the callers have already checked for. The first "]" ends the form
    // even inside quotes, so literal text cannot contain one. For "[YYYY]" this stops at 5, giving
    // four inner units and a length of 6.
    std::size_t close = 1;
    const std::size_t limit = std::min(rest.size(), kLongestDateForm);
    while (close < limit && rest[close] != u']') {
        if (IsForbiddenInForm(rest[close])) {
            const char16_t c = rest[close];
            why = c == u'\r' || c == u'\n' ? "it has no ']' before the line's end"
                  : c < 0x20                ? "it cannot hold a control character"
                                            : "it cannot hold '" + Utf8(rest.substr(close, 1)) + "'";
            return false;
        }
        ++close;
    }
    if (close == limit) {
        why = limit == kLongestDateForm ? "it has no ']' within 64 characters" : "it has no closing ']'";
        return false;
    }
    const std::u16string_view inner = rest.substr(1, close - 1);
    form.length = close + 1;

    // The picture ends at the spaces before the first modifier.
    std::size_t modifiers = inner.size();
    bool quoted = false;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        // A doubled quote flips this twice and so changes nothing. Inside quotes " +7d" is plain
        // text.
        if (inner[i] == u'\'') quoted = !quoted;
        // The space before is what tells an offset from a separator: the "-" in "YYYY-MM" is also
        // followed by a letter.
        if (!quoted && i > 0 && inner[i - 1] == u' ' && StartsModifier(inner.substr(i))) {
            modifiers = i;
            break;
        }
    }
    // Spaces before the first modifier only separate and are dropped. Without a modifier, trailing
    // spaces belong to the picture and are shown.
    std::size_t pictureEnd = modifiers;
    if (modifiers < inner.size()) {
        while (pictureEnd > 0 && inner[pictureEnd - 1] == u' ') --pictureEnd;
    }
    Parser parser(inner);
    if (!parser.Picture(pictureEnd, form) || !parser.Modifiers(modifiers, form)) {
        why = parser.why();
        return false;
    }
    return true;
}

// Rounds down where C++ division rounds towards zero: -1 by 12 gives -1, not 0. `by` must be
// positive.
std::int64_t FloorDivide(std::int64_t value, std::int64_t by) {
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// The date and time the form shows: the moment, in UTC or local time, moved
// by each step in turn. Nothing when the local time is no real time or the
// date leaves the years 1 to 9999.
std::optional<platform::LocalTime> Shift(const Form& form, const Moment& moment) {
    std::int64_t days = 0;
    std::int64_t milliseconds = 0;
    if (form.utc) {
        constexpr std::int64_t kUnitsPerMillisecond = 10000;
        const std::int64_t since1601 = static_cast<std::int64_t>(moment.utcNow / kUnitsPerMillisecond);
        days = calendar::DaysFromCivil(1601, 1, 1) + since1601 / kMillisecondsPerDay;
        milliseconds = since1601 % kMillisecondsPerDay;
    } else {
        const platform::LocalTime& t = moment.localTime;
        // The month is tested first, so DaysInMonth is asked only about a real month.
        if (t.month < 1 || t.month > 12 || t.day < 1 || t.day > calendar::DaysInMonth(t.year, t.month) ||
            t.hour > 23 || t.minute > 59 || t.second > 59 || t.milliseconds > 999) {
            return std::nullopt;
        }
        days = calendar::DaysFromCivil(t.year, t.month, t.day);
        milliseconds = ((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.milliseconds;
    }
    // Order matters: in a common year 31 January with "+1M-1d" gives 27 February, with "-1d+1M" 28
    // February.
    for (std::size_t i = 0; i < form.stepCount; ++i) {
        const Step& step = form.steps[i];
        switch (step.unit) {
            case StepUnit::Minutes: milliseconds += step.amount * 60000; break;
            case StepUnit::Hours: milliseconds += step.amount * 3600000; break;
            case StepUnit::Days: days += step.amount; break;
            case StepUnit::Weeks: days += 7 * step.amount; break;
            case StepUnit::Months:
            case StepUnit::Years: {
                // The day of the month stays where the month has it, else
                // becomes the month's last: 31 January + 1 month is the end
                // of February.
                const calendar::CivilDate date = calendar::CivilFromDays(days);
                // Months are counted on one scale across years. January 2024 less one month is
                // 24288 - 1 = 24287, which divides into year 2023 with 11 left over, so December.
                const std::int64_t months = date.year * 12 + (date.month - 1) +
                                            (step.unit == StepUnit::Years ? 12 * step.amount : step.amount);
                const std::int64_t year = FloorDivide(months, 12);
                const unsigned month = static_cast<unsigned>(months - year * 12 + 1);
                days = calendar::DaysFromCivil(year, month, std::min(date.day, calendar::DaysInMonth(year, month)));
                break;
            }
            case StepUnit::Weekday: {
                // Strictly after or before today: "+Mon" on a Monday is a week on.
                const std::int64_t today = calendar::DayOfWeek(days);
                // Adding 7 keeps the remainder from going negative. From a Wednesday (3), "+Mon"
                // gives (1 - 3) + 7 = 5 days ahead, and "-Mon" gives 2 + 7 = 9, so 2 days back.
                const std::int64_t apart = ((static_cast<std::int64_t>(step.weekday) - today) * step.amount + 7) % 7;
                days += step.amount * (apart == 0 ? 7 : apart);
                break;
            }
        }
        // Carried after each step, because a later month or weekday step looks at the day alone:
        // Sunday 23:00 with "+2h" must already be Monday. Rounding down handles going back: 01:00
        // with "-2h" is -3600000, a carry of -1 and 82800000 left, 23:00 the day before.
        const std::int64_t carry = FloorDivide(milliseconds, kMillisecondsPerDay);
        days += carry;
        milliseconds -= carry * kMillisecondsPerDay;
    }
    const calendar::CivilDate date = calendar::CivilFromDays(days);
    // Only the final date is tested, so steps may pass outside the range and come back. The test
    // also ensures the year fits the 16 bits it is narrowed to below.
    if (date.year < kFirstYear || date.year > kLastYear) return std::nullopt;
    const auto part = [](std::int64_t value) { return static_cast<std::uint16_t>(value); };
    return platform::LocalTime{part(date.year),
                               part(date.month),
                               part(calendar::DayOfWeek(days)),
                               part(date.day),
                               part(milliseconds / 3600000),
                               part(milliseconds / 60000 % 60),
                               part(milliseconds / 1000 % 60),
                               part(milliseconds % 1000)};
}

void AppendField(std::u16string& out, const DollarToken& field, const platform::LocalTime& time, bool fileNameSafe) {
    switch (field.shows) {
        case TokenShows::Number: {
            char digits[kTokenDigits];
            const std::size_t count = FormatTokenNumber(field, time, digits);
            out.append(digits, digits + count);
            break;
        }
        case TokenShows::Name: {
            // Marks where the name starts, so that only the name is cleaned and not what `out`
            // already held.
            const std::size_t from = out.size();
            out.append(platform::FormatDateName(time, field.name));
            if (fileNameSafe) {
                for (std::size_t i = from; i < out.size(); ++i) {
                    if (platform::IsForbiddenInFileName(out[i])) out[i] = u' ';
                }
            }
            break;
        }
        case TokenShows::Mark: {
            // The value serves as the index of the mark, whose chars are widened one by one, which
            // suits ASCII only.
            const std::string_view mark = field.marks[field.value(time)];
            out.append(mark.begin(), mark.end());
            break;
        }
    }
}

}  // namespace

std::size_t AppendDateForm(std::u16string& out, std::u16string_view rest, const Moment& moment, bool fileNameSafe) {
    Form form;
    std::string why;
    // Parsing and shifting both finish before the first append, so a return of 0 leaves `out`
    // untouched.
    if (rest.empty() || rest[0] != u'[' || !Parse(rest, form, why)) return 0;
    const std::optional<platform::LocalTime> time = Shift(form, moment);
    if (!time) return 0;
    // The same slice Parse read, without the brackets, so the positions in the pieces fit.
    const std::u16string_view inner = rest.substr(1, form.length - 2);
    for (std::size_t i = 0; i < form.pieceCount; ++i) {
        const Piece& piece = form.pieces[i];
        if (piece.field != nullptr) {
            AppendField(out, *piece.field, *time, fileNameSafe);
        } else {
            out.append(inner.substr(piece.begin, piece.end - piece.begin));
        }
    }
    return form.length;
}

std::size_t DateFormLength(std::u16string_view rest) {
    Form form;
    std::string why;
    return !rest.empty() && rest[0] == u'[' && Parse(rest, form, why) ? form.length : 0;
}

std::optional<DateFormProblem> DiagnoseDateForm(std::u16string_view rest) {
    // Brackets opening with anything else, such as "$[0]", are taken for ordinary text and get no
    // message.
    if (rest.size() < 2 || rest[0] != u'[' || !(IsAsciiLetter(rest[1]) || rest[1] == u'\'')) return std::nullopt;
    Form form;
    std::string why;
    // A form that parses is no problem here, even if its offsets lead outside the years shown.
    if (Parse(rest, form, why)) return std::nullopt;
    // What reads as the attempt: up to its "]", else up to what ends it.
    std::size_t length = 1;
    while (length < rest.size() && length < kLongestDateForm && !IsForbiddenInForm(rest[length])) {
        // The "]" is counted before the loop ends, so "[YYY]" gives 5; "[YYYY$" stops before the
        // "$" and gives 5 as well.
        if (rest[length++] == u']') break;
    }
    return DateFormProblem{length, std::move(why)};
}

}  // namespace seedcraft
