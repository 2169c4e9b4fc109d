#include "config/leading_decimal.h"

namespace seedcraft {
namespace {

// The C locale's white space; only ASCII, so the result never depends on the machine.
constexpr bool IsCSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

}  // namespace

std::int32_t ReadLeadingDecimal(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsCSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulated as a magnitude that stops growing past the 32-bit range,
    // so a long run of digits can neither overflow nor wrap back to zero.
    constexpr std::int64_t kCap = std::int64_t{INT32_MAX} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - u'0');
        if (magnitude > kCap) magnitude = kCap;
    }
    if (negative) return magnitude >= kCap ? INT32_MIN : static_cast<std::int32_t>(-magnitude);
    return magnitude >= kCap ? INT32_MAX : static_cast<std::int32_t>(magnitude);
}

}  // namespace seedcraft
