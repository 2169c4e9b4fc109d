/*
 * Compares names with ASCII case folded, for prefix tests, wildcard patterns and typing slips.
 * Both slip tests rest on one edit distance: IsNearMiss weighs whole names, while SlipDistance
 * also tries the typed text against starts of the known name. No state is kept between calls.
 */
#include "name_match.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"

namespace seedcraft {

using platform::FoldAscii;

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && platform::EqualsAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

bool HasWildcard(std::u16string_view pattern) { return pattern.find_first_of(u"*?") != std::u16string_view::npos; }

bool MatchesGlob(std::u16string_view text, std::u16string_view pattern) {
    // Greedy with one backtrack point: the last "*" seen.
    std::size_t t = 0, p = 0, starP = std::u16string_view::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || FoldAscii(pattern[p]) == FoldAscii(text[t]))) {
            ++t;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starT = t;
        } else if (starP != std::u16string_view::npos) {
            // The last star takes one more character and matching resumes right behind it: "abcbd"
            // against "*bd" fails at "c" after the first "b", then succeeds from the second.
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

std::size_t EditDistance(std::u16string_view a, std::u16string_view b) {
    // Two letters typed the wrong way round count as one slip.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
    // Reaching the first j characters of b from nothing takes j insertions.
    for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = FoldAscii(a[i - 1]) == FoldAscii(b[j - 1]);
            row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && FoldAscii(a[i - 1]) == FoldAscii(b[j - 2]) &&
                FoldAscii(a[i - 2]) == FoldAscii(b[j - 1])) {
                // The swap builds on the row two back: "ab" to "ba" costs before[0] + 1 = 1
                // instead of 2.
                row[j] = std::min(row[j], before[j - 2] + 1);
            }
        }
        // Rotates the three buffers; the oldest becomes the next row and is overwritten in full.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

bool IsNearMiss(std::u16string_view typed, std::u16string_view known) {
    // Two edits up to 14 typed characters, three from 15.
    return EditDistance(typed, known) <= std::max<std::size_t>(2, typed.size() / 5);
}

std::optional<std::size_t> SlipDistance(std::u16string_view typed, std::u16string_view known) {
    const std::size_t whole = EditDistance(typed, known);
    if (whole <= std::max<std::size_t>(2, typed.size() / 5)) return whole;
    // Short starts are near most names; a slip needs a few letters to be one.
    if (typed.size() < 5) return std::nullopt;
    const std::size_t allowed = typed.size() < 10 ? 1 : 2;
    std::optional<std::size_t> best;
    // At least five characters are typed here, so the subtraction cannot wrap. "repotr" is far
    // from "report template" as a whole but one edit from its start "report".
    for (std::size_t length = typed.size() - 1; length <= typed.size() + 1 && length <= known.size(); ++length) {
        const std::size_t distance = EditDistance(typed, known.substr(0, length));
        if (distance <= allowed && (!best || distance < *best)) best = distance;
    }
    return best;
}

}  // namespace seedcraft
