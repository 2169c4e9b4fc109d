// Virtual paths written once for both builds. A test spells them with "/";
// they come back with the host's separator: "\" on Windows, "/" natively,
// where "\" stays an ordinary character of a name.
#pragma once

#include <string>
#include <string_view>

#include "abi/records.h"
#include "tree/virtual_path.h"

namespace seedcraft::test {

template <typename Char>
std::basic_string<Char> VPathOf(std::basic_string_view<Char> spelled) {
    std::basic_string<Char> path(spelled);
    for (Char& c : path) {
        if (c == Char('/')) c = static_cast<Char>(kVirtualSeparator);
    }
    return path;
}

inline std::u16string VPath(std::u16string_view spelled) { return VPathOf(spelled); }
// For the ANSI exports.
inline std::string VPath(std::string_view spelled) { return VPathOf(spelled); }

}  // namespace seedcraft::test
