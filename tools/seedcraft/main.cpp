// seedcraft: a small host that loads the plug-in from its file and calls its
// exports by name, as a file manager would.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/host_abi.h"

#ifdef _WIN32
#define MAIN_NAME wmain
using ArgChar = wchar_t;
#else
#include <dlfcn.h>
#include <unistd.h>
#define MAIN_NAME main
using ArgChar = char;
#endif

namespace {

#ifdef _WIN32
constexpr const wchar_t* kDefaultPlugin = L"Seedcraft.wfx64";
void* Load(const std::wstring& path) { return reinterpret_cast<void*>(LoadLibraryW(path.c_str())); }
void* Find(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(module), name));
}
std::wstring BesideMe(const wchar_t* file) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, n);
    return path.substr(0, path.find_last_of(L'\\') + 1) + file;
}
#else
constexpr const char* kDefaultPlugin = "Seedcraft.so";
void* Load(const std::string& path) { return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }
void* Find(void* module, const char* name) { return dlsym(module, name); }
std::string BesideMe(const char* file) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, n > 0 ? static_cast<std::size_t>(n) : 0);
    return path.substr(0, path.find_last_of('/') + 1) + file;
}
#endif

}  // namespace

int MAIN_NAME(int argc, ArgChar** argv) {
    auto plugin = BesideMe(kDefaultPlugin);
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::basic_string<ArgChar>(argv[i]) == std::basic_string<ArgChar>{'-', '-', 'p', 'l', 'u', 'g', 'i', 'n'}) {
            plugin = argv[i + 1];
        }
    }
    void* module = Load(plugin);
    if (module == nullptr) {
        std::fprintf(stderr, "seedcraft: cannot load the plug-in\n");
        return 10;
    }
    auto getRootName = reinterpret_cast<decltype(&FsGetDefRootName)>(Find(module, "FsGetDefRootName"));
    if (getRootName == nullptr) {
        std::fprintf(stderr, "seedcraft: the plug-in has no FsGetDefRootName\n");
        return 10;
    }
    char name[260];
    getRootName(name, sizeof name);
    std::printf("Plug-in loaded; its root folder is named \"%s\".\n", name);
    return 0;
}
