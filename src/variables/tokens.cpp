/*
 * Finds which "$" token a text starts with and writes the digits of a numeric one. Both lookups
 * jump to the first table row for the text's first character and walk on while the rows share it.
 * UTF-16 text and the last few bytes of UTF-8 text are compared by character, longer UTF-8 text by
 * one masked 32-bit word. The two helper tables are computed from the token table at compile time,
 * so they follow its changes.
 */
#include "variables/tokens.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace seedcraft {

namespace {
using platform::DateName;
}  // namespace

// Rows with the same first letter must stay adjacent, because a lookup stops at the first row with
// another letter. No spelling may exceed four characters, the bytes of one word in TokenWords.
constexpr DollarToken kDollarTokens[kDollarTokenCount] = {
    {"YYYY", [](const platform::LocalTime& t) -> unsigned { return t.year; }, 4, {}},
    {"YY", [](const platform::LocalTime& t) -> unsigned { return t.year % 100u; }, 2, {}},
    {"Y", [](const platform::LocalTime& t) -> unsigned { return t.year % 10u; }, 1, {}},
    {"MMMM", nullptr, 0, DateName::FullMonth},
    {"MMM", nullptr, 0, DateName::AbbreviatedMonth},
    {"MM", [](const platform::LocalTime& t) -> unsigned { return t.month; }, 2, {}},
    {"M", [](const platform::LocalTime& t) -> unsigned { return t.month; }, 1, {}},
    {"DDDD", nullptr, 0, DateName::FullDay},
    {"DDD", nullptr, 0, DateName::AbbreviatedDay},
    {"DD", [](const platform::LocalTime& t) -> unsigned { return t.day; }, 2, {}},
    {"D", [](const platform::LocalTime& t) -> unsigned { return t.day; }, 1, {}},
    {"hh", [](const platform::LocalTime& t) -> unsigned { return t.hour; }, 2, {}},
    {"h", [](const platform::LocalTime& t) -> unsigned { return t.hour; }, 1, {}},
    {"mm", [](const platform::LocalTime& t) -> unsigned { return t.minute; }, 2, {}},
    {"m", [](const platform::LocalTime& t) -> unsigned { return t.minute; }, 1, {}},
    {"ss", [](const platform::LocalTime& t) -> unsigned { return t.second; }, 2, {}},
    {"s", [](const platform::LocalTime& t) -> unsigned { return t.second; }, 1, {}},
    {"fff", [](const platform::LocalTime& t) -> unsigned { return t.milliseconds; }, 3, {}},
    {"ff", [](const platform::LocalTime& t) -> unsigned { return t.milliseconds / 10u; }, 2, {}},
    {"f", [](const platform::LocalTime& t) -> unsigned { return t.milliseconds / 100u; }, 1, {}},
};

namespace {

// For each ASCII character, where the tokens that start with it begin in the
// table (they stand together); the count of the table for none. A "$" is
// common in some texts, so the lookup goes straight to the few candidates.
struct FirstLetterIndex {
    unsigned char start[128] = {};
    constexpr FirstLetterIndex() {
        for (unsigned char& at : start) at = kDollarTokenCount;
        // Running backwards leaves the lowest row in place: "Y" is written as 2, then 1, then 0.
        for (std::size_t i = kDollarTokenCount; i-- > 0;) {
            start[static_cast<unsigned char>(kDollarTokens[i].text[0])] = static_cast<unsigned char>(i);
        }
    }
};
constexpr FirstLetterIndex kFirstLetter;

template <typename Char>
const DollarToken* Find(std::basic_string_view<Char> rest) {
    // The unsigned cast keeps a UTF-8 byte such as 0xC3 from turning negative where char is
    // signed, so the index stays within the 128 entries.
    if (rest.empty() || static_cast<std::make_unsigned_t<Char>>(rest[0]) >= 128) return nullptr;
    const char first = static_cast<char>(rest[0]);
    for (std::size_t i = kFirstLetter.start[static_cast<unsigned char>(first)];
         i < kDollarTokenCount && kDollarTokens[i].text[0] == first; ++i) {
        if (StartsWithAscii(rest, kDollarTokens[i].text)) return &kDollarTokens[i];
    }
    return nullptr;
}

// Every token as the four bytes that start a text beginning with it, and the
// bits of those bytes that it fixes: four bytes of UTF-8 test each token
// with one comparison.
struct TokenWords {
    std::uint32_t word[kDollarTokenCount] = {};
    std::uint32_t mask[kDollarTokenCount] = {};
    constexpr TokenWords() {
        for (std::size_t i = 0; i < kDollarTokenCount; ++i) {
            const std::string_view text = kDollarTokens[i].text;
            for (std::size_t k = 0; k < text.size(); ++k) {
                // Character k lands in byte k from the low end: "YY" becomes word 0x5959 with mask
                // 0xFFFF.
                word[i] |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[k])) << (8 * k);
                mask[i] |= 0xFFu << (8 * k);
            }
        }
    }
};
constexpr TokenWords kTokenWords;

}  // namespace

const DollarToken* FindDollarToken(std::u16string_view rest) { return Find(rest); }

const DollarToken* FindDollarToken(std::string_view rest) {
    // A word loaded from the text has its first character in the lowest byte only on a
    // little-endian machine.
    static_assert(std::endian::native == std::endian::little);
    // With fewer than four bytes left, loading a word would read past the end of the view.
    if (rest.size() < sizeof(std::uint32_t)) return Find(rest);
    std::uint32_t word;
    std::memcpy(&word, rest.data(), sizeof word);
    const unsigned char first = static_cast<unsigned char>(rest[0]);
    if (first >= 128) return nullptr;
    for (std::size_t i = kFirstLetter.start[first];
         i < kDollarTokenCount && static_cast<unsigned char>(kDollarTokens[i].text[0]) == first; ++i) {
        // For "YY-0" the row "YYYY" fails on its full mask, then "YY" matches because its mask
        // clears the last two bytes.
        if ((word & kTokenWords.mask[i]) == kTokenWords.word[i]) return &kDollarTokens[i];
    }
    return nullptr;
}

// The token must be a numeric one, since `value` is null for names. No terminating null is
// written, so callers need the returned count.
std::size_t FormatTokenNumber(const DollarToken& token, const platform::LocalTime& time, char (&digits)[kTokenDigits]) {
    unsigned value = token.value(time);
    char reversed[kTokenDigits];
    std::size_t count = 0;
    // The body runs at least once, so zero still gives one digit.
    do {
        reversed[count++] = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    // The digits are in reverse here, so zeros added at the end come out in front: 45 milliseconds
    // under "fff" is "54", then "540", and is written as "045".
    for (; count < token.width; ++count) reversed[count] = '0';
    for (std::size_t i = 0; i < count; ++i) digits[i] = reversed[count - 1 - i];
    return count;
}

}  // namespace seedcraft
