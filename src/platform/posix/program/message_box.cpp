#include "platform/program.h"

namespace platform {

// Natively a plug-in shows its boxes through the host's own service, which
// the host hands over when it loads the plug-in; there is nothing to catch.
std::optional<std::u16string> CaptureMessageBox(const std::function<void()>& action) {
    action();
    return std::nullopt;
}

}  // namespace platform
