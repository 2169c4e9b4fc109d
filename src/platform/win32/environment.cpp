#include "platform/environment.h"

#include "platform/text.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

std::optional<std::u16string> ReadEnvironmentVariable(std::u16string_view name) {
    // An embedded NUL would silently ask for a shorter name.
    if (name.empty() || name.find(u'\0') != std::u16string_view::npos) return std::nullopt;
    const std::wstring wideName = win32::Terminated(name);
    std::wstring buffer(260, L'\0');
    // The value may grow between the calls; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        SetLastError(ERROR_SUCCESS);
        const DWORD length = GetEnvironmentVariableW(wideName.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            if (GetLastError() != ERROR_SUCCESS) return std::nullopt;
            return std::u16string();
        }
        if (length < buffer.size()) return win32::FromWide(buffer.data(), length);
        buffer.assign(length, L'\0');
    }
    return std::nullopt;
}

std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text, std::size_t limit) {
    if (limit == 0 || limit > MAXDWORD) return std::nullopt;
    std::wstring buffer(limit, L'\0');
    const DWORD needed = ExpandEnvironmentStringsW(win32::Terminated(text).c_str(), buffer.data(),
                                                   static_cast<DWORD>(limit));
    // The count includes the terminator; more than the buffer means it did not fit.
    if (needed == 0 || needed > limit) return std::nullopt;
    return win32::FromWide(buffer.data(), needed - 1);
}

// "~" is an ordinary character in a Windows path.
std::u16string ExpandHomeFolder(std::u16string text) { return text; }

// APPDATA is the only per-user rule on Windows.
std::optional<std::u16string> FallbackUserConfigRoot() { return std::nullopt; }

}  // namespace seedcraft::platform
