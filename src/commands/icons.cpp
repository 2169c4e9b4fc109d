/*
 * Resolves an entry's virtual path to a template and asks the platform for that file's icon. The
 * root and the link entry are answered first, so only other entries need the settings loaded.
 */
#include "commands/icons.h"

#include "config/settings.h"
#include "tree/listing.h"
#include "tree/path_registry.h"
#include "tree/virtual_path.h"

namespace seedcraft {

void* IconFor(const std::u16string& entry, bool smallIcon, platform::ModuleHandle module) {
    const std::u16string virtualPath = NormalizeVirtualPath(entry.c_str());
    if (virtualPath == kVirtualRoot) return nullptr;
    if (IsLinkEntry(virtualPath)) return platform::GenericFolderIcon(smallIcon);
    const std::u16string templatePath = ResolveTemplatePath(virtualPath, LoadSettings(module));
    if (templatePath.empty()) return nullptr;
    return platform::FileIcon(templatePath, smallIcon);
}

}  // namespace seedcraft
