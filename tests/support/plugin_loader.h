// Loads the built plug-in the way a file manager does and finds its exports by
// name, through the programs' platform::Library.
#pragma once

#include <filesystem>
#include <string>

#include "abi/exports.h"
#include "platform/program.h"

namespace seedcraft::test {

// Path of the plug-in library the build produced.
std::filesystem::path BuiltPluginPath();

// A path of the build (made on Linux) as this program sees it: under Wine on
// drive Z:.
std::filesystem::path BuildOutputPath(std::string path);

class LoadedPlugin {
public:
    // Loads the library at `path`; check ok() before use.
    explicit LoadedPlugin(const std::filesystem::path& path);
    // Copies the built plug-in (or another build of it, `source`) into
    // `folder` and loads the copy, so the copy finds its configuration and
    // templates beside it and has a registry of its own.
    static LoadedPlugin CopyInto(const std::filesystem::path& folder,
                                 const std::filesystem::path& source = BuiltPluginPath());

    bool ok() const { return library_.IsLoaded(); }
    void* Symbol(const char* name) const { return library_.Symbol(name); }

    template <typename F>
    F Get(const char* name) const {
        return reinterpret_cast<F>(Symbol(name));
    }

    // The exports, typed.
    decltype(&abi::FsInit) init() const { return Get<decltype(&abi::FsInit)>("FsInit"); }
    decltype(&abi::FsInitW) initW() const { return Get<decltype(&abi::FsInitW)>("FsInitW"); }
    decltype(&abi::FsGetDefRootName) getDefRootName() const {
        return Get<decltype(&abi::FsGetDefRootName)>("FsGetDefRootName");
    }
    decltype(&abi::FsFindFirstW) findFirstW() const { return Get<decltype(&abi::FsFindFirstW)>("FsFindFirstW"); }
    decltype(&abi::FsFindNextW) findNextW() const { return Get<decltype(&abi::FsFindNextW)>("FsFindNextW"); }
    decltype(&abi::FsFindClose) findClose() const { return Get<decltype(&abi::FsFindClose)>("FsFindClose"); }
    decltype(&abi::FsFindFirst) findFirst() const { return Get<decltype(&abi::FsFindFirst)>("FsFindFirst"); }
    decltype(&abi::FsFindNext) findNext() const { return Get<decltype(&abi::FsFindNext)>("FsFindNext"); }
    decltype(&abi::FsGetFileW) getFileW() const { return Get<decltype(&abi::FsGetFileW)>("FsGetFileW"); }
    decltype(&abi::FsGetFile) getFile() const { return Get<decltype(&abi::FsGetFile)>("FsGetFile"); }
    decltype(&abi::SeedcraftStreamEntryW) streamEntryW() const {
        return Get<decltype(&abi::SeedcraftStreamEntryW)>("SeedcraftStreamEntryW");
    }
    decltype(&abi::FsExecuteFileW) executeFileW() const {
        return Get<decltype(&abi::FsExecuteFileW)>("FsExecuteFileW");
    }
    decltype(&abi::FsExecuteFile) executeFile() const { return Get<decltype(&abi::FsExecuteFile)>("FsExecuteFile"); }
    decltype(&abi::FsExtractCustomIconW) extractCustomIconW() const {
        return Get<decltype(&abi::FsExtractCustomIconW)>("FsExtractCustomIconW");
    }
    decltype(&abi::FsExtractCustomIcon) extractCustomIcon() const {
        return Get<decltype(&abi::FsExtractCustomIcon)>("FsExtractCustomIcon");
    }

private:
    LoadedPlugin() = default;
    platform::Library library_;
};

}  // namespace seedcraft::test
