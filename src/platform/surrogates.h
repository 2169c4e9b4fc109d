// The two halves of a UTF-16 surrogate pair, for code that cuts text and must
// not leave half a character behind.
#pragma once

#include <cstddef>
#include <string_view>

namespace seedcraft::platform {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The first `limit` units of a text, or one fewer where the cut would fall
// inside a surrogate pair: the pair goes whole.
constexpr std::u16string_view CutWhole(std::u16string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t length = limit;
    if (length > 0 && IsHighSurrogate(text[length - 1]) && IsLowSurrogate(text[length])) --length;
    return text.substr(0, length);
}

}  // namespace seedcraft::platform
