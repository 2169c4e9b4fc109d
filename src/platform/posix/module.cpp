/*
 * Finds the file this code was loaded from: CurrentModule yields an address inside the module,
 * which ModuleFilePath has dladdr map back to a file name.
 */
#include "platform/module.h"

#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>

#include "platform/text.h"

namespace seedcraft::platform {

ModuleHandle CurrentModule() {
    // Any address inside this shared object identifies it to dladdr.
    return reinterpret_cast<ModuleHandle>(&CurrentModule);
}

void DeclineThreadNotifications(ModuleHandle) {}

std::u16string ModuleFilePath(ModuleHandle module) {
    Dl_info info{};
    if (module == nullptr || dladdr(module, &info) == 0 || info.dli_fname == nullptr) return {};
    char resolved[PATH_MAX];
    // If realpath fails, the name dladdr gave is used unresolved.
    const char* path = realpath(info.dli_fname, resolved) != nullptr ? resolved : info.dli_fname;
    return NameBytesToWide(path);
}

}  // namespace seedcraft::platform
