#include "tree/order_number.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "platform/platform.h"

namespace seedcraft {

std::optional<int> OrderNumber(std::u16string_view nameOnDisk) {
    if (nameOnDisk.empty() || nameOnDisk[0] < u'0' || nameOnDisk[0] > u'9') return std::nullopt;
    std::int64_t value = 0;
    for (const char16_t c : nameOnDisk) {
        if (c < u'0' || c > u'9') break;
        value = value * 10 + (c - u'0');
        if (value > std::numeric_limits<int>::max()) return std::nullopt;
    }
    return static_cast<int>(value);
}

std::vector<std::optional<std::int32_t>> AuthorsOrder(const std::vector<std::u16string_view>& namesOnDisk) {
    std::vector<std::optional<std::int32_t>> order(namesOnDisk.size());
    std::int64_t largest = 0;
    for (std::size_t i = 0; i < namesOnDisk.size(); ++i) {
        order[i] = OrderNumber(namesOnDisk[i]);
        if (order[i] && *order[i] > largest) largest = *order[i];
    }
    std::vector<std::size_t> unnumbered;
    for (std::size_t i = 0; i < namesOnDisk.size(); ++i) {
        if (!order[i]) unnumbered.push_back(i);
    }
    // Equal names keep their places, as in the listing's stable sort; a plain
    // sort needs no buffer that it could do without when memory runs short.
    std::sort(unnumbered.begin(), unnumbered.end(), [&namesOnDisk](std::size_t a, std::size_t b) {
        const int compared = platform::CompareLogical(namesOnDisk[a], namesOnDisk[b]);
        return compared != 0 ? compared < 0 : a < b;
    });
    std::int64_t next = largest;
    for (const std::size_t i : unnumbered) {
        if (++next > std::numeric_limits<std::int32_t>::max()) break;
        order[i] = static_cast<std::int32_t>(next);
    }
    return order;
}

}  // namespace seedcraft
