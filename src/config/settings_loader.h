// The parts of LoadSettings below the loaded module, so tests can place the
// configuration files and the plug-in folder where they like.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/settings.h"

namespace seedcraft {

// Beside the plug-in, read in place of a Seedcraft.ini that is not there.
inline constexpr std::u16string_view kShippedConfigFileName = u"Seedcraft.default.ini";

// The folder of a module file: everything before its last separator, or the
// whole path when it has none.
std::u16string PluginFolderOf(std::u16string_view modulePath);

// The per-user Seedcraft.ini, read first when it exists; nothing when there
// is no per-user folder.
std::optional<std::u16string> PerUserConfigFile();

// The TemplatesPath of a plug-in in `pluginFolder` that sets none.
std::u16string DefaultTemplatesPath(std::u16string_view pluginFolder);

// LoadSettings for a plug-in that lives in `pluginFolder`.
Settings LoadSettingsFor(const std::u16string& pluginFolder);

}  // namespace seedcraft
