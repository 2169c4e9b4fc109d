#include "support/plugin_loader.h"

#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace test {

std::filesystem::path BuiltPluginPath() {
    std::string path = SEEDCRAFT_PLUGIN_PATH;
#ifdef _WIN32
    // The build runs on Linux; Wine shows its file system as drive Z:.
    if (!path.empty() && path[0] == '/') {
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        path = "Z:" + path;
    }
#endif
    return std::filesystem::path(path);
}

LoadedPlugin::LoadedPlugin(const std::filesystem::path& path) {
#ifdef _WIN32
    module_ = reinterpret_cast<void*>(LoadLibraryW(path.wstring().c_str()));
#else
    module_ = dlopen(path.string().c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

LoadedPlugin LoadedPlugin::CopyInto(const std::filesystem::path& folder, const std::filesystem::path& source) {
    const std::filesystem::path target = folder / source.filename();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    if (error) return LoadedPlugin();
    return LoadedPlugin(target);
}

LoadedPlugin::LoadedPlugin(LoadedPlugin&& other) noexcept : module_(other.module_) { other.module_ = nullptr; }

LoadedPlugin::~LoadedPlugin() {
    if (module_ == nullptr) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(module_));
#else
    dlclose(module_);
#endif
}

void* LoadedPlugin::Symbol(const char* name) const {
    if (module_ == nullptr) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module_), name));
#else
    return dlsym(module_, name);
#endif
}

}  // namespace test
