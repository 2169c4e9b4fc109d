// The natural order of two names, decided without the system where the
// names leave no doubt: ASCII letters (case ignored), runs of ASCII digits
// compared by value, and other ASCII characters where both names hold the
// same one. Windows' own order agrees on these under the locales listed in its
// compare_logical.cpp; anything else (other characters, leading zeros, long
// numbers, names equal but for case) is left to the system.
#pragma once

#include <optional>
#include <string_view>

namespace seedcraft::platform {

// -1, 0 or 1 when the order is certain; nothing when only the system can tell.
std::optional<int> PlainNaturalOrder(std::u16string_view a, std::u16string_view b);

}  // namespace seedcraft::platform
