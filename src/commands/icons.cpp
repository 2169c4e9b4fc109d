/*
 * Picks an entry's icon by resolving its path and switching on the kind found; the handle goes to
 * the caller unreleased.
 */
#include "commands/icons.h"

#include "tree/entry.h"

namespace seedcraft {

void* IconFor(const std::u16string& entryPath, bool smallIcon, platform::ModuleHandle module) {
    const EntryDescription entry = ResolveEntry(entryPath.c_str(), module);
    switch (entry.kind) {
        case EntryKind::Root: return nullptr;
        case EntryKind::Link: return platform::GenericFolderIcon(smallIcon);
        case EntryKind::Template: return platform::FileIcon(entry.templatePath, smallIcon);
        // Shares the null below, which also covers a kind outside the enumeration.
        case EntryKind::Untraced: break;
    }
    return nullptr;
}

}  // namespace seedcraft
