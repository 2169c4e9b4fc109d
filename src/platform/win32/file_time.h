// FILETIME, two 32-bit halves, and the one 64-bit count of 100 ns since 1601
// that the interface carries.
#pragma once

#include <cstdint>

#include "platform/win32/windows_includes.h"

namespace seedcraft::platform::win32 {

inline FILETIME ToFileTime(std::uint64_t v) {
    FILETIME t;
    t.dwLowDateTime = static_cast<DWORD>(v);
    t.dwHighDateTime = static_cast<DWORD>(v >> 32);
    return t;
}

inline std::uint64_t FromFileTime(const FILETIME& t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

}  // namespace seedcraft::platform::win32
