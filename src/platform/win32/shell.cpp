// To be completed with the host commands.
#include "platform/platform.h"

namespace platform {

void ShowInformationBox(void*, std::u16string_view, std::u16string_view) {}
void* FileIcon(std::u16string_view, bool) { return nullptr; }
void* GenericFolderIcon(bool) { return nullptr; }
void ReleaseIcon(void*) {}

}  // namespace platform
