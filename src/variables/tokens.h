// The variables written after "$": one table for both engines, the one over
// whole UTF-16 texts and the one over UTF-8 byte streams. All of their
// spellings are ASCII, so the same rules hold for either kind of text.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/platform.h"
#include "variables/snapshot.h"

namespace seedcraft {

// "$PARENT_FOLDER_NAME": the longest spelling after a "$", so this many units
// after a "$" always decide what it starts.
inline constexpr std::string_view kParentFolderName = "PARENT_FOLDER_NAME";
inline constexpr std::size_t kLongestDollarWord = kParentFolderName.size();

// A token after "$" gives either a number, zero-padded to `width` and never
// cut, or a localised name.
struct DollarToken {
    std::string_view text;
    unsigned (*value)(const platform::LocalTime&);  // null for a name
    unsigned width;
    platform::DateName name;
};

// Tried in this order; the first one the text begins with wins, so longer
// spellings come before their prefixes.
inline constexpr std::size_t kDollarTokenCount = 20;
extern const DollarToken kDollarTokens[kDollarTokenCount];

// The first token of the table that `rest` (the text after a "$") begins
// with; null when none does. Letters are compared case-sensitively.
const DollarToken* FindDollarToken(std::u16string_view rest);
const DollarToken* FindDollarToken(std::string_view rest);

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

// The number of a numeric token as ASCII digits ("%0*u"): at least `width`
// digits, all digits of the value kept. Returns how many were written.
std::size_t FormatTokenNumber(const DollarToken& token, const platform::LocalTime& time, char (&digits)[kTokenDigits]);

}  // namespace seedcraft
