// To be completed with the variables services.
#include "platform/platform.h"

namespace platform {

std::optional<std::u16string> EnvironmentBlock() { return std::nullopt; }

}  // namespace platform
