#include "plugin_library.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "console.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

namespace seedcraft {
namespace {

#ifdef _WIN32
void* OpenModule(const std::u16string& path, std::string& error) {
    const std::wstring wide(path.begin(), path.end());
    HMODULE module = LoadLibraryW(wide.c_str());
    if (module == nullptr) {
        const DWORD code = GetLastError();
        wchar_t* text = nullptr;
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        std::u16string message;
        if (length > 0 && text != nullptr) message.assign(text, text + length);
        if (text != nullptr) LocalFree(text);
        while (!message.empty() && (message.back() == u'\n' || message.back() == u'\r' || message.back() == u' ')) {
            message.pop_back();
        }
        error = "Windows error " + std::to_string(code) + (message.empty() ? "" : ": " + ToUtf8(message));
    }
    return reinterpret_cast<void*>(module);
}
void* FindSymbol(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}
void CloseModule(void* module) { FreeLibrary(reinterpret_cast<HMODULE>(module)); }
#else
void* OpenModule(const std::u16string& path, std::string& error) {
    void* module = dlopen(ToUtf8(path).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* text = dlerror();
        error = text != nullptr ? text : "unknown error";
    }
    return module;
}
void* FindSymbol(void* module, const char* name) { return dlsym(module, name); }
void CloseModule(void* module) { dlclose(module); }
#endif

template <typename F>
bool Bind(void* module, const char* name, F& slot, std::string& missing) {
    slot = reinterpret_cast<F>(FindSymbol(module, name));
    if (slot == nullptr && missing.empty()) missing = name;
    return slot != nullptr;
}

std::filesystem::path ProgramPath() {
#ifdef _WIN32
    std::wstring buffer(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    buffer.resize(length < buffer.size() ? length : 0);
    return std::filesystem::path(buffer);
#else
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error);
#endif
}

}  // namespace

std::optional<PluginLibrary> PluginLibrary::Load(const std::u16string& path, std::string& error) {
    PluginLibrary library;
    std::string why;
    library.module_ = OpenModule(path, why);
    if (library.module_ == nullptr) {
        error = "cannot load the plug-in " + ToUtf8(path) + " (" + why + ")";
        return std::nullopt;
    }
    std::string missing;
    PluginExports& e = library.exports_;
    Bind(library.module_, "FsInitW", e.initW, missing);
    Bind(library.module_, "FsFindFirstW", e.findFirstW, missing);
    Bind(library.module_, "FsFindNextW", e.findNextW, missing);
    Bind(library.module_, "FsFindClose", e.findClose, missing);
    Bind(library.module_, "FsGetFileW", e.getFileW, missing);
    Bind(library.module_, "FsExecuteFileW", e.executeFileW, missing);
    if (!missing.empty()) {
        error = ToUtf8(path) + " is not a Seedcraft plug-in: it has no export " + missing;
        return std::nullopt;
    }
    return std::optional<PluginLibrary>(std::move(library));
}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : module_(std::exchange(other.module_, nullptr)), exports_(other.exports_) {}

PluginLibrary::~PluginLibrary() {
    if (module_ != nullptr) CloseModule(module_);
}

std::u16string DefaultPluginPath() {
#ifdef _WIN32
    const char16_t* file = sizeof(void*) == 8 ? u"Seedcraft.wfx64" : u"Seedcraft.wfx";
#else
    const char16_t* file = u"Seedcraft.so";
#endif
    return FromFsPath(ProgramPath().parent_path() / ToFsPath(file));
}

std::u16string AbsolutePluginPath(const std::u16string& typed) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(ToFsPath(typed), error);
    if (error) path = ToFsPath(typed);
    return FromFsPath(path.lexically_normal().make_preferred());
}

}  // namespace seedcraft
