// The number a template's name on disk begins with: the place its author gave
// it among its neighbours ("01 Meeting notes.md" is 1), shown in a column so
// that a file manager which sorts by itself can still sort by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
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

// The places AuthorsOrder gives one listing's names without a number, worked
// out when a host first asks for one: they need a sort of those names, which
// under Windows costs about as much as reading the folder, and most hosts
// never show the column. Safe to ask from several threads.
class UnnumberedPlaces {
public:
    // `largest`: the largest number of the listing's other names, or 0.
    UnnumberedPlaces(const std::vector<std::u16string_view>& names, std::int64_t largest);

    std::optional<std::int32_t> PlaceOf(std::size_t index) const;

private:
    std::u16string names_;            // one after the other
    std::vector<std::size_t> starts_;  // of each, and the end
    std::int64_t largest_;
    mutable std::once_flag sorted_;
    mutable std::vector<std::optional<std::int32_t>> places_;
};

// A listed template's place in its author's order: its own number, or its
// turn among the listing's names without one.
struct AuthorsPlace {
    std::optional<std::int32_t> number;
    std::shared_ptr<const UnnumberedPlaces> unnumbered;
    std::size_t index = 0;  // in `unnumbered`

    std::optional<std::int32_t> Value() const {
        if (number || !unnumbered) return number;
        return unnumbered->PlaceOf(index);
    }
};

// One place for each of one listing's names on disk, as AuthorsOrder gives them.
std::vector<AuthorsPlace> AuthorsPlaces(const std::vector<std::u16string_view>& namesOnDisk);

}  // namespace seedcraft
