// The one way the Windows implementation files see the Windows API.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>
#include <string_view>

#include "platform/paths.h"

namespace seedcraft::platform::win32 {

// Windows wants NUL-terminated wchar_t strings; char16_t has the same layout.
inline std::wstring Terminated(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}
inline std::u16string FromWide(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// Plain paths stop short of MAX_PATH (folders 12 characters earlier); a path
// that long goes in the extended-length form, which has no such limit but is
// taken literally, so it is made absolute and normalised first as Windows
// does with plain paths. A staged file's name is longer than its target's,
// and any target the user could create must stay reachable.
inline constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;

inline std::wstring FilePath(std::u16string_view path) {
    std::wstring plain = win32::Terminated(path);
    if (plain.size() < kLongestPlainPath) return plain;
    // Already extended (\\?\) or a device path (\\.\): as given.
    if (plain.size() >= 4 && IsPathSeparator(plain[0]) && IsPathSeparator(plain[1]) &&
        (plain[2] == L'?' || plain[2] == L'.') && IsPathSeparator(plain[3])) {
        return plain;
    }
    std::wstring full(plain.size() + MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(plain.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size()) return plain;
    full.resize(length);
    if (full.size() >= 2 && IsPathSeparator(full[0]) && IsPathSeparator(full[1]))
        return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace seedcraft::platform::win32
