#include <dlfcn.h>

#include <system_error>
#include <utility>

#include "platform/program.h"

namespace platform {

Library::Library(Library&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        if (module_ != nullptr) dlclose(module_);
        module_ = std::exchange(other.module_, nullptr);
    }
    return *this;
}

Library::~Library() {
    if (module_ != nullptr) dlclose(module_);
}

Library Library::Load(const std::filesystem::path& file, std::string* error) {
    Library library;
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
    return std::filesystem::read_symlink("/proc/self/exe", error);
}

}  // namespace platform
