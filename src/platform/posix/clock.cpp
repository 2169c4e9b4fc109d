/*
 * Reads the system clock as local calendar fields or as UTC in 100 ns units, shifts UTC file times
 * to the local zone, and names months and weekdays in the user's language. The shift uses the
 * zone's offset at the time being converted, not today's, so winter and summer times can move by
 * different amounts. One conversion stands alone; the other remembers its last answer between
 * calls, which saves zone lookups when neighbouring times follow each other. Both give the same
 * results.
 */
#include "platform/clock.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/common/calendar.h"
#include "platform/posix/file_facts.h"
#include "platform/text.h"

namespace seedcraft::platform {
namespace {

timespec Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now;
}

struct LocaleDeleter {
    void operator()(locale_t locale) const { freelocale(locale); }
};
using Locale = std::unique_ptr<std::remove_pointer_t<locale_t>, LocaleDeleter>;

// An iconv converter, closed however the conversion ends; iconv_open's
// failure, (iconv_t)-1, is held too and never closed.
class Converter {
public:
    explicit Converter(iconv_t converter) : converter_(converter) {}
    // A copy would close the same converter twice.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    ~Converter() {
        if (converter_ != reinterpret_cast<iconv_t>(-1)) iconv_close(converter_);
    }
    iconv_t get() const { return converter_; }

private:
    iconv_t converter_;
};

// LC_TIME as the environment sets it (LC_ALL, LC_TIME, LANG), else "C".
Locale TimeLocale() {
    // A locale object of its own, handed to the _l calls, leaves the process-wide locale that
    // other threads use untouched.
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
    return Locale(locale);
}

// The locale's bytes in its own codeset, as UTF-16.
std::u16string FromLocaleText(const char* text, locale_t locale) {
    const std::string_view bytes(text, std::strlen(text));
    const char* codeset = nl_langinfo_l(CODESET, locale);
    // A null codeset counts as UTF-8, so iconv_open below never gets a null name.
    const bool utf8 = codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    // Pure ASCII needs no converter, whatever the codeset is called.
    if (utf8 || ascii) return Utf8ToWideLenient(bytes);

    const Converter converter(iconv_open("UTF-8", codeset));
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) return {};
    // Four output bytes for each input byte, plus a little; should that not be enough, iconv fails
    // and the result is empty, not a cut name.
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    if (result == static_cast<std::size_t>(-1)) return {};
    // outLeft is the unused tail, so this keeps just the bytes written.
    out.resize(out.size() - outLeft);
    return Utf8ToWideLenient(out);
}

}  // namespace

LocalTime LocalTimeNow() {
    const timespec now = Now();
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // tm counts years from 1900 and months from 0. A leap second, 60, is given as 59 to stay in
    // the usual range.
    return {static_cast<std::uint16_t>(local.tm_year + 1900),
            static_cast<std::uint16_t>(local.tm_mon + 1),
            static_cast<std::uint16_t>(local.tm_wday),
            static_cast<std::uint16_t>(local.tm_mday),
            static_cast<std::uint16_t>(local.tm_hour),
            static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec > 59 ? 59 : local.tm_sec),
            static_cast<std::uint16_t>(now.tv_nsec / 1000000)};
}

std::uint64_t UtcNowFileTime() {
    const timespec now = Now();
    return posix::FromTimespec(now);
}

namespace {

constexpr std::int64_t kSecondsPerQuarter = 900;

// Dividing while still unsigned makes the value small enough for the signed subtraction, which
// goes negative before 1970. For example, 116444737000000000 gives 11644473700 - 11644473600 =
// 100.
std::int64_t SecondsSince1970(std::uint64_t utc) {
    return static_cast<std::int64_t>(utc / posix::kFileTimeUnitsPerSecond) -
           static_cast<std::int64_t>(posix::kUnixEpochSeconds);
}

// The zone's offset from UTC at that second, in seconds; none when the
// system cannot say.
std::optional<std::int64_t> OffsetAt(std::int64_t seconds) {
    const time_t at = static_cast<time_t>(seconds);
    tm local{};
    // Fails for a year that tm cannot hold; callers then return the UTC time unshifted.
    if (localtime_r(&at, &local) == nullptr) return std::nullopt;
    return static_cast<std::int64_t>(local.tm_gmtoff);
}

std::uint64_t Shifted(std::uint64_t utc, std::int64_t offset) {
    const std::int64_t shift = offset * static_cast<std::int64_t>(posix::kFileTimeUnitsPerSecond);
    // A zone behind UTC could take a very early time below zero, which would wrap to a huge one;
    // it stops at 0. Otherwise adding the negative shift as unsigned wraps round to a plain
    // subtraction.
    if (shift < 0 && utc < static_cast<std::uint64_t>(-shift)) return 0;
    return utc + static_cast<std::uint64_t>(shift);
}

// Rounds down on both sides of 1970, where plain division would put -1 and 1 in the same quarter:
// -1 and -900 give -1, -901 gives -2.
std::int64_t QuarterOf(std::int64_t seconds) {
    return seconds >= 0 ? seconds / kSecondsPerQuarter : -((-seconds + kSecondsPerQuarter - 1) / kSecondsPerQuarter);
}

}  // namespace

std::uint64_t FindRecordTime(std::uint64_t utc) {
    // Zero stays zero instead of becoming the zone's offset.
    if (utc == 0) return 0;
    const std::optional<std::int64_t> offset = OffsetAt(SecondsSince1970(utc));
    return offset ? Shifted(utc, *offset) : utc;
}

// Changes the remembered fields without a lock, so threads must not share one object unguarded.
std::uint64_t FindRecordTimes::Of(std::uint64_t utc) {
    if (utc == 0) return 0;
    const std::int64_t seconds = SecondsSince1970(utc);
    const std::int64_t quarter = QuarterOf(seconds);
    // Until the whole quarter is known to keep one offset, only the very same second may reuse it,
    // since the zone may change within the quarter.
    if (known_ && quarter == quarter_ && (wholeQuarter_ || seconds == second_)) return Shifted(utc, offset_);

    const std::optional<std::int64_t> offset = OffsetAt(seconds);
    if (!offset) return utc;
    // A second time of the quarter with the same offset: worth asking
    // whether its first and last seconds keep it too.
    const bool again = known_ && quarter == quarter_ && *offset == offset_;
    // Seconds 1860 and then 2220 both lie in quarter 2; if their offsets agree, 1800 and 2699 are
    // asked too. When those match, a later 2400 needs no lookup.
    wholeQuarter_ = again && OffsetAt(quarter * kSecondsPerQuarter) == offset &&
                    OffsetAt(quarter * kSecondsPerQuarter + kSecondsPerQuarter - 1) == offset;
    known_ = true;
    quarter_ = quarter;
    second_ = seconds;
    offset_ = *offset;
    return Shifted(utc, *offset);
}

std::u16string FormatDateName(const LocalTime& time, DateName which) {
    // The Windows formatter refuses dates outside its range and works out the
    // day of the week itself; do the same.
    if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > calendar::DaysInMonth(time.year, time.month)) {
        return {};
    }
    const Locale locale = TimeLocale();
    if (!locale) return {};
    const unsigned month = time.month - 1u;
    const unsigned weekday = calendar::DayOfWeek(calendar::DaysFromCivil(time.year, time.month, time.day));
    nl_item item = MON_1;
    switch (which) {
        // Relies on the month items being numbered in a row: March is MON_1 + 2. DAY_1 is Sunday,
        // so the weekday must count from Sunday as 0.
        case DateName::FullMonth: item = static_cast<nl_item>(MON_1 + month); break;
        case DateName::AbbreviatedMonth: item = static_cast<nl_item>(ABMON_1 + month); break;
        case DateName::FullDay: item = static_cast<nl_item>(DAY_1 + weekday); break;
        case DateName::AbbreviatedDay: item = static_cast<nl_item>(ABDAY_1 + weekday); break;
    }
    // The text belongs to the locale, so it is converted before the locale is freed on return.
    const char* text = nl_langinfo_l(item, locale.get());
    if (text == nullptr) return {};
    std::u16string name = FromLocaleText(text, locale.get());
    // What a 128-unit buffer with its NUL could not hold.
    if (name.size() >= 128) return {};
    return name;
}

}  // namespace seedcraft::platform
