// The plug-in's verbs as the tool calls them, each with its answer in a form
// the commands can use.
#pragma once

#include <optional>
#include <string>

#include "plugin_library.h"
#include "properties.h"

namespace seedcraft {

// The text of the "properties" command for a virtual path, taken from the
// box the plug-in shows; nothing when the plug-in refused (`result` tells its
// answer) or the box could not be caught (it has then been shown to the user
// instead).
std::optional<std::u16string> PropertiesText(const PluginExports& plugin, const std::u16string& virtualPath,
                                             int* result = nullptr);

// The same, read.
std::optional<Properties> PropertiesOf(const PluginExports& plugin, const std::u16string& virtualPath);

// The folder the link entry leads to; nothing for any other entry.
std::optional<std::u16string> LinkTarget(const PluginExports& plugin, const std::u16string& virtualPath);

}  // namespace seedcraft
