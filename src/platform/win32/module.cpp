/*
 * Wraps the Win32 calls on a loaded module behind an opaque handle that is cast back to HMODULE.
 */
#include "platform/module.h"

#include "platform/text.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

// GetModuleFileNameW takes null to mean the program's own executable.
ModuleHandle CurrentModule() { return nullptr; }

void DeclineThreadNotifications(ModuleHandle module) { DisableThreadLibraryCalls(static_cast<HMODULE>(module)); }

std::u16string ModuleFilePath(ModuleHandle module) {
    wchar_t buffer[MAX_PATH];
    const DWORD length = GetModuleFileNameW(static_cast<HMODULE>(module), buffer, MAX_PATH);
    if (length == 0) return {};
    // A path that does not fit returns MAX_PATH, terminator included, so the path comes back cut
    // to 259 units.
    return win32::FromWide(buffer, length < MAX_PATH ? length : MAX_PATH - 1);
}

}  // namespace seedcraft::platform
