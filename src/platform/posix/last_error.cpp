#include "platform/last_error.h"

#include <cerrno>

namespace seedcraft::platform {

// errno is the thread's own and a native host can read it straight after a
// call, so it serves as the last error.
void SetLastErrorCode(std::uint32_t code) { errno = static_cast<int>(code); }
std::uint32_t GetLastErrorCode() { return static_cast<std::uint32_t>(errno); }

}  // namespace seedcraft::platform
