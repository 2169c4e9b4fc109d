// Icons for the host: the template's own, the generic folder for the link
// entry, the host's default for the root and anything unresolvable.
#include <string>

#include "abi/exports.h"
#include "abi/plugin_state.h"
#include "config/settings.h"
#include "platform/common/export_guard.h"
#include "platform/platform.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace {

int HandOver(void* icon, HostIcon* theIcon) {
    if (icon == nullptr) return FS_ICON_USEDEFAULT;
    if (theIcon == nullptr) {
        platform::ReleaseIcon(icon);
        return FS_ICON_USEDEFAULT;
    }
    *theIcon = static_cast<HostIcon>(icon);
    return FS_ICON_EXTRACTED_DESTROY;
}

}  // namespace

SC_EXPORT int SC_CALL FsExtractCustomIconW(const HostWideChar* remoteName, int extractFlags, HostIcon* theIcon) {
    // Nothing allocates once an icon is had, so a failure never loses one.
    return platform::GuardExport(FS_ICON_USEDEFAULT, [&] {
        const std::u16string virtualPath = NormalizeVirtualPath(AsChar16(remoteName));
        if (virtualPath == kVirtualRoot) return FS_ICON_USEDEFAULT;
        const bool smallIcon = (extractFlags & FS_ICONFLAG_SMALL) != 0;
        if (IsLinkEntry(virtualPath)) return HandOver(platform::GenericFolderIcon(smallIcon), theIcon);
        const std::u16string templatePath = ResolveTemplatePath(virtualPath, LoadSettings(LoadedModule()));
        if (templatePath.empty()) return FS_ICON_USEDEFAULT;
        return HandOver(platform::FileIcon(templatePath, smallIcon), theIcon);
    });
}
