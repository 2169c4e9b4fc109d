// Ways a typed name can match a listed one, ASCII case ignored as the
// plug-in ignores it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace seedcraft {

bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix);

// "*" stands for any run of characters, "?" for one.
bool HasWildcard(std::u16string_view pattern);
bool MatchesGlob(std::u16string_view text, std::u16string_view pattern);

// How far apart two names are, in single-character edits (two neighbours
// swapped count as one).
std::size_t EditDistance(std::u16string_view a, std::u16string_view b);
// Close enough to be a typing slip: at most a fifth of the name away, and
// always allowing two edits.
bool IsNearMiss(std::u16string_view typed, std::u16string_view known);
// How far `typed` is from `known` when it looks like a slip for it, or for
// its start (one edit from a start of about its length, two from ten
// characters on); nothing when it is further.
std::optional<std::size_t> SlipDistance(std::u16string_view typed, std::u16string_view known);

}  // namespace seedcraft
