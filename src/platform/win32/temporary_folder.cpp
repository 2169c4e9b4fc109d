#include <string>

#include "platform/platform.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {
namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool Below(std::u16string_view path, std::wstring folder) {
    while (!folder.empty() && IsSeparator(folder.back())) folder.pop_back();
    if (folder.empty() || path.size() <= folder.size() + 1 || !IsSeparator(static_cast<wchar_t>(path[folder.size()]))) {
        return false;
    }
    // File names compare without regard to case, as the file system does.
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(path.data()), static_cast<int>(folder.size()),
                                folder.c_str(), static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

bool IsBelowTemporaryFolder(std::u16string_view path) {
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    if (length == 0 || length > MAX_PATH) return false;
    if (Below(path, std::wstring(folder, length))) return true;
    // The folder may be given in short 8.3 form, the host's path in long form.
    wchar_t longForm[MAX_PATH + 1];
    const DWORD longLength = GetLongPathNameW(folder, longForm, MAX_PATH + 1);
    return longLength != 0 && longLength <= MAX_PATH && Below(path, std::wstring(longForm, longLength));
}

}  // namespace seedcraft::platform
