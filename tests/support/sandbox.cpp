/*
 * Builds a folder tree around a copied plug-in, points the per-user variables into it, and lists
 * virtual folders through the plug-in's find exports. Members are constructed in declaration
 * order, environment, folder, plug-in, and destroyed in reverse, so the plug-in object is gone
 * before its folder is removed, and the variables are restored last.
 */
#include "support/sandbox.h"

#include <cerrno>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace seedcraft;
using namespace seedcraft::abi;

namespace seedcraft::test {

// The copy is loaded before the variables are set, so code that runs during loading still sees the
// old values.
Sandbox::Sandbox(const std::filesystem::path& plugin) : plugin_(LoadedPlugin::CopyInto(dir_ / "plugin", plugin)) {
    std::filesystem::create_directories(templates());
    std::filesystem::create_directories(dir_ / "appdata");
    env_.Set("APPDATA", ToNarrow(dir_ / "appdata"));
#ifndef _WIN32
    env_.Set("XDG_CONFIG_HOME", ToNarrow(dir_ / "appdata"));
#endif
}

Sandbox::~Sandbox() = default;

std::filesystem::path Sandbox::userConfigDir() const { return dir_ / "appdata" / "QUORLAN"; }

void Sandbox::WriteConfig(std::string_view text) const { dir_.Write(pluginDir() / "Seedcraft.ini", text); }

void Sandbox::WriteUserConfig(std::string_view text) const { dir_.Write(userConfigDir() / "Seedcraft.ini", text); }

std::filesystem::path Sandbox::AddTemplate(const std::filesystem::path& relative, std::string_view bytes) const {
    return dir_.Write(templates() / relative, bytes);
}

std::filesystem::path Sandbox::AddTemplateFolder(const std::filesystem::path& relative) const {
    return dir_.MakeDir(templates() / relative);
}

std::vector<std::u16string> ListNames(const LoadedPlugin& plugin, const std::u16string& virtualPath,
                                      unsigned* error) {
    // The plug-in must be loaded, as its exports are called straight away. A valid handle yields
    // at least one name, so an empty result means that the find failed; on success error is left
    // untouched.
    std::vector<std::u16string> names;
    FindDataW record{};
    const auto* path = reinterpret_cast<const HostWideChar*>(virtualPath.c_str());
    const HostHandle handle = plugin.findFirstW()(path, &record);
    if (handle == kInvalidHostHandle) {
#ifdef _WIN32
        if (error != nullptr) *error = GetLastError();
#else
        if (error != nullptr) *error = static_cast<unsigned>(errno);
#endif
        return names;
    }
    // The find call has already filled the first record, so it is stored before the next is asked
    // for.
    do {
        names.emplace_back(WideName(record));
    } while (plugin.findNextW()(handle, &record) == 1);
    plugin.findClose()(handle);
    return names;
}

}  // namespace seedcraft::test
