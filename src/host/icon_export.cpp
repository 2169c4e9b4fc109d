// The host's request for an entry's icon.
#include <string>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "commands/icons.h"
#include "host/export_guard.h"
#include "platform/platform.h"

namespace seedcraft {

namespace {

int HandOver(void* icon, abi::HostIcon* theIcon) {
    if (icon == nullptr) return abi::FS_ICON_USEDEFAULT;
    if (theIcon == nullptr) {
        platform::ReleaseIcon(icon);
        return abi::FS_ICON_USEDEFAULT;
    }
    *theIcon = static_cast<abi::HostIcon>(icon);
    return abi::FS_ICON_EXTRACTED_DESTROY;
}

}  // namespace

SC_EXPORT int SC_CALL abi::FsExtractCustomIconW(const HostWideChar* remoteName, int extractFlags, HostIcon* theIcon) {
    // Nothing allocates once an icon is had, so a failure never loses one.
    return GuardExport(FS_ICON_USEDEFAULT, [&] {
        const std::u16string entry = remoteName != nullptr ? std::u16string(AsChar16(remoteName)) : std::u16string();
        const bool smallIcon = (extractFlags & FS_ICONFLAG_SMALL) != 0;
        return HandOver(IconFor(entry, smallIcon, LoadedModule()), theIcon);
    });
}

}  // namespace seedcraft
