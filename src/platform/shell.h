// What the desktop shell shows: an information box and the icons of files.
#pragma once

#include <string_view>

namespace seedcraft::platform {

// A modal information box with one OK button; returns when it is closed.
void ShowInformationBox(void* ownerWindow, std::u16string_view text, std::u16string_view caption);

// ---- Icons ---------------------------------------------------------------

#ifndef _WIN32
// Natively an icon handle points to one of these, allocated with malloc; the
// host releases it with free(). It names a freedesktop icon and its size.
struct NativeIcon {
    char name[64];
    int size;
};
#endif

// The shell's icon of a file or folder on disk; null when none is had.
void* FileIcon(std::u16string_view path, bool smallIcon);
// The shell's generic folder icon, from attributes alone.
void* GenericFolderIcon(bool smallIcon);
// Releases an icon handle given by FileIcon or GenericFolderIcon (the host does this with its own DestroyIcon).
void ReleaseIcon(void* icon);

}  // namespace seedcraft::platform
