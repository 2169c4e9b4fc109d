// The plug-in module itself: where its file is and what the loader is told.
#pragma once

#include <string>

namespace seedcraft::platform {

// Opaque handle of the loaded plug-in module (HMODULE on Windows; an address
// inside the shared object natively).
using ModuleHandle = void*;

// Full path of the module's file, cut as a 260-character buffer would cut it;
// empty when it cannot be had.
std::u16string ModuleFilePath(ModuleHandle module);

// Natively: the handle of the shared object that holds this code. On Windows
// the loader hands it to DllMain instead, so this returns null there.
ModuleHandle CurrentModule();

// Tells the loader that the module needs no word of threads starting and
// ending (DisableThreadLibraryCalls); natively there is no such word.
void DeclineThreadNotifications(ModuleHandle module);

}  // namespace seedcraft::platform
