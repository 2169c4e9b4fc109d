#include "platform/clock.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <time.h>

#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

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
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) {
        locale = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(nullptr));
    }
    return Locale(locale);
}

bool IsLeapYear(unsigned year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

unsigned DaysInMonth(unsigned year, unsigned month) {
    static constexpr unsigned kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// 0 = Sunday, for a Gregorian date.
unsigned DayOfWeek(unsigned year, unsigned month, unsigned day) {
    static constexpr unsigned kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) year -= 1;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

// The locale's bytes in its own codeset, as UTF-16.
std::u16string FromLocaleText(const char* text, locale_t locale) {
    const std::string_view bytes(text, std::strlen(text));
    const char* codeset = nl_langinfo_l(CODESET, locale);
    const bool utf8 = codeset == nullptr || std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
    bool ascii = true;
    for (const char c : bytes) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (utf8 || ascii) return Utf8ToWideLenient(bytes);

    const Converter converter(iconv_open("UTF-8", codeset));
    if (converter.get() == reinterpret_cast<iconv_t>(-1)) return {};
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(converter.get(), &in, &inLeft, &outPtr, &outLeft);
    if (result == static_cast<std::size_t>(-1)) return {};
    out.resize(out.size() - outLeft);
    return Utf8ToWideLenient(out);
}

}  // namespace

LocalTime LocalTimeNow() {
    const timespec now = Now();
    tm local{};
    localtime_r(&now.tv_sec, &local);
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

std::uint64_t FindRecordTime(std::uint64_t utc) {
    if (utc == 0) return 0;
    constexpr std::uint64_t kUnitsPerSecond = posix::kFileTimeUnitsPerSecond;
    const time_t seconds = static_cast<time_t>(static_cast<std::int64_t>(utc / kUnitsPerSecond) -
                                               static_cast<std::int64_t>(posix::kUnixEpochSeconds));
    tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return utc;
    const std::int64_t shift = static_cast<std::int64_t>(local.tm_gmtoff) * static_cast<std::int64_t>(kUnitsPerSecond);
    if (shift < 0 && utc < static_cast<std::uint64_t>(-shift)) return 0;
    return utc + static_cast<std::uint64_t>(shift);
}

std::u16string FormatDateName(const LocalTime& time, DateName which) {
    // The Windows formatter refuses dates outside its range and works out the
    // day of the week itself; do the same.
    if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > DaysInMonth(time.year, time.month)) {
        return {};
    }
    const Locale locale = TimeLocale();
    if (!locale) return {};
    const unsigned month = time.month - 1u;
    const unsigned weekday = DayOfWeek(time.year, time.month, time.day);
    nl_item item = MON_1;
    switch (which) {
        case DateName::FullMonth: item = static_cast<nl_item>(MON_1 + month); break;
        case DateName::AbbreviatedMonth: item = static_cast<nl_item>(ABMON_1 + month); break;
        case DateName::FullDay: item = static_cast<nl_item>(DAY_1 + weekday); break;
        case DateName::AbbreviatedDay: item = static_cast<nl_item>(ABDAY_1 + weekday); break;
    }
    const char* text = nl_langinfo_l(item, locale.get());
    if (text == nullptr) return {};
    std::u16string name = FromLocaleText(text, locale.get());
    // What a 128-unit buffer with its NUL could not hold.
    if (name.size() >= 128) return {};
    return name;
}

}  // namespace seedcraft::platform
