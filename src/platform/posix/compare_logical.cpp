#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/text.h"

namespace seedcraft::platform {
namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Compares the digit runs a[i..) and b[j..) by value, advancing both past their
// runs. Runs of any length work: leading zeros are skipped, then the longer
// run is larger, then the first differing digit decides.
int CompareNumbers(std::u16string_view a, std::size_t& i, std::u16string_view b, std::size_t& j) {
    while (i < a.size() && a[i] == u'0' && i + 1 < a.size() && IsDigit(a[i + 1])) ++i;
    while (j < b.size() && b[j] == u'0' && j + 1 < b.size() && IsDigit(b[j + 1])) ++j;
    std::size_t endA = i, endB = j;
    while (endA < a.size() && IsDigit(a[endA])) ++endA;
    while (endB < b.size() && IsDigit(b[endB])) ++endB;
    int result = 0;
    if (endA - i != endB - j) {
        result = endA - i < endB - j ? -1 : 1;
    } else {
        const int digits = a.substr(i, endA - i).compare(b.substr(j, endB - j));
        result = digits < 0 ? -1 : (digits > 0 ? 1 : 0);
    }
    i = endA;
    j = endB;
    return result;
}

// Appends `name` as bytes that compare (as unsigned bytes, shorter first) as
// CompareLogical compares names before its tie on code units: every unit
// folded, two bytes each, high byte first; a digit run as a '0' (any digit
// meets any other unit as a '0' does), its length without leading zeros in
// four bytes, and those digits.
void AppendLogicalKey(std::u16string_view name, std::string& key) {
    const auto put = [&key](std::uint32_t unit) {
        key.push_back(static_cast<char>((unit >> 8) & 0xFF));
        key.push_back(static_cast<char>(unit & 0xFF));
    };
    for (std::size_t i = 0; i < name.size();) {
        if (!IsDigit(name[i])) {
            put(FoldAscii(name[i]));
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < name.size() && IsDigit(name[end])) ++end;
        while (i + 1 < end && name[i] == u'0') ++i;
        const std::size_t length = end - i;
        put(u'0');
        put(static_cast<std::uint32_t>(length >> 16));
        put(static_cast<std::uint32_t>(length & 0xFFFF));
        for (; i < end; ++i) put(name[i]);
    }
}

}  // namespace

// Natural order: ASCII case ignored and runs of digits compared by value, so
// "9" < "10" and "a" == "A"; names that still tie (only case or leading zeros
// differ) fall back to their code units, so the order is total.
int CompareLogical(std::u16string_view a, std::u16string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Names in one folder share long stretches ("Template 17" against
        // "Template 23"); a unit equal in both needs no folding. Digits are
        // left to the number comparison, which needs each run whole.
        if (a[i] == b[j] && !IsDigit(a[i])) {
            ++i;
            ++j;
            continue;
        }
        if (IsDigit(a[i]) && IsDigit(b[j])) {
            const int numbers = CompareNumbers(a, i, b, j);
            if (numbers != 0) return numbers;
            continue;
        }
        const char16_t x = FoldAscii(a[i]);
        const char16_t y = FoldAscii(b[j]);
        if (x != y) return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    const int units = a.compare(b);
    return units < 0 ? -1 : (units > 0 ? 1 : 0);
}

// Each name's key is made once, and the sort compares keys byte by byte.
std::vector<std::size_t> LogicalOrder(const std::vector<std::u16string_view>& names) {
    std::string keys;
    std::vector<std::size_t> starts;
    starts.reserve(names.size() + 1);
    for (const std::u16string_view name : names) {
        starts.push_back(keys.size());
        AppendLogicalKey(name, keys);
    }
    starts.push_back(keys.size());
    const std::string_view all(keys);
    const auto keyOf = [&all, &starts](std::size_t i) { return all.substr(starts[i], starts[i + 1] - starts[i]); };

    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&names, &keyOf](std::size_t a, std::size_t b) {
        const int byKey = keyOf(a).compare(keyOf(b));
        if (byKey != 0) return byKey < 0;
        return names[a].compare(names[b]) < 0;
    });
    return order;
}

}  // namespace seedcraft::platform
