// What `init` reads of the user's own folders, and the per-user Seedcraft.ini
// it writes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace seedcraft {

// The templates folder that XDG_TEMPLATES_DIR names in the text of a
// user-dirs.dirs file: "$HOME/..." or an absolute path in double quotes, a
// backslash taking the next character as it is, the last assignment winning.
// Nothing when the text names none, or names the home folder itself, which
// that file uses to say the user has no such folder.
std::optional<std::u16string> TemplatesDirFromUserDirs(std::string_view text, std::u16string_view home);

// The text of a Seedcraft.ini (UTF-8) with TemplatesPath in [Templates] set to
// `path`, as the plug-in's reader will find it (WithIniValue).
std::string WithTemplatesPath(std::string_view ini, std::string_view path);

// The same for the line `label`=`path` in [MoreTemplates].
std::string WithMoreTemplatesFolder(std::string_view ini, std::string_view label, std::string_view path);

}  // namespace seedcraft
