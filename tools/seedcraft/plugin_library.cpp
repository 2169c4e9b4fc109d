/*
 * Turns a plug-in file into a table of typed function pointers for the tool to call through.
 * Loading yields a complete table or fails with a message, so a loaded plug-in has no null slots.
 * The pointers lead into the loaded library, so the PluginLibrary object has to outlive their use.
 * After a copy or a stream, the result code goes straight to AnswerOf, which pairs it with the
 * thread's last error.
 */
#include "plugin_library.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "console.h"

namespace seedcraft {

using namespace abi;

namespace {

template <typename F>
bool Bind(const platform::Library& library, const char* name, F& slot, std::string& missing) {
    // The cast takes its type from the slot, so the declarations in abi/exports.h must match what
    // the plug-in exports.
    slot = reinterpret_cast<F>(library.Symbol(name));
    // Keeps the first missing name only; Load binds every slot before it looks at this.
    if (slot == nullptr && missing.empty()) missing = name;
    return slot != nullptr;
}

}  // namespace

PluginAnswer AnswerOf(int result) {
    PluginAnswer answer;
    answer.result = result;
    // After a success the last error may be left over from an earlier call, so it is not read.
    if (result != FS_FILE_OK) answer.cause = platform::FileErrorFromSystem(platform::GetLastErrorCode());
    return answer;
}

std::optional<PluginLibrary> PluginLibrary::Load(const std::u16string& path, std::string& error) {
    PluginLibrary plugin;
    std::string why;
    plugin.library_ = platform::Library::Load(platform::ToFsPath(path), &why);
    if (!plugin.library_.IsLoaded()) {
        error = "cannot load the plug-in " + ToUtf8(path) + " (" + why + ")";
        return std::nullopt;
    }
    std::string missing;
    PluginExports& e = plugin.exports_;
    e.path = path;
    Bind(plugin.library_, "FsInitW", e.initW, missing);
    Bind(plugin.library_, "FsFindFirstW", e.findFirstW, missing);
    Bind(plugin.library_, "FsFindNextW", e.findNextW, missing);
    Bind(plugin.library_, "FsFindClose", e.findClose, missing);
    Bind(plugin.library_, "SeedcraftGetFileW", e.getFileW, missing);
    Bind(plugin.library_, "SeedcraftDescribeEntryW", e.describeEntryW, missing);
    Bind(plugin.library_, "SeedcraftStreamEntryW", e.streamEntryW, missing);
    if (!missing.empty()) {
        error = ToUtf8(path) + " is not a Seedcraft plug-in: it has no export " + missing;
        return std::nullopt;
    }
    return std::optional<PluginLibrary>(std::move(plugin));
}

std::u16string DefaultPluginPath() {
    const std::filesystem::path folder = platform::ProgramFilePath().parent_path();
    if (platform::kWindows) {
        return platform::FromFsPath(folder / (sizeof(void*) == 8 ? "Seedcraft.wfx64" : "Seedcraft.wfx"));
    }
    // A build names the plug-in Seedcraft.so, a package Seedcraft.wfx, as
    // Double Commander finds it; an archive holds no link from one to the other.
    std::error_code error;
    const std::filesystem::path built = folder / "Seedcraft.so";
    // This overload does not throw; a failed check counts as absent and falls through to the .wfx
    // name.
    if (std::filesystem::exists(built, error)) return platform::FromFsPath(built);
    return platform::FromFsPath(folder / "Seedcraft.wfx");
}

std::u16string AbsolutePluginPath(const std::u16string& typed) {
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(platform::ToFsPath(typed), error);
    if (error) path = platform::ToFsPath(typed);
    // Works on the text alone: /a/b/../c becomes /a/c without asking the disk whether b is a link.
    return platform::FromFsPath(path.lexically_normal().make_preferred());
}

}  // namespace seedcraft
