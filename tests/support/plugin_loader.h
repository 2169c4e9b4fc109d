// Loads the built plug-in the way a file manager does and finds its exports by
// name, through the programs' platform::Library.
#pragma once

#include <filesystem>
#include <string>

#include "abi/exports.h"
#include "platform/program.h"

namespace test {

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
    decltype(&FsInit) init() const { return Get<decltype(&FsInit)>("FsInit"); }
    decltype(&FsInitW) initW() const { return Get<decltype(&FsInitW)>("FsInitW"); }
    decltype(&FsGetDefRootName) getDefRootName() const { return Get<decltype(&FsGetDefRootName)>("FsGetDefRootName"); }
    decltype(&FsFindFirstW) findFirstW() const { return Get<decltype(&FsFindFirstW)>("FsFindFirstW"); }
    decltype(&FsFindNextW) findNextW() const { return Get<decltype(&FsFindNextW)>("FsFindNextW"); }
    decltype(&FsFindClose) findClose() const { return Get<decltype(&FsFindClose)>("FsFindClose"); }
    decltype(&FsFindFirst) findFirst() const { return Get<decltype(&FsFindFirst)>("FsFindFirst"); }
    decltype(&FsFindNext) findNext() const { return Get<decltype(&FsFindNext)>("FsFindNext"); }
    decltype(&FsGetFileW) getFileW() const { return Get<decltype(&FsGetFileW)>("FsGetFileW"); }
    decltype(&FsGetFile) getFile() const { return Get<decltype(&FsGetFile)>("FsGetFile"); }
    decltype(&SeedcraftStreamEntryW) streamEntryW() const {
        return Get<decltype(&SeedcraftStreamEntryW)>("SeedcraftStreamEntryW");
    }
    decltype(&FsExecuteFileW) executeFileW() const { return Get<decltype(&FsExecuteFileW)>("FsExecuteFileW"); }
    decltype(&FsExecuteFile) executeFile() const { return Get<decltype(&FsExecuteFile)>("FsExecuteFile"); }
    decltype(&FsExtractCustomIconW) extractCustomIconW() const {
        return Get<decltype(&FsExtractCustomIconW)>("FsExtractCustomIconW");
    }
    decltype(&FsExtractCustomIcon) extractCustomIcon() const {
        return Get<decltype(&FsExtractCustomIcon)>("FsExtractCustomIcon");
    }

private:
    LoadedPlugin() = default;
    platform::Library library_;
};

}  // namespace test
