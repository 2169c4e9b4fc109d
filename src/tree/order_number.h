// The number a template's name on disk begins with: the place its author gave
// it among its neighbours ("01 Meeting notes.md" is 1), shown in a column so
// that a file manager which sorts by itself can still sort by it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace seedcraft {

// Nothing when the name does not begin with a digit, or the number is larger
// than a column of 32-bit numbers holds.
std::optional<int> OrderNumber(std::u16string_view nameOnDisk);

// The column's value for each of one folder's names on disk, so that sorting
// by it gives the listing's own order: a name that begins with a number keeps
// it, and the others follow the largest number one apart, in the order the
// listing sorts names on disk (numbers by value, letter case ignored). A
// file manager shows an empty cell before every number, so those names get
// numbers too. Nothing where the count would pass what the column holds.
std::vector<std::optional<std::int32_t>> AuthorsOrder(const std::vector<std::u16string_view>& namesOnDisk);

}  // namespace seedcraft
