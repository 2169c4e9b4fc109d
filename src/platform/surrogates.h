// The two halves of a UTF-16 surrogate pair, for code that cuts text and must
// not leave half a character behind.
#pragma once

namespace platform {

constexpr bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace platform
