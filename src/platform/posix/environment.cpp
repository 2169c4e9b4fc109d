// To be completed with the configuration and variables services.
#include "platform/platform.h"

namespace platform {

std::optional<std::u16string> ReadEnvironmentVariable(std::u16string_view) { return std::nullopt; }
std::optional<std::u16string> ExpandEnvironmentReferences(std::u16string_view text, std::size_t) {
    return std::u16string(text);
}
std::optional<std::u16string> FallbackUserConfigRoot() { return std::nullopt; }

}  // namespace platform
