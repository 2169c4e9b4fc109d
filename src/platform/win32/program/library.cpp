/*
 * Loads libraries at run time, looks up their symbols and finds the program's own path. A failed
 * load gives a Library with a null module, for which Symbol returns null.
 */
#include <string>

#include "platform/common/utf8.h"
#include "platform/program.h"
#include "platform/win32/windows_includes.h"

namespace seedcraft::platform {

void Library::Unload(void* module) { FreeLibrary(static_cast<HMODULE>(module)); }

Library Library::Load(const std::filesystem::path& file, std::string* error) {
    Library library;
    library.module_ = reinterpret_cast<void*>(LoadLibraryW(file.wstring().c_str()));
    // The error code is read straight after the load, before another call can replace it.
    if (library.module_ == nullptr && error != nullptr) *error = utf8::Encode(SystemErrorText(GetLastError()));
    return library;
}

void* Library::Symbol(const char* name) const {
    if (module_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module_), name));
}

std::filesystem::path ProgramFilePath() {
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    // A result as long as the buffer means the path was cut; that and a failure, which returns 0,
    // both give an empty path.
    buffer.resize(length < buffer.size() ? length : 0);
    return std::filesystem::path(buffer);
}

}  // namespace seedcraft::platform
