#include "platform/text.h"
#include "platform/win32/windows_includes.h"

// After <windows.h>, whose types it uses.
#include <shlwapi.h>

#include <cstring>

namespace platform {

int CompareLogical(std::u16string_view a, std::u16string_view b) {
    // Names from a folder fit in MAX_PATH: on the stack, a sort of thousands
    // of rows makes no allocation per comparison.
    constexpr std::size_t kRoom = MAX_PATH;
    if (a.size() < kRoom && b.size() < kRoom) {
        wchar_t left[kRoom];
        wchar_t right[kRoom];
        std::memcpy(left, a.data(), a.size() * sizeof(wchar_t));
        std::memcpy(right, b.data(), b.size() * sizeof(wchar_t));
        left[a.size()] = L'\0';
        right[b.size()] = L'\0';
        return StrCmpLogicalW(left, right);
    }
    return StrCmpLogicalW(win32::Terminated(a).c_str(), win32::Terminated(b).c_str());
}

}  // namespace platform
