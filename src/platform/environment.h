// The process environment, read with the Windows rules on every platform.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace seedcraft::platform {

// Value of one variable; nothing when it is not set. Natively USERNAME, the
// Windows name of the user, is the login name when it is not set itself.
std::optional<std::u16string> ReadEnvironmentVariable(std::u16string_view name);

// The whole environment as "name=value" strings each ended by NUL, the block
// ended by one more NUL (the Windows environment block); natively with
// USERNAME as ReadEnvironmentVariable gives it. Nothing when the platform
// cannot give it.
std::optional<std::u16string> EnvironmentBlock();

// %NAME% references replaced by the values of defined variables, undefined
// ones left as written. Nothing when the expansion fails or would need more
// than `limit` characters including its terminator.
std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text, std::size_t limit = 4096);

// Natively a leading "~", alone or before "/", is the home folder (HOME), as
// in a shell; elsewhere, and without HOME, the text stays as it is.
std::u16string ExpandHomeFolder(std::u16string text);

// Natively the per-user configuration root used when APPDATA is not set:
// XDG_CONFIG_HOME, then ~/.config. On Windows nothing (APPDATA is the rule).
std::optional<std::u16string> FallbackUserConfigRoot();

}  // namespace seedcraft::platform
