// What a listing and a copy cost in calls to the file system, with 10,000
// templates in one folder and spread over three ([MoreTemplates]): on a
// network share each call may cost milliseconds, so the count matters more
// than the time measured here on a local disk. A counting layer stands
// between the loaded plug-in and the system: natively this program defines
// the C library's file calls itself (the plug-in binds to them first) and
// forwards them; under Windows it hooks the plug-in's imports of kernel32.
// Prints one "name value" line per figure.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/plugin_loader.h"
#include "support/virtual_path.h"

#ifdef _WIN32
#include <windows.h>

#include "support/import_hook.h"
#else
#include <dlfcn.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Calls by kind, counted only while `counting` is set.
enum Kind { kFolderOpens, kEntries, kFileOpens, kMetadata, kReadsWrites, kKinds };
const char* const kKindNames[kKinds] = {"folder_opens", "entries", "file_opens", "metadata", "reads_writes"};
std::atomic<long> counts[kKinds];
std::atomic<bool> counting{false};

void Count(Kind kind) {
    if (counting.load(std::memory_order_relaxed)) counts[kind].fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

#ifndef _WIN32
// The C library's own, looked up once. These definitions stand in for the
// library's in the whole process, the plug-in's calls included; the headers
// that declare them are kept out of this file so the types may stay loose.
template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

#define SEEDCRAFT_COUNTED(kind, ret, name, params, args)          \
    extern "C" ret name params {                                  \
        static const auto real = Next<ret(*) params>(#name);      \
        Count(kind);                                              \
        return real args;                                         \
    }

SEEDCRAFT_COUNTED(kFolderOpens, void*, opendir, (const char* path), (path))
SEEDCRAFT_COUNTED(kEntries, void*, readdir, (void* dir), (dir))
SEEDCRAFT_COUNTED(kEntries, void*, readdir64, (void* dir), (dir))
SEEDCRAFT_COUNTED(kFileOpens, int, open, (const char* path, int flags, unsigned mode), (path, flags, mode))
SEEDCRAFT_COUNTED(kFileOpens, int, open64, (const char* path, int flags, unsigned mode), (path, flags, mode))
SEEDCRAFT_COUNTED(kMetadata, int, statx, (int fd, const char* path, int flags, unsigned mask, void* out),
                  (fd, path, flags, mask, out))
SEEDCRAFT_COUNTED(kMetadata, int, stat, (const char* path, void* out), (path, out))
SEEDCRAFT_COUNTED(kMetadata, int, stat64, (const char* path, void* out), (path, out))
SEEDCRAFT_COUNTED(kMetadata, int, lstat, (const char* path, void* out), (path, out))
SEEDCRAFT_COUNTED(kMetadata, int, lstat64, (const char* path, void* out), (path, out))
SEEDCRAFT_COUNTED(kMetadata, int, fstat, (int fd, void* out), (fd, out))
SEEDCRAFT_COUNTED(kMetadata, int, fstat64, (int fd, void* out), (fd, out))
SEEDCRAFT_COUNTED(kMetadata, int, faccessat, (int fd, const char* path, int mode, int flags), (fd, path, mode, flags))
SEEDCRAFT_COUNTED(kReadsWrites, long, read, (int fd, void* buffer, unsigned long size), (fd, buffer, size))
SEEDCRAFT_COUNTED(kReadsWrites, long, pread, (int fd, void* buffer, unsigned long size, long at),
                  (fd, buffer, size, at))
SEEDCRAFT_COUNTED(kReadsWrites, long, pread64, (int fd, void* buffer, unsigned long size, long at),
                  (fd, buffer, size, at))
SEEDCRAFT_COUNTED(kReadsWrites, long, write, (int fd, const void* buffer, unsigned long size), (fd, buffer, size))
SEEDCRAFT_COUNTED(kReadsWrites, long, copy_file_range,
                  (int in, long* inAt, int out, long* outAt, unsigned long size, unsigned flags),
                  (in, inAt, out, outAt, size, flags))
#undef SEEDCRAFT_COUNTED
#endif

namespace {

#ifdef _WIN32
// Each hooked import counts and goes on to what it replaced.
template <Kind kind, typename F, int slot>
struct CountingHook;

template <Kind kind, typename R, typename... A, int slot>
struct CountingHook<kind, R(WINAPI*)(A...), slot> {
    static inline R(WINAPI* real)(A...) = nullptr;
    static R WINAPI Call(A... args) {
        Count(kind);
        return real(args...);
    }
};

struct Hooks {
    std::vector<std::unique_ptr<test::ImportHook>> held;

    template <typename Hook>
    void Add(void* module, const char* function) {
        held.push_back(std::make_unique<test::ImportHook>(module, "kernel32.dll", function,
                                                          reinterpret_cast<void*>(&Hook::Call)));
        Hook::real = reinterpret_cast<decltype(Hook::real)>(held.back()->original());
    }
};

void HookPlugin(Hooks& hooks, const test::LoadedPlugin& plugin) {
    void* module = test::ModuleOf(plugin.Symbol("FsFindFirstW"));
    hooks.Add<CountingHook<kFolderOpens, decltype(&FindFirstFileW), 0>>(module, "FindFirstFileW");
    hooks.Add<CountingHook<kFolderOpens, decltype(&FindFirstFileExW), 1>>(module, "FindFirstFileExW");
    hooks.Add<CountingHook<kEntries, decltype(&FindNextFileW), 2>>(module, "FindNextFileW");
    hooks.Add<CountingHook<kFileOpens, decltype(&CreateFileW), 3>>(module, "CreateFileW");
    hooks.Add<CountingHook<kMetadata, decltype(&GetFileAttributesW), 4>>(module, "GetFileAttributesW");
    hooks.Add<CountingHook<kMetadata, decltype(&GetFileAttributesExW), 5>>(module, "GetFileAttributesExW");
    hooks.Add<CountingHook<kMetadata, decltype(&GetFileSizeEx), 6>>(module, "GetFileSizeEx");
    hooks.Add<CountingHook<kReadsWrites, decltype(&ReadFile), 7>>(module, "ReadFile");
    hooks.Add<CountingHook<kReadsWrites, decltype(&WriteFile), 8>>(module, "WriteFile");
}

void SetVariable(const char* name, const fs::path& value) {
    SetEnvironmentVariableW(fs::path(name).wstring().c_str(), value.wstring().c_str());
}
#else
void SetVariable(const char* name, const fs::path& value) { setenv(name, value.string().c_str(), 1); }
#endif

constexpr int kTemplates = 10000;
constexpr int kRounds = 5;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "fs_calls: FAILED: %s\n", what.c_str());
    std::exit(1);
}

void Report(const std::string& name, double value) {
    std::printf("%s %.4g\n", name.c_str(), value);
    std::fflush(stdout);
}

void WriteText(const fs::path& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (!file) Fail("cannot write " + path.string());
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string Utf8(const fs::path& path) {
    const auto text = path.u8string();
    return std::string(text.begin(), text.end());
}

// Lists a virtual folder as a host does; the rows handed out.
int List(const test::LoadedPlugin& plugin, const std::u16string& folder) {
    FindDataW record{};
    const HostHandle handle = plugin.findFirstW()(reinterpret_cast<const HostWideChar*>(folder.c_str()), &record);
    if (handle == kInvalidHostHandle) return 0;
    int rows = 1;
    while (plugin.findNextW()(handle, &record) == 1) ++rows;
    plugin.findClose()(handle);
    return rows;
}

void ResetCounts() {
    for (auto& count : counts) count.store(0);
}

// Runs `work` counted, then reports each kind and the sum under `name`.
template <typename F>
void Counted(const std::string& name, F&& work) {
    ResetCounts();
    counting = true;
    work();
    counting = false;
    long total = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        Report(name + "_" + kKindNames[kind], static_cast<double>(counts[kind].load()));
        total += counts[kind].load();
    }
    Report(name + "_calls", static_cast<double>(total));
}

double MedianMs(const std::vector<double>& times) {
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    return sorted[sorted.size() / 2];
}

// One installation: `folders` hold the templates, the first as TemplatesPath
// and the others under [MoreTemplates].
void Measure(const fs::path& scratch, const std::string& name, const std::vector<fs::path>& folders) {
    const fs::path install = scratch / ("plugin-" + name);
    fs::create_directories(install);
    std::string ini = "[Templates]\nTemplatesPath=" + Utf8(folders.front()) + "\n";
    if (folders.size() > 1) {
        ini += "[MoreTemplates]\n";
        for (std::size_t i = 1; i < folders.size(); ++i) ini += "Folder" + std::to_string(i) + "=" + Utf8(folders[i]) + "\n";
    }
    WriteText(install / "Seedcraft.ini", ini);
    const test::LoadedPlugin plugin = test::LoadedPlugin::CopyInto(install);
    if (!plugin.ok()) Fail("cannot load the plug-in");
#ifdef _WIN32
    Hooks hooks;
    HookPlugin(hooks, plugin);
#endif
    const std::u16string root = test::VPath(u"/");
    int rows = 0;
    Counted(name + "_listing", [&] { rows = List(plugin, root); });
    Report(name + "_rows", rows);
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = Clock::now();
        List(plugin, root);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    Report(name + "_listing_ms", MedianMs(times));

    // A template of the last folder, recorded by the listings above.
    const fs::path target = scratch / ("copy-" + name + ".txt");
    const std::u16string remote = test::VPath(u"/last 9999.txt");
    const std::u16string local = target.u16string();
    Counted(name + "_copy", [&] {
        if (plugin.getFileW()(reinterpret_cast<const HostWideChar*>(remote.c_str()),
                              reinterpret_cast<const HostWideChar*>(local.c_str()), 0, nullptr) != 0) {
            Fail("copy of " + name);
        }
    });
    fs::remove(target);
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path parent = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path();
    const fs::path scratch = parent / ("seedcraft-fs-calls-" + std::to_string(Clock::now().time_since_epoch().count()));
    fs::create_directories(scratch / "appdata");
    // No configuration of the machine's own may leak in.
    SetVariable("APPDATA", scratch / "appdata");
    SetVariable("XDG_CONFIG_HOME", scratch / "appdata");

    // The same 10,000 names in one folder, and spread over three, where one
    // name in ten of each later folder repeats one of an earlier folder.
    const fs::path one = scratch / "one";
    const std::vector<fs::path> three = {scratch / "mine", scratch / "team", scratch / "samples"};
    for (const fs::path& folder : three) fs::create_directories(folder);
    fs::create_directories(one);
    for (int i = 0; i < kTemplates; ++i) {
        const std::string file = (i == kTemplates - 1 ? "last " : "Template ") + std::to_string(i) + ".txt";
        WriteText(one / file, "x");
        const std::size_t folder = static_cast<std::size_t>(i % 3);
        WriteText(three[folder] / file, "x");
        if (folder > 0 && i % 10 == 0) WriteText(three[folder] / ("Template " + std::to_string(i - 1) + ".txt"), "y");
    }
    Measure(scratch, "one_folder", {one});
    Measure(scratch, "three_folders", three);
    std::error_code error;
    fs::remove_all(scratch, error);
    return 0;
}
