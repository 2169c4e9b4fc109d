/*
 * Reads the leading run of decimal digits as a number and stops at the first other character.
 */
#include "commands/order_number.h"

#include <cstdint>
#include <limits>

namespace seedcraft {

std::optional<int> OrderNumber(std::u16string_view nameOnDisk) {
    if (nameOnDisk.empty() || nameOnDisk[0] < u'0' || nameOnDisk[0] > u'9') return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : nameOnDisk) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        // Tested after each digit, so the value never passes 21474836479 and the 64-bit arithmetic
        // cannot overflow.
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace seedcraft
