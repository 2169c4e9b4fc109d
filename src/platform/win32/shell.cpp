/*
 * Asks the Windows shell for icons and shows message boxes, passing window and icon handles as
 * void* so that callers need no Windows types. Both icon functions share one query, and the icon
 * they return is the caller's until ReleaseIcon.
 */
#include "platform/shell.h"

#include "platform/files.h"
#include "platform/text.h"
#include "platform/win32/windows_includes.h"

// After <windows.h>, whose types it uses.
#include <shellapi.h>

namespace seedcraft::platform {
namespace {

void* AskShell(const wchar_t* path, DWORD attributes, UINT flags) {
    SHFILEINFOW info;
    ZeroMemory(&info, sizeof info);
    // Zero means the query failed; otherwise SHGFI_ICON hands over an icon that the caller must
    // destroy.
    if (SHGetFileInfoW(path, attributes, &info, sizeof info, flags | SHGFI_ICON) == 0) return nullptr;
    return info.hIcon;
}

}  // namespace

void ShowInformationBox(void* ownerWindow, std::u16string_view text, std::u16string_view caption) {
    MessageBoxW(static_cast<HWND>(ownerWindow), win32::Terminated(text).c_str(), win32::Terminated(caption).c_str(),
                MB_ICONINFORMATION);
}

// Without SHGFI_USEFILEATTRIBUTES the shell looks at the file itself, so path has to exist.
void* FileIcon(std::u16string_view path, bool smallIcon) {
    return AskShell(win32::Terminated(path).c_str(), 0, smallIcon ? SHGFI_SMALLICON : SHGFI_LARGEICON);
}

void* GenericFolderIcon(bool smallIcon) {
    // With SHGFI_USEFILEATTRIBUTES the shell answers from the attributes alone,
    // so the name need not exist.
    return AskShell(L"folder", FILE_ATTRIBUTE_DIRECTORY,
                    SHGFI_USEFILEATTRIBUTES | (smallIcon ? SHGFI_SMALLICON : SHGFI_LARGEICON));
}

void ReleaseIcon(void* icon) {
    if (icon != nullptr) ::DestroyIcon(static_cast<HICON>(icon));
}

}  // namespace seedcraft::platform
