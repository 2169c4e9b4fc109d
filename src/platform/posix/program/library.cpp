/*
 * Loads shared libraries through dlopen and finds the running program's file through /proc.
 */
#include <dlfcn.h>

#include <system_error>

#include "platform/program.h"

namespace seedcraft::platform {

void Library::Unload(void* module) { dlclose(module); }

Library Library::Load(const std::filesystem::path& file, std::string* error) {
    Library library;
    // RTLD_NOW resolves undefined functions here, so a missing one fails the load instead of a
    // later call.
    library.module_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.module_ == nullptr && error != nullptr) {
        const char* text = dlerror();
        *error = text != nullptr ? text : "unknown error";
    }
    return library;
}

void* Library::Symbol(const char* name) const { return module_ != nullptr ? dlsym(module_, name) : nullptr; }

std::filesystem::path ProgramFilePath() {
    std::error_code error;
    // Given an error_code this does not throw; failure yields an empty path.
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace seedcraft::platform
