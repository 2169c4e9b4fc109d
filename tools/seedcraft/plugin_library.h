// Loads the plug-in from its file and finds its exports by name, as a file
// manager does; unloads it when done.
#pragma once

#include <optional>
#include <string>

#include "abi/exports.h"
#include "platform/program.h"

namespace seedcraft {

// The wide exports the tool calls.
struct PluginExports {
    decltype(&abi::FsInitW) initW = nullptr;
    decltype(&abi::FsFindFirstW) findFirstW = nullptr;
    decltype(&abi::FsFindNextW) findNextW = nullptr;
    decltype(&abi::FsFindClose) findClose = nullptr;
    // FsGetFileW as the user's own copy: a target below the temporary folder
    // is no preview, and the template's questions are put.
    decltype(&abi::SeedcraftGetFileW) getFileW = nullptr;
    decltype(&abi::SeedcraftDescribeEntryW) describeEntryW = nullptr;
    decltype(&abi::SeedcraftStreamEntryW) streamEntryW = nullptr;
    // The plug-in's file, absolute.
    std::u16string path;
};

// The plug-in's answer to a copy or a stream: its result code, and the
// reason a failure left as the thread's last error (None on success). The
// one place where the tool reads the last error after such a call.
struct PluginAnswer {
    int result = abi::FS_FILE_OK;
    platform::FileError cause;
};
// Called right after the call, before anything can change the last error.
PluginAnswer AnswerOf(int result);

class PluginLibrary {
public:
    // Nothing, with `error` saying why, when the file cannot be loaded or
    // lacks an export.
    static std::optional<PluginLibrary> Load(const std::u16string& path, std::string& error);

    const PluginExports& exports() const { return exports_; }

private:
    PluginLibrary() = default;
    platform::Library library_;
    PluginExports exports_;
};

// The plug-in built beside this program: Seedcraft.so natively, Seedcraft.wfx64
// or Seedcraft.wfx on Windows by the program's own width.
std::u16string DefaultPluginPath();

// A path the loader takes as a file, not a name to search for: absolute, in
// the platform's own separators.
std::u16string AbsolutePluginPath(const std::u16string& typed);

}  // namespace seedcraft
