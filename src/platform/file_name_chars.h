// The characters no Windows file name may hold. The plug-in keeps to that rule
// on every platform, so a name it makes or accepts is good on both.
#pragma once

#include <cstddef>

namespace seedcraft::platform {

// The longest file name the file systems take: 255 UTF-16 units on Windows,
// 255 bytes of UTF-8 natively.
inline constexpr std::size_t kLongestFileName = 255;
// The longest path Windows takes without the long-path prefix: MAX_PATH less
// its terminator.
inline constexpr std::size_t kLongestWindowsPath = 259;
// The longest path the native system takes: PATH_MAX less its terminator, in bytes.
inline constexpr std::size_t kLongestNativePath = 4095;

constexpr bool IsForbiddenInFileName(char16_t c) {
    switch (c) {
        case u'"': case u'*': case u'/': case u':': case u'<':
        case u'>': case u'?': case u'\\': case u'|':
            return true;
        default:
            return c < 0x20;
    }
}

}  // namespace seedcraft::platform
