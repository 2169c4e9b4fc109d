#include "platform/common/plain_natural_order.h"

#include <cstddef>

namespace seedcraft::platform {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

// Characters that, when both names hold the same one at the same place, leave
// the order to what follows: ASCII punctuation and symbols, but not hyphens
// and apostrophes, which Windows passes over in words.
bool IsSharedPunctuation(char16_t c) {
    return c >= u' ' && c <= u'~' && !IsLetter(c) && !IsDigit(c) && c != u'-' && c != u'\'';
}

// Numbers up to this many digits compare alike everywhere; longer ones
// overflow some systems' conversion.
constexpr std::size_t kLongestNumber = 9;

}  // namespace

std::optional<int> PlainNaturalOrder(std::u16string_view a, std::u16string_view b) {
    bool caseDiffers = false;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char16_t x = a[i], y = b[j];
        if (IsDigit(x) && IsDigit(y)) {
            std::size_t endA = i, endB = j;
            while (endA < a.size() && IsDigit(a[endA])) ++endA;
            while (endB < b.size() && IsDigit(b[endB])) ++endB;
            const std::u16string_view left = a.substr(i, endA - i), right = b.substr(j, endB - j);
            if (left != right) {
                // "007" against "7": systems part ways on leading zeros.
                if ((left.size() > 1 && left[0] == u'0') || (right.size() > 1 && right[0] == u'0')) return std::nullopt;
                if (left.size() > kLongestNumber || right.size() > kLongestNumber) return std::nullopt;
                if (left.size() != right.size()) return left.size() < right.size() ? -1 : 1;
                return left < right ? -1 : 1;
            }
            i = endA;
            j = endB;
            continue;
        }
        // Digits sort before letters.
        if (IsDigit(x) || IsDigit(y)) {
            if (IsLetter(x) || IsLetter(y)) return IsDigit(x) ? -1 : 1;
            return std::nullopt;
        }
        if (IsLetter(x) && IsLetter(y)) {
            const char16_t lowerX = Lower(x), lowerY = Lower(y);
            if (lowerX != lowerY) return lowerX < lowerY ? -1 : 1;
            caseDiffers = caseDiffers || x != y;
        } else if (x != y || !IsSharedPunctuation(x)) {
            return std::nullopt;
        }
        ++i;
        ++j;
    }
    const bool aEnded = i == a.size(), bEnded = j == b.size();
    if (aEnded && bEnded) {
        if (caseDiffers) return std::nullopt;
        return 0;
    }
    // A name that is the start of the other sorts first, when what follows
    // is a letter or a digit (other characters may be passed over).
    const char16_t next = aEnded ? b[j] : a[i];
    if (!IsLetter(next) && !IsDigit(next)) return std::nullopt;
    return aEnded ? -1 : 1;
}

}  // namespace seedcraft::platform
