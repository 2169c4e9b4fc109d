// The characters no Windows file name may hold. The plug-in keeps to that rule
// on every platform, so a name it makes or accepts is good on both.
#pragma once

namespace seedcraft::platform {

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
