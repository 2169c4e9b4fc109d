// How paths are written and file names compared on this platform: the one
// rule for each, for every place that cuts a path or compares names on disk.
#pragma once

#include <string_view>

#include "platform/ascii_case.h"

namespace seedcraft::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
inline constexpr char16_t kPathSeparator = u'\\';
#else
inline constexpr bool kWindows = false;
inline constexpr char16_t kPathSeparator = u'/';
#endif

// Windows takes "/" as well; natively a backslash is an ordinary character of a name.
constexpr bool IsPathSeparator(char16_t c) { return c == kPathSeparator || (kWindows && c == u'/'); }

// The last component of a path: what follows its last separator, or all of it.
constexpr std::u16string_view FileNameOf(std::u16string_view path) {
    std::size_t start = path.size();
    while (start > 0 && !IsPathSeparator(path[start - 1])) --start;
    return path.substr(start);
}

// A path that names the same place whatever the current folder: natively
// one that starts with "/"; on Windows a drive's root (C:\ or C:/) or a
// share (\\server\share).
constexpr bool IsAbsolutePath(std::u16string_view path) {
    if (!kWindows) return !path.empty() && path[0] == u'/';
    if (path.size() >= 3 && path[1] == u':' && IsPathSeparator(path[2])) {
        const char16_t drive = path[0];
        return (drive >= u'A' && drive <= u'Z') || (drive >= u'a' && drive <= u'z');
    }
    return path.size() >= 2 && IsPathSeparator(path[0]) && IsPathSeparator(path[1]);
}

// Whether two names in one folder name the same entry: Windows does not tell
// the case of letters apart (taken by the system's one rule, A-Z as a-z),
// natively a name is its exact characters.
constexpr bool SameFileName(std::u16string_view a, std::u16string_view b) {
    return kWindows ? EqualsAsciiNoCase(a, b) : a == b;
}

}  // namespace seedcraft::platform
