/*
 * Translates build paths into ones this program can open, and loads the plug-in either in place or
 * from a copy made in a given folder.
 */
#include "support/plugin_loader.h"

#include <system_error>

namespace seedcraft::test {

std::filesystem::path BuildOutputPath(std::string path) {
#ifdef _WIN32
    // The build runs on Linux; Wine shows its file system as drive Z:.
    if (!path.empty() && path[0] == '/') {
        // For example, "/out/a.dll" becomes "Z:\out\a.dll"; a path without a leading slash is left
        // alone.
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        path = "Z:" + path;
    }
#endif
    return std::filesystem::path(path);
}

std::filesystem::path BuiltPluginPath() { return BuildOutputPath(SEEDCRAFT_PLUGIN_PATH); }

LoadedPlugin::LoadedPlugin(const std::filesystem::path& path) : library_(platform::Library::Load(path)) {}

LoadedPlugin LoadedPlugin::CopyInto(const std::filesystem::path& folder, const std::filesystem::path& source) {
    const std::filesystem::path target = folder / source.filename();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
    // This one check covers both steps: if the folder could not be made, copy_file fails too and
    // sets error.
    if (error) return LoadedPlugin();
    return LoadedPlugin(target);
}

}  // namespace seedcraft::test
