// The variables written after "$": one table for both engines, the one over
// whole UTF-16 texts and the one over UTF-8 byte streams. All of their
// spellings are ASCII, so the same rules hold for either kind of text.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/platform.h"
#include "variables/snapshot.h"

namespace seedcraft {

// "$PARENT_FOLDER_NAME": the longest spelling after a "$", so this many units
// after a "$" always decide what it starts, unless that is a date form's "["
// (date_form.h bounds those).
inline constexpr std::string_view kParentFolderName = "PARENT_FOLDER_NAME";
inline constexpr std::size_t kLongestDollarWord = kParentFolderName.size();

// A token after "$", or a field of a date form's picture, gives a number,
// zero-padded to `width` and never cut; a localised name; or one of two marks.
enum class TokenShows : unsigned char { Number, Name, Mark };

struct DollarToken {
    std::string_view text;
    TokenShows shows;
    // The number; for a mark, 0 for the first and 1 for the second.
    unsigned (*value)(const platform::LocalTime&);
    unsigned width;
    platform::DateName name;
    // What it stands for, as the lint tells an author.
    std::string_view meaning;
    std::string_view marks[2] = {};
};

// Tried in this order; the first one the text begins with wins, so longer
// spellings come before their prefixes.
inline constexpr std::size_t kDollarTokenCount = 20;
extern const DollarToken kDollarTokens[kDollarTokenCount];

// Every token is one letter written one to four times, and the table tries
// the longer ones first: the token a text begins with is the longest of that
// letter's that the run of it at the start covers. By letter and run (1 to
// 4), the token's place in the table, or -1.
struct TokenRuns {
    signed char token[128][5];
    unsigned char length[128][5];  // the token's letters
};
extern const TokenRuns kTokenRuns;

// The first token of the table that `rest` (the text after a "$") begins
// with; null when none does. Letters are compared case-sensitively. Four
// units decide with one lookup; inline, as a text may hold a "$" every few
// words.
const DollarToken* FindDollarTokenShort(std::u16string_view rest);
const DollarToken* FindDollarTokenShort(std::string_view rest);
// The place in the table of the token that the four units at `rest` begin
// with, and its length; -1 for none.
template <typename Char>
int DollarTokenAt(const Char* rest, std::size_t& length) {
    static_assert(std::endian::native == std::endian::little);
    const auto first = static_cast<std::make_unsigned_t<Char>>(rest[0]);
    if (first >= 128) return -1;
    // The units equal to the first, counted from the start (four when all
    // are: a bit set past the four stops the count there, without a branch).
    int run;
    if constexpr (sizeof(Char) == 1) {
        std::uint32_t word;
        std::memcpy(&word, rest, sizeof word);
        const std::uint64_t differ = (word ^ (first * 0x01010101u)) | std::uint64_t{1} << 32;
        run = std::countr_zero(differ) / 8;
    } else {
        std::uint64_t word;
        std::memcpy(&word, rest, sizeof word);
        run = std::countr_zero(word ^ (first * 0x0001000100010001ull)) / 16;
    }
    length = kTokenRuns.length[first][run];
    return kTokenRuns.token[first][run];
}

template <typename Char>
const DollarToken* FindDollarToken(std::basic_string_view<Char> rest) {
    if (rest.size() < 4) return FindDollarTokenShort(rest);
    std::size_t length = 0;
    const int token = DollarTokenAt(rest.data(), length);
    return token < 0 ? nullptr : &kDollarTokens[token];
}
inline const DollarToken* FindDollarToken(std::u16string_view rest) { return FindDollarToken<char16_t>(rest); }
inline const DollarToken* FindDollarToken(std::string_view rest) { return FindDollarToken<char>(rest); }

// The fields a date form's picture has beyond the tokens: ISO weeks, the
// weekday's number, the day of the year, the quarter, the 12-hour clock.
inline constexpr std::size_t kDateFieldCount = 14;
extern const DollarToken kDateFields[kDateFieldCount];

// The token or further field that `rest` begins with; null when none does.
const DollarToken* FindDateField(std::u16string_view rest);

// "$D (the day of the month)".
std::string DescribeToken(const DollarToken& token);

// Whether `rest` begins with the ASCII text `word`.
template <typename Char>
bool StartsWithAscii(std::basic_string_view<Char> rest, std::string_view word) {
    if (rest.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (rest[i] != static_cast<Char>(word[i])) return false;
    }
    return true;
}

// Room for the digits of any token's number.
inline constexpr std::size_t kTokenDigits = 16;

// What the text after a "$" begins: the parent folder's name, a token, the
// "[" that may open a date form, or nothing (the "$" is a plain "$").
// `length` counts the units after the "$"; 0 for all but a name or a token.
enum class DollarWordKind : unsigned char { None, ParentFolderName, Token, DateFormOpener };
struct DollarWord {
    DollarWordKind kind = DollarWordKind::None;
    std::size_t length = 0;
    const DollarToken* token = nullptr;
};

// Whether `rest` begins with PARENT_FOLDER_NAME: in UTF-8 three loads and
// three comparisons, since the word is common in some texts.
template <typename Char>
bool StartsWithParentFolderName(std::basic_string_view<Char> rest) {
    if constexpr (sizeof(Char) == 1) {
        static_assert(kParentFolderName.size() == 18);
        if (rest.size() < 18) return false;
        std::uint64_t a, b, wantA, wantB;
        std::uint16_t c, wantC;
        std::memcpy(&a, rest.data(), 8);
        std::memcpy(&b, rest.data() + 8, 8);
        std::memcpy(&c, rest.data() + 16, 2);
        std::memcpy(&wantA, kParentFolderName.data(), 8);
        std::memcpy(&wantB, kParentFolderName.data() + 8, 8);
        std::memcpy(&wantC, kParentFolderName.data() + 16, 2);
        return ((a ^ wantA) | (b ^ wantB) | static_cast<std::uint64_t>(c ^ wantC)) == 0;
    } else {
        // The name widened once, compared as four words and a pair of units.
        static constexpr auto kWide = [] {
            std::array<char16_t, 18> units{};
            for (std::size_t i = 0; i < 18; ++i) units[i] = static_cast<char16_t>(kParentFolderName[i]);
            return units;
        }();
        if (rest.size() < 18) return false;
        std::uint64_t a[4], b[4];
        std::uint32_t c, d;
        std::memcpy(a, rest.data(), 32);
        std::memcpy(b, kWide.data(), 32);
        std::memcpy(&c, rest.data() + 16, 4);
        std::memcpy(&d, kWide.data() + 16, 4);
        return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2]) | (a[3] ^ b[3]) | (c ^ d)) == 0;
    }
}

template <typename Char>
DollarWord ReadDollarWord(std::basic_string_view<Char> rest) {
    if (rest.empty()) return {};
    if (rest[0] == static_cast<Char>(kParentFolderName[0]) && StartsWithParentFolderName(rest)) {
        return {DollarWordKind::ParentFolderName, kParentFolderName.size(), nullptr};
    }
    if (const DollarToken* token = FindDollarToken(rest)) return {DollarWordKind::Token, token->text.size(), token};
    if (rest[0] == static_cast<Char>('[')) return {DollarWordKind::DateFormOpener, 0, nullptr};
    return {};
}

// The number of a numeric token as ASCII digits ("%0*u"): at least `width`
// digits, all digits of the value kept. Returns how many were written.
std::size_t FormatTokenNumber(const DollarToken& token, const platform::LocalTime& time, char (&digits)[kTokenDigits]);

}  // namespace seedcraft
