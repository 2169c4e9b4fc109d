// The number a template's name on disk begins with: the place its author gave
// it among its neighbours ("01 Meeting notes.md" is 1), shown in a column so
// that a file manager which sorts by itself can still sort by it.
#pragma once

#include <optional>
#include <string_view>

namespace seedcraft {

// Nothing when the name does not begin with a digit, or the number is larger
// than a column of 32-bit numbers holds.
std::optional<int> OrderNumber(std::u16string_view nameOnDisk);

}  // namespace seedcraft
