// UTF-16 text as the bytes of a file in one byte order, written out unit by
// unit here, so that a test's template is not made by the code it checks.
#pragma once

#include <string>
#include <string_view>

namespace seedcraft::test {

inline std::string Utf16Bytes(std::u16string_view units, bool bigEndian) {
    std::string bytes;
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

}  // namespace seedcraft::test
