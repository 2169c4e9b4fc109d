// Long target paths under Windows: every path the plug-in hands to the file
// functions must be one Windows accepts. Wine takes plain paths of any length,
// so succeeding under it proves nothing; the paths themselves are checked.
#ifdef _WIN32

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/import_hook.h"
#include "support/sandbox.h"

using namespace seedcraft;
using namespace seedcraft::abi;

namespace {

namespace fs = std::filesystem;

// Doubles as the recording switch: while it is null, the recorders only forward. It points to a
// vector owned by the test, so it has to be cleared before that vector goes.
std::vector<std::wstring>* seen = nullptr;

// Null is skipped because some calls allow it, such as ReplaceFileW without a backup name.
void See(const wchar_t* path) {
    if (seen != nullptr && path != nullptr) seen->emplace_back(path);
}

// One recorder per file function of the plug-in, each forwarding to the real one.
template <typename F>
F original = nullptr;

// The signature and calling convention must match the real function exactly, since the plug-in
// calls this in its place. The path is noted before forwarding, so a call that fails is recorded
// too.
HANDLE WINAPI RecordCreateFile(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                               DWORD disposition, DWORD flags, HANDLE model) {
    See(path);
    return original<decltype(&CreateFileW)>(path, access, share, security, disposition, flags, model);
}
BOOL WINAPI RecordMoveFileEx(LPCWSTR from, LPCWSTR to, DWORD flags) {
    See(from);
    See(to);
    return original<decltype(&MoveFileExW)>(from, to, flags);
}
BOOL WINAPI RecordReplaceFile(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID a,
                              LPVOID b) {
    See(replaced);
    See(replacement);
    See(backup);
    return original<decltype(&ReplaceFileW)>(replaced, replacement, backup, flags, a, b);
}
BOOL WINAPI RecordDeleteFile(LPCWSTR path) {
    See(path);
    return original<decltype(&DeleteFileW)>(path);
}
DWORD WINAPI RecordGetFileAttributes(LPCWSTR path) {
    See(path);
    return original<decltype(&GetFileAttributesW)>(path);
}
BOOL WINAPI RecordGetFileAttributesEx(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID data) {
    See(path);
    return original<decltype(&GetFileAttributesExW)>(path, level, data);
}
BOOL WINAPI RecordSetFileAttributes(LPCWSTR path, DWORD attributes) {
    See(path);
    return original<decltype(&SetFileAttributesW)>(path, attributes);
}
HANDLE WINAPI RecordFindFirstFileEx(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS op,
                                    LPVOID filter, DWORD flags) {
    See(pattern);
    return original<decltype(&FindFirstFileExW)>(pattern, level, data, op, filter, flags);
}

// The real address is kept in a variable chosen by function type. The eight functions hooked here
// differ in type, so each has its own; another function with the type of DeleteFileW, for
// instance, would overwrite that one's address.
template <typename F>
std::unique_ptr<test::ImportHook> Hook(void* module, const char* name, F recorder) {
    auto hook = std::make_unique<test::ImportHook>(module, "kernel32.dll", name, reinterpret_cast<void*>(recorder));
    if (hook->original() != nullptr) original<F> = reinterpret_cast<F>(hook->original());
    return hook;
}

bool Extended(const std::wstring& path) { return path.rfind(L"\\\\?\\", 0) == 0; }

TEST(LongPaths, TemporaryFileAndMoveUseTheExtendedFormBeyondMaxPath) {
    test::Sandbox box;
    ASSERT_TRUE(box.plugin().ok());
    // Makes the .txt template go through variable replacement, while the .bin one is copied as
    // bytes. The variable in the text is not set, so the text comes out unchanged.
    box.WriteConfig("[FileContents]\nReplaceContentVariables=.txt\n");
    box.AddTemplate("a.bin", "bytes");
    box.AddTemplate("a.txt", "text %SC_NOT_SET%");
    ASSERT_EQ(test::ListNames(box.plugin(), u"\\").size(), 2u);

    // A folder of 240 characters and targets of 259: as long as plain paths go.
    const fs::path out = box.dir() / "out";
    // The filler makes up the difference, whatever the sandbox path measures. If out has 60
    // characters, the name gets 240 - 61 = 179, and 60 + 1 + 179 is 240.
    const fs::path folder = out / std::wstring(240 - (out.wstring().size() + 1), L'f');
    fs::create_directories(folder);
    ASSERT_EQ(folder.wstring().size(), 240u);
    const auto target = [&folder](const wchar_t* extension) {
        // 259 - 240 - 1 - 4 leaves 14 times n. The 4 is the length of the extension, so an
        // extension passed in must have four characters, dot included.
        return folder / (std::wstring(259 - folder.wstring().size() - 1 - 4, L'n') + extension);
    };
    // Old enough to go: a later copy looks for such leftovers.
    const fs::path leftover = folder / L"x.seedcraft-0123456789ab.tmp";
    std::ofstream(leftover) << "partial";
    fs::last_write_time(leftover, fs::file_time_type::clock::now() - std::chrono::hours(48));

    void* module = test::ModuleOf(reinterpret_cast<const void*>(box.plugin().getFileW()));
    ASSERT_NE(module, nullptr);
    const std::unique_ptr<test::ImportHook> hooks[] = {
        Hook(module, "CreateFileW", &RecordCreateFile),
        Hook(module, "MoveFileExW", &RecordMoveFileEx),
        Hook(module, "ReplaceFileW", &RecordReplaceFile),
        Hook(module, "DeleteFileW", &RecordDeleteFile),
        Hook(module, "GetFileAttributesW", &RecordGetFileAttributes),
        Hook(module, "GetFileAttributesExW", &RecordGetFileAttributesEx),
        Hook(module, "SetFileAttributesW", &RecordSetFileAttributes),
        Hook(module, "FindFirstFileExW", &RecordFindFirstFileEx),
    };
    // A function the plug-in does not import would never be recorded, and the path checks below
    // would pass without having looked at it.
    for (const auto& hook : hooks) ASSERT_NE(hook->original(), nullptr);

    std::vector<std::wstring> paths;
    seen = &paths;
    struct Case {
        const char16_t* remote;
        const wchar_t* extension;
        int flags;
        const char* contents;
    };
    // Each template is copied twice to the same target: first to a free name, then over the file
    // just made, so creating and overwriting are both recorded.
    for (const Case& c : {Case{u"\\a.bin", L".bin", 0, "bytes"}, Case{u"\\a.bin", L".bin", FS_COPYFLAGS_OVERWRITE, "bytes"},
                          Case{u"\\a.txt", L".txt", 0, "text %SC_NOT_SET%"},
                          Case{u"\\a.txt", L".txt", FS_COPYFLAGS_OVERWRITE, "text %SC_NOT_SET%"}}) {
        const std::wstring local = target(c.extension).wstring();
        ASSERT_EQ(local.size(), 259u);
        const int result = box.plugin().getFileW()(reinterpret_cast<const HostWideChar*>(c.remote),
                                                   reinterpret_cast<const HostWideChar*>(local.c_str()), c.flags,
                                                   nullptr);
        EXPECT_EQ(result, FS_FILE_OK) << c.flags;
        EXPECT_EQ(test::ReadFileBytes(local), c.contents);
    }
    seen = nullptr;

    bool staged = false;
    for (const std::wstring& path : paths) {
        // MAX_PATH is 260 and counts the terminating zero, so 259 characters still fit the plain
        // form and 260 do not.
        if (path.size() >= MAX_PATH) {
            EXPECT_TRUE(Extended(path)) << "handed to Windows in the plain form: " << fs::path(path).string();
        }
        // The leftover carries the same marker and is recorded when it is looked at or deleted.
        // Its digits are excluded, so only a temporary file made by these copies counts.
        if (path.find(L".seedcraft-") != std::wstring::npos && path.find(L"0123456789ab") == std::wstring::npos) {
            staged = true;
        }
    }
    EXPECT_TRUE(staged) << "no temporary file was made";
    EXPECT_FALSE(fs::exists(leftover));
    std::vector<std::wstring> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().wstring());
    // One .bin and one .txt: the overwriting copies added no names, and no temporary file stayed
    // behind.
    EXPECT_EQ(names.size(), 2u);
}

}  // namespace

#endif
