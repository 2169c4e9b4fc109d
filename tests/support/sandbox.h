// A private plug-in installation for one end-to-end test: a copy of the built
// plug-in in its own folder with Templates beside it, and a per-user
// configuration folder that starts empty, so nothing of the machine leaks in.
// The per-user folder's variables are put back when it ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/plugin_loader.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace seedcraft::test {

class Sandbox {
public:
    // `plugin`: the build of the plug-in to install, the shipped one by default.
    explicit Sandbox(const std::filesystem::path& plugin = BuiltPluginPath());
    ~Sandbox();

    std::filesystem::path pluginDir() const { return dir_ / "plugin"; }
    std::filesystem::path templates() const { return pluginDir() / "Templates"; }
    std::filesystem::path userConfigDir() const;  // where the per-user Seedcraft.ini goes
    const TempDir& dir() const { return dir_; }
    const LoadedPlugin& plugin() const { return plugin_; }

    // Seedcraft.ini beside the plug-in, or in the per-user folder.
    void WriteConfig(std::string_view text) const;
    void WriteUserConfig(std::string_view text) const;
    std::filesystem::path AddTemplate(const std::filesystem::path& relative, std::string_view bytes = "") const;
    std::filesystem::path AddTemplateFolder(const std::filesystem::path& relative) const;

    // On-disk paths as the plug-in spells them.
    std::u16string Native(const std::filesystem::path& path) const { return ToU16(path); }

private:
    ScopedEnv env_;
    TempDir dir_;
    LoadedPlugin plugin_;
};

// Lists a virtual folder through the wide find exports; the display names in
// the order handed out. Sets `error` to the last error when the listing fails.
std::vector<std::u16string> ListNames(const LoadedPlugin& plugin, const std::u16string& virtualPath,
                                      unsigned* error = nullptr);

}  // namespace seedcraft::test
