/*
 * Compares names by prefix, by wildcard pattern and by number of edits, folding ASCII case in
 * each. The functions keep no state between calls, and IsNearMiss builds on EditDistance.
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
            // The last star takes one more character and the match restarts after it. With "*b" on
            // "abcb", the first b fits, c then fails, and the star grows until the final b ends
            // both.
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
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // One row of the distance table is enough: diagonal saves the value above and one column
        // left before it is overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const bool same = FoldAscii(a[i - 1]) == FoldAscii(b[j - 1]);
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

bool IsNearMiss(std::u16string_view typed, std::u16string_view known) {
    // The division rounds down, so 14 typed characters allow 2 edits and 15 allow 3.
    return EditDistance(typed, known) <= std::max<std::size_t>(2, typed.size() / 5);
}

}  // namespace seedcraft
